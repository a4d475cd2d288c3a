"""3-D lettering: GAME OVER !!, STAGE CLEAR !!, GAME CLEAR !!, New Record,
the title DRIP RESCUE, and the credit banner.

The letter shapes are DejaVu Sans Bold (Debian's fonts-dejavu-core),
thickened with a round stroke and made binary (no anti-aliasing on the
keyed pictures, so no dark fringe turns into the colour key).  Each letter
gets a face shaded from top to bottom, a thin highlight on its upper-left
rim, a darker extrusion down and to the right, and a dark outline.
"""

import math

from PIL import Image, ImageDraw

from art_lib import (BLACK, dilate8, fill, floor_keyed, font, inter, minus,
                     shift, threshold, union, vgradient)


class Scheme:
    def __init__(self, top, bottom, hi, ext, ext_lo, outline):
        self.top, self.bottom, self.hi = top, bottom, hi
        self.ext, self.ext_lo, self.outline = ext, ext_lo, outline


BROWN = Scheme((240, 178, 104), (170, 98, 46), (255, 228, 170), (116, 66, 40), (86, 52, 40), (60, 40, 40))
MAGENTA = Scheme((255, 132, 236), (204, 40, 168), (255, 214, 250), (124, 40, 104), (92, 40, 80), (64, 40, 60))
ORANGE = Scheme((255, 214, 90), (244, 124, 32), (255, 244, 190), (156, 72, 40), (112, 52, 40), (70, 44, 40))
BLUE = Scheme((130, 196, 255), (44, 92, 232), (214, 240, 255), (40, 56, 148), (40, 44, 104), (40, 40, 84))
GOLD = Scheme((255, 240, 128), (236, 162, 40), (255, 255, 224), (156, 98, 40), (112, 70, 40), (80, 56, 40))


def _advance(f, text, extra):
    return sum(f.getlength(ch) + extra for ch in text) - extra


def _word_mask(size, text, stroke, canvas, origin, extra):
    """The text drawn from origin (left, baseline) on a canvas-sized mask,
    extra pixels between its letters."""
    f = font(size)
    m = Image.new("L", canvas, 0)
    d = ImageDraw.Draw(m)
    x, y = origin
    for ch in text:
        d.text((x, y), ch, font=f, fill=255, anchor="ls", stroke_width=stroke, stroke_fill=255)
        x += f.getlength(ch) + extra
    return threshold(m, 128)


def _layout(words, size, stroke, gap, extra):
    """Masks of the words on one baseline, cropped together."""
    f = font(size)
    space = f.getlength(" ") * gap
    total = sum(_advance(f, t, extra) for t, _ in words) + space * (len(words) - 1) + 2 * stroke
    canvas = (int(total + 4 * size), int(3 * size))
    x = 2 * size
    masks = []
    for t, sch in words:
        masks.append((_word_mask(size, t, stroke, canvas, (x, 2 * size), extra), sch))
        x += _advance(f, t, extra) + space
    bb = union(*[m for m, _ in masks]).getbbox()
    return [(m.crop(bb), sch) for m, sch in masks]


def stylize(w, h, masks, depth):
    """Paint word masks (already placed on a w x h canvas) as 3-D letters."""
    img = Image.new("RGB", (w, h), BLACK)
    faces = union(*[m for m, _ in masks])
    bb = faces.getbbox()
    grad_top, grad_bottom = bb[1], bb[3]
    # extrusions first, so that every face lies over every extrusion
    ext_all = Image.new("L", (w, h), 0)
    for m, sch in masks:
        ext = union(*[shift(m, k, k) for k in range(1, depth + 1)])
        ext = minus(ext, faces)
        ext_all = union(ext_all, ext)
        fill(img, ext, sch.ext)
    solid = union(faces, ext_all)
    for m, sch in masks:
        ext = union(*[shift(m, k, k) for k in range(1, depth + 1)])
        ext = minus(ext, faces)
        lo = minus(ext, shift(solid, 0, -1))
        fill(img, lo, sch.ext_lo)
        lo = minus(ext, shift(solid, -1, 0))
        fill(img, lo, sch.ext_lo)
    for m, sch in masks:
        g = vgradient(w, grad_bottom - grad_top + 1, [(0.0, sch.top), (0.55, _mid(sch)), (1.0, sch.bottom)])
        layer = Image.new("RGB", (w, h), BLACK)
        layer.paste(g, (0, grad_top))
        img.paste(layer, (0, 0), m)
        # a thin highlight on the upper-left rim and a soft line inside it
        rim = union(minus(m, shift(m, 1, 0)), minus(m, shift(m, 0, 1)))
        fill(img, rim, sch.hi)
        # the lower-right rim of the face, a little darker, parts it from the extrusion
        dark_rim = union(minus(m, shift(m, -1, 0)), minus(m, shift(m, 0, -1)))
        fill(img, minus(dark_rim, rim), _shade(sch.bottom, 0.82))
    # outline around the whole lettering
    for m, sch in masks:
        own = union(m, *[shift(m, k, k) for k in range(1, depth + 1)])
        ring = minus(dilate8(own), solid)
        fill(img, ring, sch.outline)
    floor_keyed(img)
    return img


