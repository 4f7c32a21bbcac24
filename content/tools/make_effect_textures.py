#!/usr/bin/env python3
"""Makes the pictures of the small screen effects under content/textures/Particles.

Drawn with the same anti-aliased shapes and PNG writer as the window art (make_ui_textures.py),
in white so the effect templates tint them. Running it again gives the same files byte for byte.
"""
import math
import pathlib

from make_ui_textures import clamp, write_png

OUT = pathlib.Path(__file__).resolve().parent.parent / "textures" / "Particles"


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


PICTURES = {
    "TapRing": tap_ring,
}


def main():
    for name, make in PICTURES.items():
        width, height, px = make()
        write_png(OUT / f"{name}.png", width, height, px)
        print(f"{OUT / name}.png  {width}x{height}")


if __name__ == "__main__":
    main()
