#!/usr/bin/env python3
"""Writes the fuzzers' small seed corpus (fuzz/corpus/) from nothing but
this script and cjpeg: tiny icons, cursors, animated cursors and pictures
of each format.  The picture fuzzer's inputs start with one byte that picks
the format: 0 BMP, 1 GIF, 2 PNG, 3 JPEG, 4 icon or cursor.

    python3 scripts/make_fuzz_corpus.py
"""
import os
import struct
import subprocess
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus")


def pixel(x, y):
    return (x * 37 & 0xFF, y * 53 & 0xFF, (x + y) * 11 & 0xFF)


def dib(w, h, bpp, alpha=False):
    head = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0, 0, 0, 0, 0, 0)
    pal = b""
    if bpp <= 8:
        pal = b"".join(struct.pack("<I", (i * 0x010305) & 0xFFFFFF) for i in range(1 << bpp))
    stride = ((bpp * w + 31) // 32) * 4
    rows = b""
    for y in reversed(range(h)):
        row = bytearray(stride)
        for x in range(w):
            if bpp <= 8:
                v = (x + y) % (1 << bpp)
                bit = x * bpp
                row[bit // 8] |= v << (8 - bpp - bit % 8)
            else:
                r, g, b = pixel(x, y)
                px = bytes([b, g, r]) + (bytes([(x * 40) & 0xFF if alpha else 0]) if bpp == 32 else b"")
                row[x * len(px):(x + 1) * len(px)] = px
        rows += bytes(row)
    mask_stride = ((w + 31) // 32) * 4
    mask = b""
    for y in reversed(range(h)):
        row = bytearray(mask_stride)
        for x in range(w):
            if x == y:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row)
    return head + pal + rows + mask


def png(w, h, alpha=True):
    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)
    raw = b""
    for y in range(h):
        raw += b"\0" + b"".join(bytes(pixel(x, y)) + (bytes([x * 30 & 0xFF]) if alpha else b"") for x in range(w))
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6 if alpha else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def icon_file(kind, images, hot=(0, 0)):
    offset = 6 + 16 * len(images)
    head = struct.pack("<HHH", 0, kind, len(images))
    body = b""
    for w, h, bpp, data in images:
        a, b = hot if kind == 2 else (1, bpp)
        head += struct.pack("<BBBBHHII", w & 0xFF, h & 0xFF, 0, 0, a, b, len(data), offset)
        offset += len(data)
        body += data
    return head + body


def riff_chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def ani(frames):
    anih = struct.pack("<9I", 36, len(frames), len(frames), 0, 0, 0, 0, 6, 1)
    seq = b"".join(struct.pack("<I", i) for i in reversed(range(len(frames))))
    fram = b"fram" + b"".join(riff_chunk(b"icon", f) for f in frames)
    body = b"ACON" + riff_chunk(b"anih", anih) + riff_chunk(b"seq ", seq) + riff_chunk(b"LIST", fram)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def bmp(w, h, bpp):
    stride = ((bpp * w + 31) // 32) * 4
    pal = b"".join(struct.pack("<I", i * 0x111111 & 0xFFFFFF) for i in range(1 << bpp)) if bpp <= 8 else b""
    rows = b""
    for y in reversed(range(h)):
        row = bytearray(stride)
        for x in range(w):
            if bpp <= 8:
                row[x * bpp // 8] |= ((x + y) % (1 << bpp)) << (8 - bpp - x * bpp % 8)
            else:
                r, g, b = pixel(x, y)
                row[x * 3:x * 3 + 3] = bytes([b, g, r])
        rows += bytes(row)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(rows), 2835, 2835, 0, 0)
    off = 14 + len(info) + len(pal)
    return b"BM" + struct.pack("<IHHI", off + len(rows), 0, 0, off) + info + pal + rows


def gif(w, h):
    """8-colour GIF, LZW codes kept at 4 bits by a clear code every few pixels."""
    palette = b"".join(bytes(pixel(i, i)) for i in range(8))
    codes, bits = [], 4
    pixels = [(x + y) % 8 for y in range(h) for x in range(w)]
    for i, p in enumerate(pixels):
        if i % 6 == 0:
            codes.append(8)  # clear
        codes.append(p)
    codes.append(9)  # end
    data, acc, n = bytearray(), 0, 0
    for c in codes:
        acc |= c << n
        n += bits
        while n >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            n -= 8
    if n:
        data.append(acc)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255))
    gce = b"!\xf9\x04\x01\x00\x00\x03\x00"  # colour 3 transparent
    return (b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF2, 0, 0) + palette + gce +
            b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + b"\x03" + blocks + b"\x00;")


def jpeg(w, h, *options):
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "in.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (w, h) + b"".join(bytes(pixel(x, y)) for y in range(h) for x in range(w)))
        return subprocess.run(["cjpeg", "-quality", "60", *options, ppm], check=True, capture_output=True).stdout


def write(folder, name, data):
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    with open(os.path.join(ROOT, folder, name), "wb") as f:
        f.write(data)


def main():
    icons = {
        "three.ico": icon_file(1, [(16, 16, 4, dib(16, 16, 4)), (8, 8, 8, dib(8, 8, 8)), (6, 6, 32, dib(6, 6, 32, True))]),
        "mono24.cur": icon_file(2, [(9, 5, 1, dib(9, 5, 1)), (5, 3, 24, dib(5, 3, 24))], hot=(2, 1)),
        "png.ico": icon_file(1, [(5, 4, 32, png(5, 4)), (4, 4, 2, dib(4, 4, 2))]),
        "anim.ani": ani([icon_file(2, [(4, 4, 24, dib(4, 4, 24))]), icon_file(2, [(3, 3, 1, dib(3, 3, 1))])]),
    }
    for name, data in icons.items():
        write("icon", name, data)
    pictures = {
        "bmp24": b"\0" + bmp(7, 5, 24),
        "bmp4": b"\0" + bmp(9, 3, 4),
        "gif": b"\1" + gif(6, 5),
        "png": b"\2" + png(6, 4),
        "png-rgb": b"\2" + png(3, 3, alpha=False),
        "jpeg": b"\3" + jpeg(12, 9),
        "jpeg-progressive": b"\3" + jpeg(17, 11, "-progressive"),
        "jpeg-grey": b"\3" + jpeg(8, 8, "-grayscale"),
        "icon": b"\4" + icons["mono24.cur"],
        "icon-single": b"\4" + icon_file(1, [(5, 3, 24, dib(5, 3, 24))]),
    }
    for name, data in pictures.items():
        write("picture", name, data)


if __name__ == "__main__":
    main()
