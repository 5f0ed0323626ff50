#!/usr/bin/env python3
"""Writes the interface's small sprite sheet (content/ui/sprites.rgba + sprites.json).

Raw RGBA8 rows, top row first, so the game reads it without an image library."""
import json
import math
import os
import sys

W, H = 96, 32
px = bytearray(W * H * 4)


def put(x, y, rgba):
    i = (y * W + x) * 4
    px[i:i + 4] = bytes(rgba)


def coin(ox):
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
            if d <= 15:
                shade = 255 if d < 11 else 200
                put(ox + x, y, (255, shade, 40, 255))


def arrow(ox):
    # Points right: a shaft and a head.
    for y in range(32):
        for x in range(32):
            inside = (4 <= x < 18 and 12 <= y < 20) or (18 <= x < 30 and abs(y + 0.5 - 16) <= (30 - x) * 1.2)
            if inside:
                put(ox + x, y, (255, 255, 255, 255))


def white(ox):
    for y in range(32):
        for x in range(32):
            put(ox + x, y, (255, 255, 255, 255))


coin(0)
arrow(32)
white(64)

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "ui")
with open(os.path.join(out, "sprites.rgba"), "wb") as f:
    f.write(px)
sheet = {
    "width": W,
    "height": H,
    "pixels": "sprites.rgba",
    "sprites": [
        {"name": "Coin", "x": 0, "y": 0, "width": 32, "height": 32},
        {"name": "Arrow", "x": 32, "y": 0, "width": 32, "height": 32},
        {"name": "White", "x": 64, "y": 0, "width": 32, "height": 32},
    ],
}
with open(os.path.join(out, "sprites.json"), "w") as f:
    json.dump(sheet, f, indent=2)
    f.write("\n")
