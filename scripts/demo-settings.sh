#!/usr/bin/env bash
# demo-settings.sh CONFIG_HOME OUT_DIR: writes the settings file that
# scripts/run.sh starts its command-line demo with, as CONFIG_HOME/Tessaly
# 3.6/registry.reg: every value at its default (a value left out loads as 0:
# "Compress Png" 0 would store the picture uncompressed), except that quick
# saves go to OUT_DIR as cli-demo.png.
set -euo pipefail
config=$1
out=${2%/}
mkdir -p "$config/Tessaly 3.6"
# The export format escapes backslashes and quotes inside texts.
escaped=$(printf '%s' "$out" | sed 's/[\\"]/\\&/g')
{
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n'
  printf '"Menu"=dword:037fffff\n"Settings"=dword:00000422\n'
  printf '"Size of rectangle"=dword:00000001\n"Style of rectangle"=dword:00000000\n'
  printf '"Compress"=dword:00000064\n"Width text"=dword:00000096\n"Delay"=dword:00000000\n'
  printf '"Xhotspot"=dword:00000002\n"Yhotspot"=dword:00000004\n"Compress Png"=dword:00000009\n'
  printf '"HWidth"=dword:000000d2\n"HHeight"=dword:00000112\n"Size Undo"=dword:0000000a\n'
  printf '"BmpJpgGifPng"=dword:00000003\n"Angle"=dword:0000001e\n"Length arrow"=dword:0000000e\n'
  printf '"HotFlag1"=dword:00000000\n"HotFlag2"=dword:00000001\n"HotFlag3"=dword:00000002\n'
  printf '"HotFlag4"=dword:00000002\n"HotFlag5"=dword:00000002\n"HotFlag6"=dword:00000002\n'
  printf '"Color rectangle"=dword:000000ff\n"Color background"=dword:00c0c0c0\n"Color line"=dword:00000000\n'
  printf '"Color border"=dword:00000000\n"Color fon"=dword:00ffffff\n"Transparent Color"=dword:00ffffff\n'
  printf '"Pixelate block"=dword:0000000c\n"Color redact"=dword:00000000\n"OCR language"="eng"\n'
  printf '"Path for file"="%s/"\n"Name for file"="cli-demo"\n"File for cursor"=""\n' "$escaped"
  printf '"HotKey1"="PrintScrn"\n"HotKey2"="PrintScrn"\n"HotKey3"="F"\n"HotKey4"="H"\n"HotKey5"="O"\n"HotKey6"="X"\n'
} >"$config/Tessaly 3.6/registry.reg"
