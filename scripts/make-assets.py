#!/usr/bin/env python3
"""Draws the Ostrel Edit image assets (application icon, splash logo, toolbar bitmaps).

The application icon is also written as SVG from the same shapes, for the scalable icon theme size.

Standard library only. Shapes are rendered as signed distance fields, which gives clean
anti-aliased edges without supersampling; toolbar glyphs are hand-made pixel art.

Usage: scripts/make-assets.py [--preview DIR]
    Writes into assets/ next to this script's parent directory. With --preview, also writes
    enlarged PNG copies of every image into DIR for review.
"""

import math
import struct
import sys
import zlib
from pathlib import Path

ASSETS = Path(__file__).resolve().parent.parent / "assets"


# ---------------------------------------------------------------- file writers

def png_bytes(w, h, rgba):
    """rgba: list of (r, g, b, a) tuples, row-major, top row first."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for r, g, b, a in rgba[y * w:(y + 1) * w]:
            raw += bytes((r, g, b, a))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def bmp_bytes(w, h, bpp, rows, palette=()):
    """rows: packed pixel data of each row, top row first (padding is added here)."""
    stride = (w * bpp + 31) // 32 * 4
    pixels = b"".join(row.ljust(stride, b"\0") for row in reversed(rows))  # bottom-up
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(pixels),
                       2835, 2835, len(palette), 0)
    return header + info + pal + pixels


def bmp24(w, h, rgb):
    rows = [b"".join(bytes((b, g, r)) for r, g, b in rgb[y * w:(y + 1) * w]) for y in range(h)]
    return bmp_bytes(w, h, 24, rows)


def bmp4(w, h, indices, palette):
    rows = []
    for y in range(h):
        line = indices[y * w:(y + 1) * w] + [0] * (w % 2)
        rows.append(bytes(line[i] << 4 | line[i + 1] for i in range(0, len(line), 2)))
    return bmp_bytes(w, h, 4, rows, palette)


# ---------------------------------------------------------------- shapes (signed distance fields)
# A shape is (sdf, bbox, svg): sdf(x, y) is the distance in pixels from the outline, negative
# inside; svg is the same outline as an SVG element without its paint, or None where SVG has none.

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def circle(cx, cy, r):
    return ((lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r),
            f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}"')


def rbox(x0, y0, x1, y1, r=0.0):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf, (x0, y0, x1, y1), (f'<rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" '
                                   f'height="{y1 - y0:g}" rx="{r:g}"')


def segment_dist(x, y, ax, ay, bx, by):
    ex, ey = bx - ax, by - ay
    t = clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey))
    return math.hypot(x - ax - ex * t, y - ay - ey * t)


def capsule(ax, ay, bx, by, r):
    return ((lambda x, y: segment_dist(x, y, ax, ay, bx, by) - r),
            (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r),
            f'<line x1="{ax:g}" y1="{ay:g}" x2="{bx:g}" y2="{by:g}" stroke-width="{2 * r:g}" '
            'stroke-linecap="round"')


def polygon(pts):
    def sdf(x, y):
        d, inside = float("inf"), False
        for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
            d = min(d, segment_dist(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -d if inside else d
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    points = " ".join(f"{x:g},{y:g}" for x, y in pts)
    return sdf, (min(xs), min(ys), max(xs), max(ys)), f'<polygon points="{points}"'


def arc(cx, cy, radius, width, a0, a1):
    """Ring segment with round caps, angles in degrees, clockwise on screen from +x."""
    ends = [(cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a)))
            for a in (a0, a1)]

    def sdf(x, y):
        a = (math.degrees(math.atan2(y - cy, x - cx)) - a0) % 360
        if a <= a1 - a0:
            return abs(math.hypot(x - cx, y - cy) - radius) - width / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    r = radius + width / 2
    return sdf, (cx - r, cy - r, cx + r, cy + r), None


def subtract(a, b):
    return (lambda x, y: max(a[0](x, y), -b[0](x, y))), a[1], None


def intersect(a, b):
    return (lambda x, y: max(a[0](x, y), b[0](x, y))), a[1], None


class vgradient:
    """Vertical gradient from top at y0 to bottom at y1, as a colour function of (x, y)."""

    def __init__(self, top, bottom, y0, y1):
        self.top, self.bottom, self.y0, self.y1 = top, bottom, y0, y1

    def __call__(self, x, y):
        t = clamp((y - self.y0) / (self.y1 - self.y0))
        return tuple(a + (b - a) * t for a, b in zip(self.top, self.bottom))


# ---------------------------------------------------------------- canvas

class Canvas:
    """Premultiplied RGBA float canvas."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        a = bg[3] / 255 if len(bg) > 3 else 1.0
        self.px = [[bg[0] * a, bg[1] * a, bg[2] * a, a * 255] for _ in range(w * h)]

    def fill(self, shape, color, soft=1.0, opacity=1.0):
        """Paints shape; color is (r, g, b[, a]) or a function (x, y) -> colour; soft widens the edge."""
        sdf, (x0, y0, x1, y1), _ = shape
        pad = soft + 1
        for py in range(max(0, int(y0 - pad)), min(self.h, int(math.ceil(y1 + pad)))):
            for px in range(max(0, int(x0 - pad)), min(self.w, int(math.ceil(x1 + pad)))):
                x, y = px + 0.5, py + 0.5
                cover = clamp(0.5 - sdf(x, y) / soft) * opacity
                if cover <= 0:
                    continue
                c = color(x, y) if callable(color) else color
                a = cover * (c[3] / 255 if len(c) > 3 else 1.0)
                p = self.px[py * self.w + px]
                for i in range(3):
                    p[i] = c[i] * a + p[i] * (1 - a)
                p[3] = 255 * a + p[3] * (1 - a)

    def rgba(self):
        out = []
        for r, g, b, a in self.px:
            k = 255 / a if a > 0 else 0
            out.append(tuple(int(round(clamp(v * k, 0, 255))) for v in (r, g, b)) + (int(round(a)),))
        return out

    def rgb_over(self, bg):
        return [tuple(int(round(clamp(v + bg[i] * (1 - a / 255), 0, 255))) for i, v in enumerate((r, g, b)))
                for r, g, b, a in self.px]


