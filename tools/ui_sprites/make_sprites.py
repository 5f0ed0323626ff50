#!/usr/bin/env python3
"""Writes the interface's sprite sheet (content/ui/sprites.rgba + sprites.json).

Raw RGBA8 rows, top row first, so the game reads it without an image library. The arrow and White
are small (32x32; the first 32x32 cell is unused); the objective icons, the bonus dial and the
coin are drawn, smoothed, at the size they are shown at on a 20:9 phone. The sheet samples linearly, so the column right of
White and the rows under it repeat its edge, as a clamped edge would."""
import json
import math
import os
import sys

W, H = 96 + 4 + 3 * 68 + 448 + 4 + 96, 224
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


def smooth(ox, oy, w, h, colour_at, samples=4):
    # Each pixel is the mean of samples x samples points; colour_at gives (r, g, b, a) or None.
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
                    if c:
                        a = c[3] / 255.0
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = samples * samples
            if acc[3] > 0:
                put(ox + x, oy + y, (round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                                     round(255 * acc[3] / n)))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def disc_with(mark, colour):
    # A filled disc with a white mark cut into it.
    def at(x, y):
        if math.hypot(x - 32, y - 32) > 30:
            return None
        return (255, 255, 255, 255) if mark(x, y) else colour
    return at


def tick_mark(x, y):
    return segment_distance(x, y, 18, 33, 28, 43) < 4.5 or segment_distance(x, y, 28, 43, 46, 22) < 4.5


def cross_mark(x, y):
    return segment_distance(x, y, 21, 21, 43, 43) < 4.5 or segment_distance(x, y, 43, 21, 21, 43) < 4.5


def dot(x, y):
    d = math.hypot(x - 32, y - 32)
    if d > 30:
        return None
    if d > 24:
        return (255, 255, 255, 255)
    return (255, 255, 255, 60) if d > 10 else (255, 255, 255, 255)


# The bonus dial: a half ring whose five segments are the bonus's multipliers, from the left end
# (the pointer's place 1) to the right end (0); the biggest is gold, the next orange, the rest blue.
DIAL_W, DIAL_H = 448, 224
DIAL_BOUNDS = [0.2954545, 0.4166667, 0.6136364, 0.7803030, 1.0]  # of the way from the left end
DIAL_COLOURS = [(58, 140, 230, 255), (255, 206, 51, 255), (58, 140, 230, 255), (255, 140, 40, 255),
                (58, 140, 230, 255)]


def dial(x, y):
    cx, cy = DIAL_W / 2, DIAL_H
    d = math.hypot(x - cx, cy - y)
    if d > DIAL_W / 2 - 1 or d < DIAL_W * 0.3 or y > cy:
        return None
    from_left = 1 - math.atan2(cy - y, x - cx) / math.pi  # 0 at the left end, 1 at the right
    # A thin dark line between segments.
    if any(abs(from_left - bound) * math.pi * d < 2 for bound in DIAL_BOUNDS[:-1]):
        return (20, 22, 30, 255)
    for bound, colour in zip(DIAL_BOUNDS, DIAL_COLOURS):
        if from_left <= bound:
            return colour
    return DIAL_COLOURS[-1]


coin(0)
arrow(32)
white(64)
# White's edge repeated (right column and rows below) so linear sampling sees a clamped edge.
for y in range(32):
    put(96, y, (255, 255, 255, 255))
for y in range(32, 36):
    for x in range(64, 97):
        put(x, y, (255, 255, 255, 255))
smooth(100, 0, 64, 64, disc_with(tick_mark, (70, 200, 90, 255)))
smooth(168, 0, 64, 64, disc_with(cross_mark, (241, 77, 77, 255)))
smooth(236, 0, 64, 64, dot)
smooth(304, 0, DIAL_W, DIAL_H, dial, samples=3)


def big_coin(x, y):
    # The coin as the result screens and the coin displays show it (up to 96 px): a gold disc, a
    # lighter face and a darker rim.
    d = math.hypot(x - 48, y - 48)
    if d > 46:
        return None
    if d > 40:
        return (214, 150, 20, 255)
    if d > 30:
        return (255, 206, 51, 255)
    return (255, 228, 90, 255) if d > 26 else (255, 214, 60, 255)


smooth(756, 0, 96, 96, big_coin)

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "ui")
with open(os.path.join(out, "sprites.rgba"), "wb") as f:
    f.write(px)
sheet = {
    "width": W,
    "height": H,
    "pixels": "sprites.rgba",
    "sprites": [
        {"name": "Coin", "x": 756, "y": 0, "width": 96, "height": 96},
        {"name": "Arrow", "x": 32, "y": 0, "width": 32, "height": 32},
        {"name": "White", "x": 64, "y": 0, "width": 32, "height": 32},
        {"name": "Tick", "x": 100, "y": 0, "width": 64, "height": 64},
        {"name": "Cross", "x": 168, "y": 0, "width": 64, "height": 64},
        {"name": "Dot", "x": 236, "y": 0, "width": 64, "height": 64},
        {"name": "BonusDial", "x": 304, "y": 0, "width": DIAL_W, "height": DIAL_H},
    ],
}
with open(os.path.join(out, "sprites.json"), "w") as f:
    json.dump(sheet, f, indent=2)
    f.write("\n")
