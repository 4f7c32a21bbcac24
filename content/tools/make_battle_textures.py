#!/usr/bin/env python3
"""Makes the battlefield pictures under content/textures/Battle: the ground under the grid and
the tutorial marker that invites a new player to select a formation.

Drawn with the same PNG writer and anti-aliased shapes as the window art (make_ui_textures.py).
The ground's variation comes from hashed value noise of integer lattice points, not from a random
generator, so running it again gives the same files byte for byte on any Python 3.

The ground covers the 56 x 35 cells of the battlefield at 16 pixels a cell (896 x 560, drawn with
bilinear filtering over 67.2 x 42 world units). It is kept low in contrast and darker than the
troops' side colours so that units, discs and effects read on top of it; the cells themselves are
shown by the field grid while a formation is selected, not painted here.
"""
import math
import pathlib

from make_ui_textures import clamp, coverage, mix, write_png

OUT = pathlib.Path(__file__).resolve().parent.parent / "textures" / "Battle"

COLS, ROWS, CELL_PX = 56, 35, 16

GRASS_DARK = (0.30, 0.40, 0.22)
GRASS_LIGHT = (0.40, 0.51, 0.29)
EARTH = (0.45, 0.40, 0.28)
BORDER = (0.20, 0.26, 0.15)


def lattice(ix, iy, seed):
    """A value in 0..1 for an integer lattice point: an integer hash (32-bit, xorshift-multiply)."""
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return h / 0xFFFFFFFF


def value_noise(x, y, period, seed):
    """Smoothly interpolated lattice values, one lattice point every `period` pixels."""
    fx, fy = x / period, y / period
    ix, iy = math.floor(fx), math.floor(fy)
    tx, ty = fx - ix, fy - iy
    sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    a = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * sx
    b = lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * sx
    return a + (b - a) * sy


def ground():
    """Grass in broad light and dark drifts, finer mottling, worn earth patches where the
    lattice says so, and a darker rim one cell wide so the edge of the field reads."""
    width, height = COLS * CELL_PX, ROWS * CELL_PX
    rim = CELL_PX * 1.0

    def px(x, y):
        broad = value_noise(x, y, 96, 1)
        fine = value_noise(x, y, 12, 2) * 0.6 + value_noise(x, y, 5, 3) * 0.4
        colour = mix(GRASS_DARK, GRASS_LIGHT, clamp(broad * 0.75 + fine * 0.35 - 0.05))
        # Turned a third of a right angle so the patches do not follow the lattice's rows.
        rx, ry = x * 0.866 - y * 0.5, x * 0.5 + y * 0.866
        patch = value_noise(rx, ry, 70, 4) * 0.7 + value_noise(x, y, 23, 5) * 0.3
        wear = clamp((patch - 0.64) * 7) * (0.55 + 0.45 * fine)
        colour = mix(colour, EARTH, wear * 0.7)
        edge = min(x, y, width - x, height - y)
        colour = mix(BORDER, colour, clamp(edge / rim) ** 0.6)
        return colour + (1.0,)

    return width, height, px


def tutorial_marker(size=128):
    """A downward chevron over a ring, in white (the template tints it): placed on the formation
    the tutorial asks the player to select."""
    half = size / 2

    def px(x, y):
        d = math.hypot(x - half, y - half * 1.25)
        ring = coverage(abs(d - size * 0.22) - size * 0.035)
        # The chevron: two thick strokes meeting at a point above the ring.
        tip_x, tip_y = half, half * 0.78
        stroke = size * 0.055
        arm = 0.0
        for side in (-1, 1):
            ex, ey = tip_x + side * size * 0.2, tip_y - size * 0.2
            vx, vy = ex - tip_x, ey - tip_y
            t = clamp(((x - tip_x) * vx + (y - tip_y) * vy) / (vx * vx + vy * vy))
            dist = math.hypot(x - (tip_x + vx * t), y - (tip_y + vy * t))
            arm = max(arm, coverage(dist - stroke))
        return (1, 1, 1, max(ring, arm))

    return size, size, px


PICTURES = {
    "WarGround": ground,
    "TutorialMarker": tutorial_marker,
}


def main():
    for name, make in PICTURES.items():
        width, height, px = make()
        write_png(OUT / f"{name}.png", width, height, px)
        print(f"{OUT / name}.png  {width}x{height}")


if __name__ == "__main__":
    main()