class SvgCanvas:
    """Takes the same fills as Canvas and writes them as SVG elements."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.elements = [], []

    def fill(self, shape, color, soft=1.0, opacity=1.0):
        outline = shape[2]
        stroked = outline.startswith("<line")
        if isinstance(color, vgradient):
            gid = f"g{len(self.defs)}"
            self.defs.append(
                f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" '
                f'y1="{color.y0:g}" x2="0" y2="{color.y1:g}">'
                f'<stop offset="0" stop-color="{hex_colour(color.top)}"/>'
                f'<stop offset="1" stop-color="{hex_colour(color.bottom)}"/></linearGradient>')
            paint = f"url(#{gid})"
        else:
            paint = hex_colour(color)
        alpha = (color[3] / 255 if not callable(color) and len(color) > 3 else 1.0) * opacity
        attributes = f' {"stroke" if stroked else "fill"}="{paint}"'
        if alpha < 1:
            attributes += f' opacity="{alpha:.3g}"'
        if soft > 1.5:
            # A wide soft edge is a blurred shadow; a Gaussian of a third of its width looks alike.
            fid = f"f{len(self.defs)}"
            self.defs.append(f'<filter id="{fid}" x="-20%" y="-20%" width="140%" height="140%">'
                             f'<feGaussianBlur stdDeviation="{soft / 3:.3g}"/></filter>')
            attributes += f' filter="url(#{fid})"'
        self.elements.append(outline + attributes + "/>")

    def svg_bytes(self):
        return ("\n".join([f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" '
                           f'height="{self.h}" viewBox="0 0 {self.w} {self.h}">',
                           "<defs>", *self.defs, "</defs>", *self.elements, "</svg>"]) + "\n").encode()


def hex_colour(colour):
    return "#" + "".join(f"{round(v):02x}" for v in colour[:3])


# ---------------------------------------------------------------- the page-and-pen motif

PAGE = (255, 255, 255)
FOLD = (196, 210, 232)
TEXT = (150, 160, 176)
INK = (30, 36, 52)
INK_LIGHT = (88, 102, 130)
NIB = (232, 186, 72)


def draw_motif(c, ox, oy, s, shadow=(20, 40, 90, 90)):
    """Page with a folded corner, text lines and a pen, in a 256-unit design box at (ox, oy) scaled by s."""
    def p(x, y):
        return ox + x * s, oy + y * s

    page = [p(56, 32), p(152, 32), p(200, 80), p(200, 224), p(56, 224)]
    c.fill(polygon([(x + 4 * s, y + 8 * s) for x, y in page]), shadow, soft=max(1.0, 10 * s))
    c.fill(polygon(page), PAGE)
    c.fill(polygon([p(152, 32), p(152, 80), p(200, 80)]), FOLD)
    c.fill(capsule(*p(150, 34), *p(198, 82), 0.6 * s + 0.3), (160, 178, 206))

    for y, x1 in ((56, 128), (104, 176), (128, 160), (152, 176), (176, 136)):
        c.fill(rbox(*p(80, y), *p(x1, y + 8)), TEXT)

    # Pen lying across the page, nib resting at the end of a freshly written line.
    tip, heel, top = (112, 208), (140, 176), (232, 60)
    dx, dy = (top[0] - heel[0]), (top[1] - heel[1])
    n = math.hypot(dx, dy)
    nx, ny = -dy / n, dx / n
    w = 15

    def side(pt, k):
        return p(pt[0] + nx * k, pt[1] + ny * k)
    c.fill(capsule(*p(72, 212), *p(112, 212), 4 * s), INK)
    c.fill(capsule(*p(heel[0] + dx * 0.02, heel[1] + dy * 0.02), *p(*top), (w + 3) * s), (255, 255, 255, 150))
    c.fill(polygon([p(*tip), side(heel, w), side(heel, -w)]), NIB)
    c.fill(capsule(*p(*tip), *p(126, 192), 2.2 * s), INK)
    c.fill(capsule(*p(heel[0] + dx * 0.08, heel[1] + dy * 0.08), *p(*top), w * s), INK)
    c.fill(capsule(*side((heel[0] + dx * 0.2, heel[1] + dy * 0.2), -w * 0.45),
                   *side((top[0] - dx * 0.1, top[1] - dy * 0.1), -w * 0.45), 3 * s), INK_LIGHT)


# ---------------------------------------------------------------- images

BLUE_TOP, BLUE_MID, BLUE_BOTTOM = (78, 150, 232), (50, 116, 206), (28, 84, 176)


def icon_canvas(size, flat=False, canvas=Canvas):
    """flat: one blue instead of a gradient, which would band after palette reduction."""
    s = size / 256
    c = canvas(size, size)
    blue = BLUE_MID if flat else vgradient(BLUE_TOP, BLUE_BOTTOM, 0, size)
    c.fill(rbox(8 * s, 8 * s, 248 * s, 248 * s, 48 * s), blue)
    draw_motif(c, 0, 0, s)
    return c


def kmeans_palette(colours, k=16, rounds=30):
    """Deterministic k-means: farthest-point seeding, then Lloyd iterations."""
    def d2(a, b):
        return sum((x - y) ** 2 for x, y in zip(a, b))
    centres = [max(set(colours), key=colours.count)]
    while len(centres) < k:
        centres.append(max(colours, key=lambda col: min(d2(col, m) for m in centres)))
    for _ in range(rounds):
        groups = [[] for _ in centres]
        for col in colours:
            groups[min(range(k), key=lambda i: d2(col, centres[i]))].append(col)
        centres = [tuple(round(sum(ch) / len(g)) for ch in zip(*g)) if g else centres[i]
                   for i, g in enumerate(groups)]
    return centres


def make_icons(out):
    for size in (32, 64, 128, 256):
        out[f"ostrel-edit-{size}.png"] = ("png", size, size, icon_canvas(size).rgba())
    out["ostrel-edit.svg"] = ("svg", 256, 256, icon_canvas(256, canvas=SvgCanvas).svg_bytes())
    rgb = icon_canvas(32, flat=True).rgb_over((255, 255, 255))
    palette = kmeans_palette(rgb)
    idx = [min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(col, palette[i]))) for col in rgb]
    out["ostrel-edit-32.bmp"] = ("bmp4", 32, 32, (idx, palette))


def make_logo(out):
    w, h = 320, 240
    c = Canvas(w, h, (255, 255, 255, 255))
    cx, cy = 160, 120
    c.fill(circle(cx, cy, 104), (232, 241, 252))
    c.fill(arc(cx, cy, 104, 10, 130, 400), vgradient(BLUE_TOP, BLUE_BOTTOM, 20, 220))
    c.fill(arc(cx, cy, 86, 4, 150, 300), (150, 192, 240))
    for angle, r in ((118, 5), (107, 3.5), (98, 2.5)):
        a = math.radians(angle)
        c.fill(circle(cx + 104 * math.cos(a), cy + 104 * math.sin(a), r), BLUE_BOTTOM)
    draw_motif(c, cx - 128 * 0.72 - 6, cy - 128 * 0.72, 0.72, shadow=(20, 40, 90, 60))
    out["logo.bmp"] = ("bmp24", w, h, c.rgb_over((255, 255, 255)))


# ---------------------------------------------------------------- toolbar pixel art

SILVER = (192, 192, 192)
TOOL_COLOURS = {
    ".": SILVER, "k": (0, 0, 0), "g": (128, 128, 128), "w": (255, 255, 255),
    "y": (255, 224, 96), "Y": (196, 148, 32), "b": (0, 0, 128), "d": (236, 236, 236),
    "n": (0, 0, 160),
}

GLYPHS = {
    "open": """
        ................
        ................
        ................
        .kkkk...........
        kYYYYk..........
        kYYYYYkkkkkkk...
        kYYYYYYYYYYYk...
        kYYYkkkkkkkkkkkk
        kYYkyyyyyyyyyyyk
        kYkyyyyyyyyyyyk.
        kYkyyyyyyyyyyyk.
        kkyyyyyyyyyyyk..
        kkyyyyyyyyyyyk..
        kkkkkkkkkkkkk...
        ................
        ................""",
    "save": """
        ................
        .kkkkkkkkkkkkkk.
        .kbwwwwwwwwwwbk.
        .kbwwwwwwwwwwbk.
        .kbwggggggggwbk.
        .kbwwwwwwwwwwbk.
        .kbwggggggggwbk.
        .kbwwwwwwwwwwbk.
        .kbbbbbbbbbbbbk.
        .kbbbbbbbbbbbbk.
        .kbbddddddddbbk.
        .kbbddkkddddbbk.
        .kbbddkkddddbbk.
        .kbbddddddddbbk.
        .kkkkkkkkkkkkkk.
        ................""",
    "bld": """
        ................
        ................
        ...kkkkkkkk.....
        ....kkk..kkk....
        ....kkk...kkk...
        ....kkk...kkk...
        ....kkk..kkk....
        ....kkkkkkk.....
        ....kkk...kkk...
        ....kkk....kkk..
        ....kkk....kkk..
        ....kkk....kkk..
        ....kkk...kkk...
        ...kkkkkkkkk....
        ................
        ................""",
    "Itl": """
        ................
        ................
        ......kkkkkk....
        ........kk......
        ........kk......
        .......kk.......
        .......kk.......
        .......kk.......
        ......kk........
        ......kk........
        ......kk........
        .....kk.........
        .....kk.........
        ...kkkkkk.......
        ................
        ................""",
    "prop": """
        ................
        .........kkk....
        ........kwgk....
        .......kwgk...k.
        .......kwgk..kgk
        .......kwggkkggk
        .......kwggggggk
        ......kwgggggggk
        .....kwgggkkkkk.
        ....kwgggk......
        ...kwgggk.......
        ..kwgggk........
        .kwgggk.........
        .kgggk..........
        ..kkk...........
        ................""",
    "redo": """
        ................
        ................
        ................
        ....nnnnnn......
        ...nnnnnnnn.....
        ..nnn....nnn....
        .nnn......nnn...
        .nn........nn...
        .nn.....nnnnnnnn
        .nn......nnnnnn.
        .nnn......nnnn..
        ..nnn......nn...
        ...nn...........
        ................
        ................
        ................""",
}


def align_glyph(kind):
    """Six text lines alternating long and short, aligned as kind says."""
    rows = [["."] * 16 for _ in range(16)]
    for i, y in enumerate(range(2, 14, 2)):
        long_line = i % 2 == 0 or (kind == "jst" and i < 5)
        length = 14 if long_line else {"cnt": 8}.get(kind, 9)
        start = {"lft": 1, "jst": 1, "rt": 15 - length, "cnt": (16 - length) // 2}[kind]
        rows[y][start:start + length] = ["k"] * length
    return "\n".join("".join(r) for r in rows)


def make_toolbar(out):
    art = dict(GLYPHS, **{k: align_glyph(k) for k in ("lft", "rt", "cnt", "jst")})
    for name, text in art.items():
        lines = text.split()
        assert len(lines) == 16 and all(len(l) == 16 for l in lines), name
        out[f"{name}.bmp"] = ("bmp24", 16, 16, [TOOL_COLOURS[ch] for ch in "".join(lines)])


# ---------------------------------------------------------------- main

def preview(kind, w, h, data, scale):
    if kind == "bmp4":
        idx, pal = data
        data = [pal[i] for i in idx]
    rgba = [px if len(px) == 4 else px + (255,) for px in data]
    big = [rgba[(y // scale) * w + x // scale] for y in range(h * scale) for x in range(w * scale)]
    return png_bytes(w * scale, h * scale, big)


def main():
    preview_dir = Path(sys.argv[sys.argv.index("--preview") + 1]) if "--preview" in sys.argv else None
    out = {}
    make_icons(out)
    make_logo(out)
    make_toolbar(out)
    ASSETS.mkdir(exist_ok=True)
    for name, (kind, w, h, data) in out.items():
        blob = {"png": lambda: png_bytes(w, h, data), "bmp24": lambda: bmp24(w, h, data),
                "bmp4": lambda: bmp4(w, h, *data), "svg": lambda: data}[kind]()
        (ASSETS / name).write_bytes(blob)
        if preview_dir and kind != "svg":
            preview_dir.mkdir(parents=True, exist_ok=True)
            scale = max(1, 256 // max(w, h)) if w <= 64 else (2 if w < 256 else 1)
            (preview_dir / f"preview-{Path(name).stem}.png").write_bytes(preview(kind, w, h, data, scale))
        print(f"wrote assets/{name}")


if __name__ == "__main__":
    main()
