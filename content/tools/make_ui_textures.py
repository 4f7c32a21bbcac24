#!/usr/bin/env python3
"""Makes the window art under content/textures/UI/Textures: panels, buttons, bars, icons.

Every picture is drawn here from signed distances (rounded boxes, circles, polygons) with
anti-aliased edges, so the whole UI look comes from this file and runs on any machine with a
plain Python 3 (no imaging library: the PNG writer below is zlib and struct). Running it again
gives the same files byte for byte.

Pictures meant to be tinted in the templates (buttons, header ribbons, bar fills) are drawn in
greys, so one texture serves every colour of button; panels, frames and icons carry their own
colours. The nine-slice borders the templates use are listed beside each picture.
"""
import math
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "textures" / "UI" / "Textures"


# --- PNG -------------------------------------------------------------------------------------

def write_png(path, width, height, pixels):
    """`pixels` is a function (x, y) -> (r, g, b, a) in 0..1, y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixels(x + 0.5, y + 0.5)
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


# --- shapes ----------------------------------------------------------------------------------

def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def rounded_box(x, y, x0, y0, x1, y1, radius):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def coverage(distance):
    """Anti-aliased inside-ness of a pixel at a signed distance."""
    return clamp(0.5 - distance)


def over(top, bottom):
    """Porter-Duff 'over' of two straight-alpha colours."""
    ta, ba = top[3], bottom[3]
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = tuple((top[i] * ta + bottom[i] * ba * (1 - ta)) / a for i in range(3))
    return rgb + (a,)


def layer(colour, alpha):
    return colour[:3] + (colour[3] * alpha,)


def hex_colour(text, a=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (a,)


# --- pictures --------------------------------------------------------------------------------

def panel(size=96, radius=20):
    """The window panel: a soft drop shadow, a gold rim, a dark slate body. Border 32."""
    top, bottom = hex_colour("2a3850"), hex_colour("151c2a")
    rim_light, rim_dark = hex_colour("f0d58a"), hex_colour("9a7430")
    m = 4  # room for the shadow

    def px(x, y):
        c = (0.0, 0.0, 0.0, 0.0)
        shadow = rounded_box(x, y - 2, m, m, size - m, size - m, radius)
        c = over(layer((0, 0, 0, 0.55), clamp(1 - (shadow + 3) / 6)), c)
        d = rounded_box(x, y, m, m, size - m, size - m, radius)
        t = clamp((y - m) / (size - 2 * m))
        rim = mix(rim_light, rim_dark, t)
        c = over(layer(rim, coverage(d)), c)
        inner = rounded_box(x, y, m + 3, m + 3, size - m - 3, size - m - 3, radius - 3)
        body = mix(top, bottom, t)
        c = over(layer(hex_colour("0b0f17"), coverage(inner)), c)  # a dark line inside the rim
        body_d = rounded_box(x, y, m + 4, m + 4, size - m - 4, size - m - 4, radius - 4)
        c = over(layer(body, coverage(body_d)), c)
        # A faint sheen along the top of the body.
        sheen = clamp(1 - (y - m - 4) / 14) * 0.10
        c = over(layer((1, 1, 1, sheen), coverage(body_d)), c)
        return c

    return size, size, px


def inset(size=48, radius=10):
    """A recessed area inside a panel (lists, counters, text). Border 14."""
    def px(x, y):
        d = rounded_box(x, y, 1, 1, size - 1, size - 1, radius)
        c = layer(hex_colour("0a0e15", 0.78), coverage(d))
        # Inner shadow at the top, a light lip at the bottom.
        lip = clamp(1 - abs(d + 1.2) / 1.2) * (0.35 if y > size / 2 else 0.0)
        shade = clamp(1 - (y - 1) / 8) * 0.35 * coverage(d)
        c = over((0, 0, 0, shade), c)
        c = over(layer(hex_colour("4a5d7c"), lip), c)
        return c

    return size, size, px


def button(size=64, radius=16):
    """Grey button tinted by the widget colour: light top, darker base, a lip below. Border 24."""
    lip = 5

    def px(x, y):
        c = (0.0, 0.0, 0.0, 0.0)
        base = rounded_box(x, y, 1, 1 + lip, size - 1, size - 1, radius)
        c = over(layer((0.16, 0.16, 0.16, 1), coverage(rounded_box(x, y, 1, 3, size - 1, size - 1, radius))), c)
        t = clamp((y - 1) / (size - lip - 2))
        face = mix((1.0, 1.0, 1.0, 1.0), (0.62, 0.62, 0.62, 1.0), t)
        outline = rounded_box(x, y, 1, 1, size - 1, size - lip - 1, radius)
        c = over(layer((0.22, 0.22, 0.22, 1), coverage(outline)), c)
        body = rounded_box(x, y, 3, 3, size - 3, size - lip - 3, radius - 2)
        c = over(layer(face, coverage(body)), c)
        # Glossy upper half.
        gloss = rounded_box(x, y, 6, 5, size - 6, (size - lip) * 0.48, radius - 5)
        c = over((1, 1, 1, 0.28 * coverage(gloss)), c)
        _ = base
        return c

    return size, size, px


def header(width=96, height=56, radius=14):
    """A title ribbon, grey, tinted in the templates. Border [28, 18, 28, 18]."""
    def px(x, y):
        d = rounded_box(x, y, 1, 1, width - 1, height - 1, radius)
        t = clamp(y / height)
        face = mix((0.98, 0.98, 0.98, 1), (0.55, 0.55, 0.55, 1), t)
        c = layer((0.18, 0.18, 0.18, 1), coverage(d))
        c = over(layer(face, coverage(rounded_box(x, y, 3, 3, width - 3, height - 3, radius - 2))), c)
        c = over((1, 1, 1, 0.25 * coverage(rounded_box(x, y, 6, 5, width - 6, height * 0.45, radius - 5))), c)
        return c

    return width, height, px


def bar_track(width=40, height=28, radius=13):
    """The groove of bars and sliders. Border [14, 13, 14, 13]."""
    def px(x, y):
        d = rounded_box(x, y, 1, 1, width - 1, height - 1, radius)
        c = layer(hex_colour("06090e", 0.9), coverage(d))
        ring = clamp(1 - abs(d + 1) / 1.3)
        c = over(layer(hex_colour("5a6f90"), ring * (0.9 if y > height / 2 else 0.35)), c)
        c = over((0, 0, 0, clamp(1 - (y - 2) / 8) * 0.5 * coverage(d + 2)), c)
        return c

    return width, height, px


def bar_fill(width=40, height=28, radius=13):
    """The filled part of a bar, grey, tinted. Border [14, 13, 14, 13]."""
    def px(x, y):
        d = rounded_box(x, y, 3, 3, width - 3, height - 3, radius - 2)
        t = clamp(y / height)
        face = mix((1, 1, 1, 1), (0.58, 0.58, 0.58, 1), t)
        c = layer(face, coverage(d))
        c = over((1, 1, 1, 0.35 * coverage(rounded_box(x, y, 6, 5, width - 6, height * 0.45, radius - 6))), c)
        return c

    return width, height, px


def knob(size=56):
    """The slider thumb: a gold disc with a dark ring and a highlight."""
    r = size / 2 - 3

    def px(x, y):
        cx = cy = size / 2
        d = math.hypot(x - cx, y - cy) - r
        c = layer((0, 0, 0, 0.5), clamp(1 - (math.hypot(x - cx, y - cy - 2) - r) / 3))
        c = over(layer(hex_colour("3b2a0e"), coverage(d)), c)
        t = clamp((y - (cy - r)) / (2 * r))
        face = mix(hex_colour("ffe9a6"), hex_colour("c58a1e"), t)
        c = over(layer(face, coverage(d + 3)), c)
        c = over((1, 1, 1, 0.5 * coverage(math.hypot(x - cx, (y - cy + r * 0.35) * 1.6) - r * 0.55)), c)
        return c

    return size, size, px


def coin(size=64):
    """The gold icon: a coin seen slightly from above, with a rim and a raised star."""
    r = size / 2 - 4

    def px(x, y):
        cx, cy = size / 2, size / 2
        c = layer((0, 0, 0, 0.45), clamp(1 - (math.hypot(x - cx, y - cy - 3) - r) / 3))
        d = math.hypot(x - cx, y - cy) - r
        c = over(layer(hex_colour("6e4a0c"), coverage(d)), c)
        t = clamp((y - (cy - r)) / (2 * r))
        c = over(layer(mix(hex_colour("fff0b0"), hex_colour("d99a1c"), t), coverage(d + 2.5)), c)
        c = over(layer(mix(hex_colour("f2b632"), hex_colour("ffe07a"), t), coverage(d + 8)), c)
        # A five-pointed star in the middle.
        ang = math.atan2(y - cy, x - cx) + math.pi / 2
        k = (math.cos(5 * ang) + 1) / 2
        star_r = r * (0.30 + 0.22 * k)
        sd = math.hypot(x - cx, y - cy) - star_r
        c = over(layer(hex_colour("fff6c8"), coverage(sd) * 0.95), c)
        c = over((1, 1, 1, 0.35 * coverage(math.hypot(x - cx + r * 0.3, (y - cy + r * 0.45) * 1.7) - r * 0.35)), c)
        return c

    return size, size, px


def polygon_distance(x, y, points):
    """Signed distance to a convex polygon given clockwise in image space."""
    d = float("inf")
    inside = True
    n = len(points)
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        if ex * wy - ey * wx < 0:
            inside = False
    return -d if inside else d


def gem(size=64):
    """The gem icon: a cut stone in cyan with lighter facets."""
    s = size

    def P(u, v):
        return (u * s, v * s)

    outline = [P(0.22, 0.20), P(0.78, 0.20), P(0.94, 0.40), P(0.50, 0.92), P(0.06, 0.40)]
    crown = [P(0.22, 0.20), P(0.78, 0.20), P(0.94, 0.40), P(0.06, 0.40)]
    table = [P(0.36, 0.20), P(0.64, 0.20), P(0.72, 0.40), P(0.28, 0.40)]
    left = [P(0.06, 0.40), P(0.28, 0.40), P(0.50, 0.92)]
    mid = [P(0.28, 0.40), P(0.72, 0.40), P(0.50, 0.92)]

    def px(x, y):
        c = layer((0, 0, 0, 0.45), clamp(1 - polygon_distance(x, y - 3, outline) / 3))
        c = over(layer(hex_colour("0b3f5c"), coverage(polygon_distance(x, y, outline) - 2)), c)
        c = over(layer(hex_colour("1fa3d8"), coverage(polygon_distance(x, y, outline) + 0.5)), c)
        c = over(layer(hex_colour("7fe0ff"), coverage(polygon_distance(x, y, crown) + 1)), c)
        c = over(layer(hex_colour("d6f7ff"), coverage(polygon_distance(x, y, table) + 1)), c)
        c = over(layer(hex_colour("148cc2"), coverage(polygon_distance(x, y, left) + 1)), c)
        c = over(layer(hex_colour("3cc4f0"), coverage(polygon_distance(x, y, mid) + 1)), c)
        return c

    return size, size, px


def msg_band(width=256, height=48):
    """Behind a floating message: a dark band fading out at both ends and edges."""
    def px(x, y):
        u = abs(x / width - 0.5) * 2
        v = abs(y / height - 0.5) * 2
        a = (1 - clamp((u - 0.55) / 0.45)) * (1 - clamp((v - 0.62) / 0.38)) * 0.72
        return (0.02, 0.03, 0.05, a)

    return width, height, px


def backdrop(width=8, height=256):
    """A full-screen backdrop: deep blue at the top to near black below."""
    def px(x, y):
        t = y / height
        return mix(hex_colour("1d2b45"), hex_colour("070a10"), t)

    return width, height, px


def glow(size=128):
    """A soft white glow, tinted in the templates."""
    def px(x, y):
        d = math.hypot(x - size / 2, y - size / 2) / (size / 2)
        a = clamp(1 - d) ** 2
        return (1, 1, 1, a)

    return size, size, px


def divider(width=128, height=6):
    """A thin gold line fading at its ends."""
    def px(x, y):
        u = abs(x / width - 0.5) * 2
        v = abs(y - height / 2) / (height / 2)
        a = (1 - u ** 2) * clamp(1.4 - v * 1.4)
        return hex_colour("d9b45a")[:3] + (a,)

    return width, height, px


def field(size=48, radius=10):
    """A text field: dark, with a thin gold frame. Border 14."""
    def px(x, y):
        d = rounded_box(x, y, 1, 1, size - 1, size - 1, radius)
        c = layer(hex_colour("b8954a"), coverage(d))
        c = over(layer(hex_colour("0c111a"), coverage(d + 2)), c)
        c = over((0, 0, 0, clamp(1 - (y - 3) / 8) * 0.5 * coverage(d + 2)), c)
        return c

    return size, size, px


def trophy(size=64):
    """A trophy cup, drawn white and tinted in the templates (earned or not yet)."""
    def px(x, y):
        u, v = x / size, y / size
        cup = rounded_box(x, y, size * 0.24, size * 0.10, size * 0.76, size * 0.50, size * 0.16)
        # Handles: rings left and right of the cup.
        ring_l = abs(math.hypot(x - size * 0.24, y - size * 0.28) - size * 0.12) - size * 0.035
        ring_r = abs(math.hypot(x - size * 0.76, y - size * 0.28) - size * 0.12) - size * 0.035
        stem = rounded_box(x, y, size * 0.44, size * 0.46, size * 0.56, size * 0.74, 2)
        base = rounded_box(x, y, size * 0.26, size * 0.72, size * 0.74, size * 0.88, 4)
        d = min(cup, ring_l if u < 0.24 else 1e9, ring_r if u > 0.76 else 1e9, stem, base)
        c = layer((0, 0, 0, 0.45), clamp(1 - (d + 1) / 3))
        shade = mix((1, 1, 1, 1), (0.72, 0.72, 0.72, 1), clamp(v * 1.2))
        c = over(layer(shade, coverage(d)), c)
        c = over((1, 1, 1, 0.45 * coverage(rounded_box(x, y, size * 0.32, size * 0.14, size * 0.42, size * 0.40, 4))), c)
        return c

    return size, size, px


def lock(size=64):
    """A padlock for slots that are not recruited yet: grey body, shackle, dark keyhole."""
    def px(x, y):
        cx = size / 2
        shackle = abs(rounded_box(x, y, size * 0.30, size * 0.12, size * 0.70, size * 0.62, size * 0.20)) - size * 0.05
        shackle = shackle if y < size * 0.48 else 1e9
        body = rounded_box(x, y, size * 0.20, size * 0.44, size * 0.80, size * 0.90, 7)
        c = layer((0, 0, 0, 0.45), clamp(1 - (min(body, shackle) + 1) / 3))
        c = over(layer(hex_colour("9aa3b2"), coverage(shackle)), c)
        c = over(layer(hex_colour("2b3140"), coverage(body)), c)
        t = clamp((y - size * 0.44) / (size * 0.46))
        c = over(layer(mix(hex_colour("c9d0dc"), hex_colour("7d8696"), t), coverage(body + 2)), c)
        hole = min(math.hypot(x - cx, y - size * 0.62) - size * 0.07,
                   rounded_box(x, y, cx - size * 0.03, size * 0.62, cx + size * 0.03, size * 0.78, 1))
        c = over(layer(hex_colour("1a1e28"), coverage(hole)), c)
        return c

    return size, size, px


def arrow_up(size=48):
    """The upgrade tip: a green arrow pointing up in a dark ring."""
    def P(u, v):
        return (u * size, v * size)

    head = [P(0.50, 0.16), P(0.80, 0.48), P(0.20, 0.48)]
    shaft = (size * 0.38, size * 0.46, size * 0.62, size * 0.80)

    def px(x, y):
        disc = math.hypot(x - size / 2, y - size / 2) - size * 0.46
        c = layer(hex_colour("0e2a12", 0.92), coverage(disc))
        c = over(layer(hex_colour("b7f59a"), clamp(1 - abs(disc + 1.5) / 1.5)), c)
        d = min(polygon_distance(x, y, head), rounded_box(x, y, *shaft, 2))
        c = over(layer(mix(hex_colour("c6ff8e"), hex_colour("3fae2a"), clamp(y / size)), coverage(d)), c)
        return c

    return size, size, px


def ground(size=256):
    """The parade ground under the main menu: trodden grass with paler paths, tiling."""
    def noise(x, y):
        v = 0.0
        for fx, fy, ph, amp in ((3, 2, 0.3, 0.5), (7, 5, 1.7, 0.3), (13, 11, 2.9, 0.2)):
            v += amp * math.sin(2 * math.pi * (fx * x / size + fy * y / size) + ph) * \
                math.cos(2 * math.pi * (fy * x / size - fx * y / size) + ph * 0.5)
        return v

    def px(x, y):
        n = noise(x, y)
        grass = mix(hex_colour("3f6a34"), hex_colour("5a8a42"), clamp(0.5 + n * 0.6))
        # Faint speckles.
        speck = (math.sin(x * 12.9898 + y * 78.233) * 43758.5453) % 1.0
        grass = mix(grass, hex_colour("6f9c50"), 0.25 if speck > 0.93 else 0.0)
        return grass

    return size, size, px


def dead_mark(size=64):
    """A fallen formation's mark: a red cross with a dark outline."""
    def px(x, y):
        cx = cy = size / 2
        u, v = (x - cx + y - cy) / math.sqrt(2), (x - cx - (y - cy)) / math.sqrt(2)
        bar = min(rounded_box(u, v, -24, -5.5, 24, 5.5, 4), rounded_box(v, u, -24, -5.5, 24, 5.5, 4))
        c = layer((0, 0, 0, 0.5), clamp(1 - (bar - 2.5) / 3))
        c = over(layer(hex_colour("2a0706"), coverage(bar - 2.5)), c)
        c = over(layer(mix(hex_colour("ff6a55"), hex_colour("b3221a"), clamp(y / size)), coverage(bar)), c)
        return c

    return size, size, px


