#!/usr/bin/env python3
"""Draws the game's home-screen icons (icon-192.png, icon-512.png) into the folder given.

A corner of the board seen from above: light floor tiles, a hole, an orange block and a button
with its yellow cap, on the game's sky colour. The picture keeps to the middle 80 %, so it
survives the round or squircle masks of the phone's launcher. Standard library only.
"""
import struct
import sys
import zlib

SKY = (0xCF, 0xE4, 0xEF)
FLOOR = (0xF5, 0xF2, 0xEA)
GROUND = (0xB3, 0xD1, 0xE2)
BLOCK = (0xFF, 0x9A, 0x4F)
PIT = (0x34, 0x42, 0x5A)
BASE = (0x3E, 0x6D, 0x9C)
CAP = (0xFF, 0xD8, 0x4A)
ARM = (0x24, 0x34, 0x47)


def rounded(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(u, v):
    """The picture in unit coordinates (0..1 both ways, y down)."""
    colour = SKY
    if rounded(u, v, 0.12, 0.12, 0.88, 0.88, 0.08):
        colour = GROUND
    cell = 0.76 / 3
    for row in range(3):
        for col in range(3):
            x0, y0 = 0.12 + col * cell, 0.12 + row * cell
            if rounded(u, v, x0 + 0.012, y0 + 0.012, x0 + cell - 0.012, y0 + cell - 0.012, 0.03):
                colour = FLOOR
                if (row, col) == (0, 2) and rounded(u, v, x0 + 0.04, y0 + 0.04, x0 + cell - 0.04, y0 + cell - 0.04, 0.03):
                    colour = PIT
                if (row, col) == (1, 1) and rounded(u, v, x0 + 0.03, y0 + 0.03, x0 + cell - 0.03, y0 + cell - 0.03, 0.04):
                    colour = BLOCK
                if (row, col) == (2, 0):
                    cx, cy = x0 + cell / 2, y0 + cell / 2
                    if rounded(u, v, x0 + 0.03, y0 + 0.03, x0 + cell - 0.03, y0 + cell - 0.03, 0.05):
                        colour = BASE
                    if (u - cx) ** 2 + (v - cy) ** 2 <= (cell * 0.28) ** 2:
                        colour = CAP
                    if cx + cell * 0.34 <= u <= x0 + cell + 0.02 and abs(v - cy) <= cell * 0.09:
                        colour = ARM
    return colour


def draw(size, samples=4):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            total = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    total = [t + ci for t, ci in zip(total, c)]
            row += bytes(round(t / (samples * samples)) for t in total)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
            chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for size, samples in ((192, 4), (512, 2)):
        with open(f"{folder}/icon-{size}.png", "wb") as out:
            out.write(png(size, draw(size, samples)))


if __name__ == "__main__":
    main()
