#!/usr/bin/env python3
"""Makes the pictures of the small screen effects under content/textures/Particles.

Drawn with the same anti-aliased shapes and PNG writer as the window art (make_ui_textures.py),
in white so the effect templates tint them. Running it again gives the same files byte for byte.
"""
import json
import math
import pathlib

from make_ui_textures import clamp, coverage, write_png

CONTENT = pathlib.Path(__file__).resolve().parent.parent
OUT = CONTENT / "textures" / "Particles"

# The formation whose eight shapes the formation badges draw: the swordsmen every new player
# starts with. Their pictures are the plainest form of each shape.
BADGE_FORMATION = "CMD_SWORDSMAN_1"


def tap_ring(size=128, radius=0.72, width=0.12):
    """The tap effect: a thin bright ring with a soft halo inside and out, grown and faded by
    its template. `radius` and `width` are shares of half the picture."""
    half = size / 2

    def px(x, y):
        d = math.hypot(x - half, y - half) / half  # 0 at the centre, 1 at the edge
        off = abs(d - radius)
        core = clamp((width / 2 - off) * half + 0.5)  # one pixel of anti-aliasing
        halo = clamp(1 - off / (width * 1.8)) ** 2 * 0.45
        return (1, 1, 1, max(core, halo) * clamp((1 - d) * half))

    return size, size, px


def formation_shapes():
    """The 7 x 7 pictures of BADGE_FORMATION's shapes, as drawn in the table (row 0 at the top,
    column 0 at the left: the way the battlefield shows the player's formation)."""
    table = json.loads((CONTENT / "tables" / "formations.json").read_text(encoding="utf-8"))
    for formation in table:
        if formation["commander"] == BADGE_FORMATION:
            return formation["shapes"]
    raise SystemExit(f"formations.json has no formation of {BADGE_FORMATION}")


def formation_badge(shape, size=128):
    """The effect shown when a formation takes a new shape: the shape's troops as bright dots,
    the commander as a small ring, on a faint disc inside a thin ring. Readable at about six
    world units; every corner of the 7 x 7 grid stays inside the ring."""
    half = size / 2
    pitch = size * 0.086  # grid spacing: the corner slots end well inside the ring
    dot = pitch * 0.36
    ring_radius, ring_width = half * 0.9, size * 0.03
    troops, commanders = [], []
    for row, line in enumerate(shape):
        for col, mark in enumerate(line):
            if mark == ".":
                continue
            centre = (half + (col - 3) * pitch, half + (row - 3) * pitch)
            (commanders if mark == "C" else troops).append(centre)

    def px(x, y):
        d = math.hypot(x - half, y - half)
        ring = coverage(abs(d - ring_radius) - ring_width / 2)
        disc = coverage(d - ring_radius) * 0.16
        mark = 0.0
        for cx, cy in troops:
            mark = max(mark, coverage(math.hypot(x - cx, y - cy) - dot))
        for cx, cy in commanders:
            mark = max(mark, coverage(abs(math.hypot(x - cx, y - cy) - dot * 1.15) - dot * 0.4))
        return (1, 1, 1, max(ring, disc, mark))

    return size, size, px


PICTURES = {
    "TapRing": tap_ring,
}
for index, picture in enumerate(formation_shapes()):
    PICTURES[f"Form_{index}"] = lambda picture=picture: formation_badge(picture)


def main():
    for name, make in PICTURES.items():
        width, height, px = make()
        write_png(OUT / f"{name}.png", width, height, px)
        print(f"{OUT / name}.png  {width}x{height}")


if __name__ == "__main__":
    main()