def pause_glyph(size=48):
    """Two upright bars, white, tinted in the templates."""
    def px(x, y):
        d = min(rounded_box(x, y, 12, 10, 20, 38, 2), rounded_box(x, y, 28, 10, 36, 38, 2))
        return (1, 1, 1, coverage(d))

    return size, size, px


def play_glyph(size=48):
    """A right-pointing triangle, white, tinted in the templates."""
    def px(x, y):
        d = polygon_distance(x, y, [(15, 10), (38, 24), (15, 38)])
        return (1, 1, 1, coverage(d))

    return size, size, px


def restart_glyph(size=48):
    """A bar and a left-pointing triangle: back to the start. White, tinted in the templates."""
    def px(x, y):
        d = min(rounded_box(x, y, 11, 10, 17, 38, 2), polygon_distance(x, y, [(37, 10), (19, 24), (37, 38)]))
        return (1, 1, 1, coverage(d))

    return size, size, px


PICTURES = {
    "Panel": panel,
    "Inset": inset,
    "Button": button,
    "Header": header,
    "BarTrack": bar_track,
    "BarFill": bar_fill,
    "Knob": knob,
    "Coin": coin,
    "Gem": gem,
    "MsgBand": msg_band,
    "Backdrop": backdrop,
    "Glow": glow,
    "Divider": divider,
    "Field": field,
    "Trophy": trophy,
    "Lock": lock,
    "ArrowUp": arrow_up,
    "Ground": ground,
    "DeadMark": dead_mark,
    "Pause": pause_glyph,
    "Play": play_glyph,
    "Restart": restart_glyph,
}


def main():
    for name, make in PICTURES.items():
        width, height, px = make()
        # The PNG stores rows top first; the engine samples with row 0 at the bottom, which the
        # loader takes care of, so pictures are drawn here the way they look.
        write_png(OUT / f"{name}.png", width, height, px)
        print(f"{OUT / name}.png  {width}x{height}")


if __name__ == "__main__":
    main()
