#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing orvex need.
# Only missing packages are installed; nothing happens when all are present.
set -euo pipefail

PACKAGES=(
  # build
  g++ cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev
  libxcb1-dev libxcb-xfixes0-dev libxcb-keysyms1-dev libxcb-shm0-dev
  libxcb-damage0-dev libxcb-xtest0-dev
  libcanberra-dev libfontconfig-dev libpng-dev libjpeg-dev zlib1g-dev libgif-dev libdeflate-dev liblz4-dev
  # text recognition and its English data
  libtesseract-dev tesseract-ocr-eng
  libwayland-dev wayland-protocols
  # install and package: icons rendered from the SVG, the Debian package
  librsvg2-bin dpkg-dev fakeroot file
  # run
  xdg-utils fonts-dejavu-core qt6-wayland
  # test and benchmark
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb icewm xdotool x11-utils x11-xserver-utils x11-xkb-utils x11-apps xterm xclip imagemagick
  libjpeg-turbo-progs optipng gifsicle scrot maim hyperfine
  desktop-file-utils appstream lintian man-db
  # printing end to end: a private cupsd with a cups-pdf queue, PDF pages rendered back
  cups cups-client printer-driver-cups-pdf poppler-utils
  # the Wayland tier: a headless sway session with the desktop portals (the
  # wlroots portal runs grim), keys typed with wtype
  sway grim wtype pipewire xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
  # fuzzing the file readers: clang with libFuzzer and the sanitizers' runtime
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO=sudo; else
    echo "These packages are missing and I am not root: ${missing[*]}" >&2; exit 1
  fi
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
