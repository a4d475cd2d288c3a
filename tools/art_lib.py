"""Small raster helpers shared by tools/make_art.py.

Everything works on Pillow images: figures are drawn in RGB on a black
ground, parts are described by 'L' masks holding 0 or 255.  Nothing here
is random, so the generator is deterministic.
"""

import struct

from PIL import Image, ImageChops, ImageDraw, ImageFont

BLACK = (0, 0, 0)
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# Every pixel of a keyed figure keeps each channel at least this high, so that
# no part of a figure turns into the 16-bit colour key (R<8, G<4, B<8).
KEY_FLOOR = 40


# ---------------------------------------------------------------- colours

def mix(a, b, t):
    """Linear blend of two RGB tuples, t in [0, 1]."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighten(c, t):
    return mix(c, (255, 255, 255), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


# ---------------------------------------------------------------- masks

def new_mask(w, h):
    return Image.new("L", (w, h), 0)


def mask_draw(m):
    return ImageDraw.Draw(m)


def shift(m, dx, dy):
    """The mask moved by (dx, dy); what leaves the frame is lost."""
    out = Image.new("L", m.size, 0)
    out.paste(m, (dx, dy))
    return out


def union(*ms):
    out = ms[0]
    for m in ms[1:]:
        out = ImageChops.lighter(out, m)
    return out


def inter(a, b):
    return ImageChops.darker(a, b)


def minus(a, b):
    return ImageChops.subtract(a, b)


def invert(m):
    return ImageChops.invert(m)


def dilate4(m, n=1):
    """Dilation by the 4-neighbour cross, n times."""
    for _ in range(n):
        m = union(m, shift(m, 1, 0), shift(m, -1, 0), shift(m, 0, 1), shift(m, 0, -1))
    return m


def dilate8(m, n=1):
    for _ in range(n):
        m = union(m, shift(m, 1, 0), shift(m, -1, 0), shift(m, 0, 1), shift(m, 0, -1),
                  shift(m, 1, 1), shift(m, -1, -1), shift(m, 1, -1), shift(m, -1, 1))
    return m


def dilate_disc(m, r):
    parts = [m]
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if (dx or dy) and dx * dx + dy * dy <= r * r + r // 2:
                parts.append(shift(m, dx, dy))
    return union(*parts)


def erode4(m, n=1):
    return invert(dilate4(invert(m), n))


def threshold(m, t=128):
    return m.point(lambda v: 255 if v >= t else 0)


def bbox(m):
    return m.getbbox()


def count(m):
    return sum(1 for v in m.getdata() if v)


# ---------------------------------------------------------------- painting

def fill(img, mask, colour):
    img.paste(colour, (0, 0), mask)


def rim_light(mask, n=1):
    """Pixels of the mask within n steps of its upper or left border."""
    parts = []
    for k in range(1, n + 1):
        parts += [minus(mask, shift(mask, k, 0)), minus(mask, shift(mask, 0, k))]
    return union(*parts)


def rim_dark(mask, n=2):
    """Pixels of the mask within n steps of its lower or right border."""
    parts = []
    for k in range(1, n + 1):
        parts += [minus(mask, shift(mask, -k, 0)), minus(mask, shift(mask, 0, -k)),
                  minus(mask, shift(mask, -k, -k))]
    return union(*parts)


def shade(img, mask, base, light=None, dark=None, dark_w=2, light_w=1, mid=None, mid_w=None):
    """Base colour, a darker lower-right rim and a lighter upper-left rim."""
    fill(img, mask, base)
    if mid is not None:
        fill(img, rim_dark(mask, mid_w or dark_w + 2), mid)
    if dark is not None and dark_w > 0:
        fill(img, rim_dark(mask, dark_w), dark)
    if light is not None:
        fill(img, rim_light(mask, light_w), light)


def part(img, mask, base, light=None, dark=None, outline=None, dark_w=2, light_w=1,
         mid=None, mid_w=None, diag=False):
    """One part of a figure: its outline ring first, then the shaded part."""
    if outline is not None:
        ring = minus(dilate8(mask) if diag else dilate4(mask), mask)
        fill(img, ring, outline)
    shade(img, mask, base, light, dark, dark_w, light_w, mid, mid_w)


def nonblack(img):
    r, g, b = img.split()
    m = ImageChops.lighter(ImageChops.lighter(r, g), b)
    return m.point(lambda v: 255 if v else 0)


def outline_figure(img, colour, diag=False):
    """A 1-pixel outline around everything that is neither black nor already outline."""
    m = nonblack(img)
    core = minus(m, colour_mask(img, colour))
    ring = minus(dilate8(core) if diag else dilate4(core), m)
    fill(img, ring, colour)


def colour_mask(img, colour):
    """255 where the picture has exactly this colour."""
    r, g, b = img.split()
    mr = r.point(lambda v: 255 if v == colour[0] else 0)
    mg = g.point(lambda v: 255 if v == colour[1] else 0)
    mb = b.point(lambda v: 255 if v == colour[2] else 0)
    return ImageChops.darker(ImageChops.darker(mr, mg), mb)


def floor_keyed(img):
    """Raise every non-black pixel to the key floor on each channel."""
    px = img.load()
    w, h = img.size
    for y in range(h):
        for x in range(w):
            c = px[x, y]
            if c != BLACK and min(c) < KEY_FLOOR:
                px[x, y] = tuple(max(v, KEY_FLOOR) for v in c)


def vgradient(w, h, stops):
    """An RGB image whose rows blend through stops [(t, colour), ...], t in [0, 1]."""
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        for i in range(len(stops) - 1):
            t0, c0 = stops[i]
            t1, c1 = stops[i + 1]
            if t0 <= t <= t1:
                c = mix(c0, c1, (t - t0) / max(1e-9, t1 - t0))
                break
        else:
            c = stops[-1][1]
        d.line([(0, y), (w - 1, y)], fill=c)
    return img


def thick_line(d, p0, p1, w, colour):
    """A line with round caps, drawn on an ImageDraw (mask or picture)."""
    d.line([p0, p1], fill=colour, width=w)
    r = (w - 1) / 2.0
    for (x, y) in (p0, p1):
        d.ellipse([x - r, y - r, x + r, y + r], fill=colour)


# ---------------------------------------------------------------- text

def font(size):
    return ImageFont.truetype(FONT_BOLD, size)


def text_mask(text, size, tracking=0, w=None, h=None):
    """A binary mask of the text (no anti-aliasing), tightly cropped."""
    f = font(size)
    pad = size
    width = int(sum(f.getlength(ch) for ch in text) + tracking * len(text) + 2 * pad)
    height = int(size * 2 + 2 * pad)
    m = Image.new("L", (width, height), 0)
    d = ImageDraw.Draw(m)
    x = pad
    for ch in text:
        d.text((x, pad), ch, font=f, fill=255)
        x += f.getlength(ch) + tracking
    m = threshold(m, 110)
    bb = m.getbbox()
    return m.crop(bb)


# ---------------------------------------------------------------- BMP

def _file_header(size, offset):
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset)


def _info_header(w, h, bpp, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, image_size, 2835, 2835, colours, 0)


def bmp24_bytes(img):
    """Uncompressed 24-bit BMP, BITMAPINFOHEADER, bottom-up rows."""
    img = img.convert("RGB")
    w, h = img.size
    stride = (w * 3 + 3) & ~3
    pad = b"\0" * (stride - w * 3)
    raw = img.tobytes("raw", "BGR")
    rows = []
    for y in range(h - 1, -1, -1):
        rows.append(raw[y * w * 3:(y + 1) * w * 3] + pad)
    data = b"".join(rows)
    offset = 14 + 40
    return _file_header(offset + len(data), offset) + _info_header(w, h, 24, len(data), 0) + data


def bmp8_bytes(indices, w, h, palette):
    """Uncompressed 8-bit BMP with a palette of len(palette) <= 256 entries."""
    assert 0 < len(palette) <= 256
    stride = (w + 3) & ~3
    pad = b"\0" * (stride - w)
    rows = []
    for y in range(h - 1, -1, -1):
        rows.append(bytes(indices[y * w:(y + 1) * w]) + pad)
    data = b"".join(rows)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    return (_file_header(offset + len(data), offset)
            + _info_header(w, h, 8, len(data), len(palette)) + pal + data)
