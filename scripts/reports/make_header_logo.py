#!/usr/bin/env python3
"""Draws the report header picture data/Reports/header-logo.gif: three concrete slabs with
their joints and dowels on a base layer, as a small 16-colour GIF written by hand (no image
library needed). Run it again only to change the picture; the GIF is kept in the tree."""
import struct
import sys

WIDTH, HEIGHT = 96, 48
PALETTE = [
    (255, 255, 255),  # 0 background
    (176, 180, 184),  # 1 concrete
    (120, 124, 128),  # 2 concrete edge and joints
    (196, 150, 96),   # 3 base layer
    (150, 110, 64),   # 4 base layer speckle
    (40, 80, 150),    # 5 dowels and frame
    (216, 220, 224),  # 6 slab top highlight
] + [(0, 0, 0)] * 9


def draw():
    px = [[0] * WIDTH for _ in range(HEIGHT)]

    def rect(x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                px[y][x] = c

    rect(4, 34, 92, 42, 3)  # base layer
    for x in range(6, 90, 7):
        px[37 + (x % 3)][x] = 4
    slabs = [(4, 31), (33, 62), (64, 92)]
    for x0, x1 in slabs:
        rect(x0, 16, x1, 34, 1)
        rect(x0, 16, x1, 18, 6)
        rect(x0, 32, x1, 34, 2)
    for x0, _ in slabs[1:]:
        rect(x0 - 2, 16, x0, 34, 0)  # the joint gaps
        rect(x0 - 6, 25, x0 + 4, 27, 5)  # a dowel across each joint
    rect(4, 6, 92, 8, 5)  # the rule above the slabs
    return px


def lzw(indices, min_code_size=4):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    size, next_code = min_code_size + 1, end + 1
    emit(clear, size)
    w = ()
    for k in indices:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        emit(table[w], size)
        if next_code < 4096:
            table[wk] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {(i,): i for i in range(clear)}
            size, next_code = min_code_size + 1, end + 1
        w = (k,)
    if w:
        emit(table[w], size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(px):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF3, 0, 0)  # global table of 16 colours
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += b"," + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
    data.append(4)
    stream = lzw([c for row in px for c in row])
    for i in range(0, len(stream), 255):
        chunk = stream[i:i + 255]
        data.append(len(chunk))
        data += chunk
    data += b"\x00;"
    return bytes(data)


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "data/Reports/header-logo.gif"
    with open(target, "wb") as f:
        f.write(gif(draw()))
