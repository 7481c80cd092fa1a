#!/usr/bin/env python3
"""Writes the hostile icon and cursor files kept under tests/data/icons/.

Each file is small on disk but, read naively, would cost far more time or
memory than its size, or ends early in a header.  The unit tests read every
file of that folder and check what the reader makes of it.  Run it again
after changing a case: python3 scripts/make_hostile_icons.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "icons")


def dib(w, h, bpp, compression=0, palette=None, fill=0):
    """A bitmap image as icon files store it: header, palette, rows, mask."""
    head = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, compression, 0, 0, 0, 0, 0)
    pal = b""
    if bpp <= 8:
        n = 1 << bpp
        pal = b"".join(struct.pack("<I", (palette or {}).get(i, 0)) for i in range(n))
    stride = ((bpp * w + 31) // 32) * 4
    mask_stride = ((w + 31) // 32) * 4
    return head + pal + bytes([fill]) * (stride * h) + bytes(mask_stride * h)


def icon_file(kind, entries, images):
    """entries: (w, h, offset or None) per directory entry; images: the data
    after the directory.  Offsets of None point at the first image."""
    count = len(entries)
    first = 6 + 16 * count
    head = struct.pack("<HHH", 0, kind, count)
    for w, h, offset, size in entries:
        head += struct.pack("<BBBBHHII", w & 0xFF, h & 0xFF, 0, 0, 1, 1,
                            size, first if offset is None else offset)
    return head + images


def png(w, h):
    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    # A few rows only: the decoder has to notice that the data ends.
    idat = zlib.compress(b"\0" + b"\x10\x20\x30\x40" * min(w, 64))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def riff_chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    big = dib(1024, 1024, 1, palette={1: 0xFFFFFF})
    # 600 entries, one 1024 x 1024 bitmap: decoding all of them costs 2.5 GB.
    write("600-entries-one-bitmap.cur", icon_file(2, [(0, 0, None, len(big))] * 600, big))
    # The largest count a header can hold, all at the same bitmap.
    write("65535-entries-one-bitmap.cur", icon_file(2, [(0, 0, None, len(big))] * 65535, big))
    # 65535 entries announced, the directory cut after one.
    small = dib(32, 32, 4)
    data = icon_file(2, [(32, 32, None, len(small))] * 65535, small)
    write("directory-cut.cur", data[:6 + 16])
    # Headers cut at each part.
    whole = icon_file(1, [(32, 32, None, len(small))], small)
    write("header-cut.ico", whole[:4])
    write("image-header-cut.ico", whole[:6 + 16 + 20])
    write("palette-cut.ico", whole[:6 + 16 + 40 + 30])
    write("bits-cut.ico", whole[:6 + 16 + 40 + 64 + 100])
    write("mask-cut.ico", whole[:len(whole) - 10])
    # Offsets and sizes that point outside the file or overflow.
    write("offset-past-end.cur", icon_file(2, [(32, 32, 0xFFFFFFF0, len(small))], small))
    huge = struct.pack("<IiiHHIIiiII", 40, 0x7FFFFFFF, 0x7FFFFFFE, 1, 32, 0, 0, 0, 0, 0, 0)
    write("huge-dimensions.ico", icon_file(1, [(0, 0, None, 40)], huge))
    negative = struct.pack("<IiiHHIIiiII", 40, -32, -64, 1, 8, 0, 0, 0, 0, 0, 0)
    write("negative-dimensions.ico", icon_file(1, [(0, 0, None, 40)], negative))
    header_size = struct.pack("<IiiHHIIiiII", 0xFFFFFFFF, 32, 64, 1, 8, 0, 0, 0, 0, 0, 0)
    write("huge-header-size.ico", icon_file(1, [(0, 0, None, 40)], header_size))
    # A PNG image announcing the largest size with a few bytes of data.
    p = png(1024, 1024)
    write("png-large-cut.cur", icon_file(2, [(0, 0, None, len(p))] * 300, p))
    # Formats the reader refuses.
    sixteen = dib(16, 16, 16)
    write("second-image-16-bits.ico",
          icon_file(1, [(16, 16, None, len(small)), (16, 16, 6 + 32 + len(small), len(sixteen))], small + sixteen))
    write("compressed.ico", icon_file(1, [(16, 16, None, 100)], dib(16, 16, 8, compression=1)))
    # An animated cursor made of empty chunks, and one whose chunks overrun.
    frame = icon_file(2, [(32, 32, None, len(small))], small)
    fram = b"fram" + b"".join(riff_chunk(b"icon", b"") for _ in range(100000)) + riff_chunk(b"icon", frame)
    body = b"ACON" + riff_chunk(b"anih", struct.pack("<9I", 36, 1, 1, 0, 0, 0, 0, 6, 1)) + riff_chunk(b"LIST", fram)
    write("many-empty-frames.ani", b"RIFF" + struct.pack("<I", len(body)) + body)
    body = b"ACON" + b"LIST" + struct.pack("<I", 0xFFFFFFF0) + b"fram" + riff_chunk(b"icon", frame)
    write("chunk-overrun.ani", b"RIFF" + struct.pack("<I", 0xFFFFFFFF) + body)


if __name__ == "__main__":
    main()