def _mid(s):
    return tuple((a + b) // 2 for a, b in zip(s.top, s.bottom))


def _shade(c, t):
    return tuple(int(v * t) for v in c)


def lettering(w, h, words, depth=4, stroke=2, gap=0.8, margin=1, extra=None):
    """Words [(text, scheme)] on one line, as large as fits in w x h."""
    room_w = w - 2 * margin - depth - 2
    room_h = h - 2 * margin - depth - 2
    if extra is None:
        extra = stroke + 1
    size = h
    while size > 6:
        masks = _layout(words, size, stroke, gap, extra)
        mw, mh = masks[0][0].size
        if mw <= room_w and mh <= room_h:
            break
        size -= 1
    # centre the block (letters + extrusion + outline)
    ox = margin + 1 + (room_w - mw) // 2
    oy = margin + 1 + (room_h - mh) // 2
    placed = []
    for m, sch in masks:
        c = Image.new("L", (w, h), 0)
        c.paste(m, (ox, oy))
        placed.append((c, sch))
    return stylize(w, h, placed, depth)


def arc_lettering(w, h, text, scheme, radius, depth=4, stroke=2, margin=1, tracking=1.0):
    """Text along an upward arc (its middle highest), each letter turned to the arc."""
    size = h
    while size > 6:
        m = _arc_mask(text, size, stroke, radius, tracking)
        bb = m.getbbox()
        mw, mh = bb[2] - bb[0], bb[3] - bb[1]
        if mw <= w - 2 * margin - depth - 2 and mh <= h - 2 * margin - depth - 2:
            break
        size -= 1
    m = m.crop(bb)
    ox = margin + 1 + (w - 2 * margin - depth - 2 - mw) // 2
    oy = margin + 1 + (h - 2 * margin - depth - 2 - mh) // 2
    c = Image.new("L", (w, h), 0)
    c.paste(m, (ox, oy))
    return stylize(w, h, [(c, scheme)], depth)


def _arc_mask(text, size, stroke, radius, tracking):
    f = font(size)
    advances = [f.getlength(ch) * tracking for ch in text]
    total = sum(advances)
    cw, ch_ = int(total + 4 * size), int(radius * 0.6 + 4 * size)
    canvas = Image.new("L", (cw, ch_), 0)
    cx, cy = cw / 2.0, 2 * size + radius
    s = -total / 2.0
    for ch, adv in zip(text, advances):
        mid = s + adv / 2.0
        s += adv
        if ch == " ":
            continue
        theta = mid / radius
        # the glyph on its own small canvas, centred on its baseline middle
        g = Image.new("L", (3 * size, 3 * size), 0)
        ImageDraw.Draw(g).text((1.5 * size, 1.5 * size), ch, font=f, fill=255, anchor="ms",
                               stroke_width=stroke, stroke_fill=255)
        g = g.rotate(-math.degrees(theta), resample=Image.BICUBIC, center=(1.5 * size, 1.5 * size))
        px = cx + radius * math.sin(theta)
        py = cy - radius * math.cos(theta)
        canvas.paste(255, (int(round(px - 1.5 * size)), int(round(py - 1.5 * size))), threshold(g, 128))
    return canvas


def banner(w, h, text, ground=(122, 18, 26), ink=(255, 234, 196)):
    """The opaque credit banner: a line of lettering on a dark red ground."""
    img = Image.new("RGB", (w, h), ground)
    d = ImageDraw.Draw(img)
    d.rectangle([2, 2, w - 3, h - 3], outline=(176, 64, 52))
    d.rectangle([4, 4, w - 5, h - 5], outline=(150, 36, 40))
    size = h
    while size > 6:
        f = font(size)
        bb = d.textbbox((0, 0), text, font=f)
        if bb[2] - bb[0] <= w - 24 and bb[3] - bb[1] <= h - 22:
            break
        size -= 1
    tw, th = bb[2] - bb[0], bb[3] - bb[1]
    x = (w - tw) // 2 - bb[0]
    y = (h - th) // 2 - bb[1]
    d.text((x + 1, y + 1), text, font=f, fill=(70, 10, 16))
    d.text((x, y), text, font=f, fill=ink)
    return img
