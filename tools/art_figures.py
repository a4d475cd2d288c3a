"""The keyed figures: the man, the dogs, the bird, the animals, the drop,
the dropping, the blast and the spilled water.

Each is drawn in flat, shaded parts on pure black, back to front; every
part gets a 1-pixel dark ring so that parts stay apart, and the whole
figure a dark outline.  No colour of a figure goes below (40, 40, 40).
"""

import math

from PIL import Image, ImageDraw

from art_lib import (BLACK, dilate4, fill, floor_keyed, inter, mask_draw, minus,
                     new_mask, nonblack, outline_figure, part, shade, shift,
                     thick_line, union)


class Fig:
    """A figure being drawn: the picture and helpers that make part masks."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGB", (w, h), BLACK)
        self.d = ImageDraw.Draw(self.img)

    def mask(self):
        return new_mask(self.w, self.h)

    def ell(self, *boxes):
        m = self.mask()
        md = mask_draw(m)
        for b in boxes:
            md.ellipse(b, fill=255)
        return m

    def poly(self, *polys):
        m = self.mask()
        md = mask_draw(m)
        for p in polys:
            md.polygon(p, fill=255)
        return m

    def rect(self, *boxes):
        m = self.mask()
        md = mask_draw(m)
        for b in boxes:
            md.rectangle(b, fill=255)
        return m

    def rrect(self, box, r):
        m = self.mask()
        mask_draw(m).rounded_rectangle(box, radius=r, fill=255)
        return m

    def line(self, pts, w):
        m = self.mask()
        md = mask_draw(m)
        for a, b in zip(pts, pts[1:]):
            thick_line(md, a, b, w, 255)
        return m

    def px(self, pts, colour):
        for p in pts:
            self.d.point(p, fill=colour)

    def finish(self, outline, diag=False):
        outline_figure(self.img, outline, diag)
        floor_keyed(self.img)
        return self.img


# ------------------------------------------------------------------ the man

SKIN = ((244, 196, 150), (255, 222, 186), (212, 150, 110))
CAP = ((210, 48, 44), (246, 108, 92), (160, 40, 40))
SHIRT = ((238, 238, 232), (255, 255, 255), (196, 202, 214))
JEANS = ((62, 92, 182), (100, 136, 222), (48, 62, 136))
JEANS_BACK = ((52, 76, 156), (76, 106, 190), (44, 54, 118))
SHOE = ((124, 74, 44), (168, 112, 70), (90, 56, 40))
HAIR = ((110, 66, 40), (146, 96, 60), (84, 52, 40))
YELLOW = (250, 212, 40)
YELLOW_HI = (255, 238, 112)
YELLOW_LO = (236, 188, 40)
LINE_MAN = (64, 46, 44)


def pic_chara():
    f = Fig(75, 100)
    o = LINE_MAN
    # back leg and shoe (further away: a little darker)
    part(f.img, f.poly([(24, 60), (33, 60), (27, 91), (18, 91)]), *JEANS_BACK, outline=o)
    part(f.img, f.rrect([12, 88, 28, 96], 3), *SHOE, outline=o, dark_w=1)
    # torso
    part(f.img, f.rrect([21, 32, 43, 63], 6), *SHIRT, outline=o)
    # trousers top and front leg
    part(f.img, f.rect([22, 58, 42, 66]), *JEANS, outline=o)
    part(f.img, f.poly([(31, 62), (41, 62), (47, 91), (37, 91)]), *JEANS, outline=o)
    part(f.img, f.rrect([36, 88, 53, 96], 3), *SHOE, outline=o, dark_w=1)
    # soles: the feet stand on row 96
    f.d.line([(13, 96), (27, 96)], fill=(86, 60, 48))
    f.d.line([(37, 96), (52, 96)], fill=(86, 60, 48))
    # belt with a buckle
    f.d.rectangle([22, 58, 42, 59], fill=(110, 70, 44))
    f.d.rectangle([36, 57, 39, 60], fill=(230, 200, 80))
    # neck and head
    part(f.img, f.rect([30, 27, 36, 34]), *SKIN, outline=o)
    head = f.ell([24, 8, 46, 31])
    part(f.img, union(head, f.ell([43, 17, 48, 23])), *SKIN, outline=o)
    # hair at the back of the head, under the cap
    hair = inter(head, f.poly([(23, 10), (31, 10), (30, 16), (28, 22), (23, 22)]))
    shade(f.img, hair, *HAIR, dark_w=1)
    # ear
    part(f.img, f.ell([29, 16, 34, 23]), *SKIN, outline=o, dark_w=1)
    f.d.point((31, 19), fill=SKIN[2])
    # eye, brow, mouth, cheek
    f.d.rectangle([40, 18, 41, 20], fill=(56, 46, 60))
    f.d.line([(39, 16), (42, 16)], fill=HAIR[0])
    f.d.line([(40, 25), (43, 25)], fill=(170, 80, 70))
    f.d.point((37, 21), fill=(240, 160, 136))
    f.d.point((38, 21), fill=(240, 160, 136))
    # cap: crown and a brim pointing right
    crown = inter(f.ell([23, 2, 46, 22]), f.rect([0, 0, 74, 12]))
    part(f.img, crown, *CAP, outline=o)
    part(f.img, f.rrect([38, 10, 54, 14], 2), CAP[2], CAP[0], (130, 36, 36), outline=o, dark_w=1)
    f.d.point((34, 3), fill=CAP[1])
    # the bucket's handle: a wire arc above it
    handle = f.mask()
    mask_draw(handle).arc([54, 29, 72, 56], 192, 348, fill=255, width=2)
    part(f.img, handle, (160, 164, 178), (214, 218, 228), (120, 124, 138), outline=o, dark_w=1)
    # the bucket: a tapered pail; its yellow inside at x 57..69, y 47..74
    pail = f.poly([(53, 45), (72, 45), (71, 77), (55, 77)])
    part(f.img, pail, (232, 180, 40), (255, 232, 110), (204, 146, 34), outline=o, dark_w=2, light_w=2)
    f.d.rectangle([55, 75, 71, 77], fill=(208, 150, 34))
    f.d.line([(55, 77), (71, 77)], fill=(176, 120, 36))
    part(f.img, f.rrect([51, 42, 72, 46], 2), (244, 200, 56), (255, 246, 150), (214, 150, 36),
         outline=o, dark_w=1)
    # the arm: shoulder, elbow, hand on the bucket's rim
    part(f.img, f.line([(33, 39), (37, 50)], 7), *SKIN, outline=o)
    part(f.img, f.line([(37, 50), (50, 45)], 6), *SKIN, outline=o)
    part(f.img, f.poly([(27, 34), (36, 33), (40, 38), (38, 44), (29, 45)]), *SHIRT, outline=o)
    part(f.img, f.ell([47, 40, 55, 48]), *SKIN, outline=o, dark_w=1)
    f.d.line([(53, 42), (53, 46)], fill=SKIN[2])
    img = f.finish(o)
    d = ImageDraw.Draw(img)
    d.rectangle([57, 47, 69, 74], fill=YELLOW)
    d.rectangle([59, 48, 60, 73], fill=YELLOW_HI)
    d.rectangle([67, 47, 69, 74], fill=YELLOW_LO)
    d.line([(57, 47), (69, 47)], fill=(240, 190, 40))
    for y in (51, 71):
        d.line([(57, y), (69, y)], fill=YELLOW_LO)
        d.line([(57, y + 1), (69, y + 1)], fill=YELLOW_HI)
    # the rows below the feet stay black
    d.rectangle([0, 97, 74, 99], fill=BLACK)
    return img


# ------------------------------------------------------------------ the dogs

WHITE_DOG = ((240, 240, 244), (255, 255, 255), (198, 202, 216))
BROWN_EAR = ((152, 94, 48), (190, 130, 76), (116, 70, 42))
COLLAR = ((52, 96, 224), (110, 156, 250), (44, 66, 170))
NOSE = (64, 50, 56)
TONGUE = ((240, 118, 150), (255, 170, 190), (200, 80, 110))
LINE_DOG = (86, 84, 100)


def pic_dog1():
    """The dog seated in the pit, white with a brown ear, looking left."""
    f = Fig(50, 70)
    o = LINE_DOG
    part(f.img, f.line([(42, 60), (46, 52), (44, 45)], 4), *WHITE_DOG, outline=o)
    part(f.img, f.ell([20, 36, 46, 66]), *WHITE_DOG, outline=o)          # haunch
    part(f.img, f.rect([23, 46, 28, 64]), WHITE_DOG[2], WHITE_DOG[0], (176, 180, 196), outline=o)
    part(f.img, f.ell([12, 26, 36, 60]), *WHITE_DOG, outline=o)          # chest and body
    part(f.img, f.ell([27, 59, 44, 67]), *WHITE_DOG, outline=o, dark_w=1)  # hind paw
    part(f.img, f.rect([14, 44, 20, 63]), *WHITE_DOG, outline=o)         # near front leg
    part(f.img, f.ell([9, 60, 21, 67]), *WHITE_DOG, outline=o, dark_w=1)  # front paw
    f.d.line([(13, 64), (13, 66)], fill=WHITE_DOG[2])
    f.d.line([(16, 64), (16, 66)], fill=WHITE_DOG[2])
    # head and muzzle
    part(f.img, f.ell([10, 3, 33, 27]), *WHITE_DOG, outline=o)
    part(f.img, f.rrect([3, 13, 19, 25], 5), *WHITE_DOG, outline=o)
    # open mouth and the pink tongue hanging out
    f.d.line([(5, 21), (13, 22)], fill=o)
    part(f.img, f.rrect([6, 21, 11, 30], 2), *TONGUE, outline=o, dark_w=1)
    f.d.line([(8, 23), (8, 27)], fill=TONGUE[2])
    # nose
    part(f.img, f.ell([2, 12, 6, 17]), NOSE, (120, 110, 130), NOSE, outline=o, dark_w=0)
    f.d.point((3, 13), fill=(150, 144, 160))
    # eye
    f.d.rectangle([13, 9, 15, 12], fill=(52, 44, 60))
    f.d.point((13, 9), fill=(255, 255, 255))
    f.d.line([(12, 7), (15, 7)], fill=(170, 170, 186))
    # brown ear hanging behind the eye
    part(f.img, f.poly([(18, 4), (27, 2), (31, 8), (29, 21), (24, 23), (20, 15)]), *BROWN_EAR,
         outline=o)
    # blue collar with a gold tag
    part(f.img, f.poly([(13, 26), (31, 23), (32, 28), (14, 31)]), *COLLAR, outline=o, dark_w=1)
    part(f.img, f.ell([16, 30, 21, 35]), (236, 196, 60), (255, 236, 140), (196, 150, 40),
         outline=o, dark_w=1)
    return f.finish(o)


DOG2 = ((224, 170, 82), (248, 210, 132), (178, 120, 54))
DOG2_FAR = ((196, 144, 68), (220, 176, 100), (156, 104, 50))
DOG2_EAR = ((150, 92, 46), (184, 126, 70), (118, 70, 42))
LINE_DOG2 = (96, 60, 42)


def pic_dog2():
    """The dog leaping to the right, legs stretched."""
    f = Fig(70, 50)
    o = LINE_DOG2
    part(f.img, f.line([(18, 22), (10, 14), (4, 5)], 4), *DOG2, outline=o)                 # tail
    part(f.img, f.line([(24, 28), (12, 36), (6, 38)], 5), *DOG2_FAR, outline=o)            # far hind leg
    part(f.img, f.line([(50, 27), (59, 33), (64, 33)], 5), *DOG2_FAR, outline=o)           # far front leg
    body = Image.new("L", (70, 50), 0)
    mask_draw(body).ellipse([13, 15, 55, 33], fill=255)
    body = body.rotate(12, resample=Image.NEAREST, center=(34, 24))
    part(f.img, body, *DOG2, outline=o)
    part(f.img, f.line([(22, 30), (12, 40), (5, 43)], 6), *DOG2, outline=o)                # near hind leg
    part(f.img, f.line([(48, 28), (56, 38), (63, 42)], 6), *DOG2, outline=o)               # near front leg
    # head, muzzle, ear
    part(f.img, f.ell([44, 3, 63, 22]), *DOG2, outline=o)
    part(f.img, f.rrect([53, 9, 66, 19], 4), *DOG2, outline=o)
    part(f.img, f.poly([(47, 5), (40, 2), (35, 8), (40, 12), (48, 11)]), *DOG2_EAR, outline=o)
    # nose, eye, tongue
    part(f.img, f.ell([63, 8, 67, 12]), NOSE, (120, 110, 130), NOSE, outline=o, dark_w=0)
    f.d.rectangle([56, 8, 57, 10], fill=(52, 44, 60))
    f.d.point((56, 8), fill=(255, 255, 255))
    f.d.line([(58, 17), (65, 16)], fill=o)
    part(f.img, f.rrect([59, 17, 63, 22], 2), *TONGUE, outline=o, dark_w=1)
    # collar
    part(f.img, f.poly([(45, 14), (49, 12), (53, 22), (49, 24)]), *COLLAR, outline=o, dark_w=1)
    return f.finish(o)


# ------------------------------------------------------------------ the bird

BIRD = ((60, 60, 76), (100, 102, 128), (46, 46, 56))
BIRD_WING = ((76, 78, 98), (118, 120, 148), (54, 54, 66))
BEAK = ((252, 206, 50), (255, 240, 140), (222, 150, 40))
LINE_BIRD = (40, 40, 48)


def pic_bird():
    """A black bird with a yellow beak, facing left, perched (feet on row 38)."""
    f = Fig(40, 40)
    o = LINE_BIRD
    # legs and toes
    for x in (19, 24):
        f.d.line([(x, 31), (x, 36)], fill=(224, 150, 46))
    f.d.line([(16, 37), (21, 37)], fill=(224, 150, 46))
    f.d.line([(21, 37), (26, 37)], fill=(200, 130, 40))
    part(f.img, f.poly([(27, 22), (36, 25), (37, 31), (35, 32), (26, 30)]), *BIRD, outline=o)  # tail
    part(f.img, f.ell([11, 14, 34, 33]), *BIRD, outline=o)                                   # body
    part(f.img, f.ell([16, 18, 33, 29]), *BIRD_WING, outline=o, dark_w=1)                    # wing
    for (x0, y0, x1, y1) in [(22, 25, 30, 27), (24, 22, 31, 24)]:
        f.d.line([(x0, y1), (x1, y0)], fill=BIRD_WING[1])
    part(f.img, f.ell([5, 5, 21, 21]), *BIRD, outline=o)                                     # head
    part(f.img, f.poly([(8, 11), (2, 14), (8, 17)]), *BEAK, outline=o, dark_w=1)               # beak
    f.d.line([(3, 14), (7, 14)], fill=BEAK[2])
    # one eye: white with a dark pupil
    f.d.rectangle([9, 9, 12, 12], fill=(250, 250, 250))
    f.d.rectangle([10, 10, 11, 11], fill=(48, 44, 62))
    f.d.point((10, 10), fill=(120, 120, 140))
    return f.finish(o)


# ------------------------------------------------------------------ the animals

SPINE = ((132, 86, 48), (186, 140, 92), (100, 64, 40))
DOME = ((156, 102, 58), (196, 146, 96), (120, 78, 44))
FACE = ((230, 192, 148), (250, 222, 186), (196, 150, 110))
FEET = ((72, 60, 56), (106, 92, 86), (56, 48, 46))
LINE_HOG = (70, 46, 40)


def pic_nezumi():
    """The hedgehog: a brown spiky dome on two dark feet, facing right."""
    f = Fig(50, 45)
    o = LINE_HOG
    # feet
    part(f.img, f.ell([10, 36, 21, 42]), *FEET, outline=o, dark_w=1)
    part(f.img, f.ell([28, 36, 39, 42]), *FEET, outline=o, dark_w=1)
    # spines: a saw-toothed dome
    cx, cy, rx, ry = 25, 35, 17, 26
    pts = []
    n = 15
    for i in range(n + 1):
        a0 = math.radians(180 + 180 * i / n)
        pts.append((cx + (rx + 1) * math.cos(a0), cy + (ry + 1) * math.sin(a0)))
        if i < n:
            a1 = math.radians(180 + 180 * (i + 0.5) / n)
            pts.append((cx + (rx + 5) * math.cos(a1) - 0.5, cy + (ry + 6) * math.sin(a1)))
    pts += [(cx + rx, cy + 4), (cx - rx, cy + 4)]
    spines = f.poly(pts)
    spines = minus(spines, f.rect([0, 40, 49, 44]))
    part(f.img, spines, *SPINE, outline=o)
    # the dome under the spines, with spine strokes
    dome = inter(f.ell([cx - rx + 3, cy - ry + 4, cx + rx - 3, cy + ry - 2]), f.rect([0, 0, 49, 38]))
    shade(f.img, dome, *DOME, dark_w=2)
    for i in range(1, 12):
        a = math.radians(180 + 180 * i / 12)
        x0, y0 = cx + (rx - 12) * math.cos(a), cy + (ry - 14) * math.sin(a)
        x1, y1 = cx + (rx - 4) * math.cos(a), cy + (ry - 5) * math.sin(a)
        f.d.line([(x0, y0), (x1, y1)], fill=SPINE[2])
        f.d.point((x1, y1 - 1), fill=SPINE[1])
    # face: a pointed snout to the right
    part(f.img, f.poly([(33, 20), (40, 22), (46, 29), (45, 33), (38, 37), (32, 36)]), *FACE,
         outline=o, dark_w=1)
    part(f.img, f.ell([44, 28, 47, 31]), NOSE, (120, 110, 130), NOSE, outline=None, dark_w=0)
    f.d.rectangle([39, 26, 40, 28], fill=(52, 44, 60))
    f.d.point((39, 26), fill=(255, 255, 255))
    f.d.point((36, 32), fill=(240, 150, 140))
    return f.finish(o)


GRUB_A = ((200, 142, 74), (232, 184, 114), (160, 106, 54))
GRUB_B = ((150, 96, 50), (180, 126, 76), (120, 74, 42))
GRUB_HEAD = ((124, 72, 48), (166, 108, 76), (96, 58, 42))
LINE_GRUB = (76, 48, 40)


def pic_musi():
    """The insect: a brown grub with a striped, segmented body, facing left.

    Its body rests on row 13; row 14 stays black, so that drawn at y 298 it
    lies on the ground's top edge (y 312)."""
    f = Fig(50, 15)
    o = LINE_GRUB
    # little legs under the front segments
    for x in range(14, 36, 5):
        f.d.point((x, 13), fill=(120, 76, 48))
        f.d.point((x + 1, 13), fill=(120, 76, 48))
    # segments from the tail forward, each a rounded ring of its own colour
    segs = []
    for i in range(7):
        x0 = 9 + i * 5
        top = 2 if i < 4 else 3 + (i - 4) // 2
        x1 = min(x0 + 9, 47)
        segs.append((x0, top, x1))
    body = f.ell(*[[x0, top, x1, 13] for (x0, top, x1) in segs])
    fill(f.img, minus(dilate4(body), body), o)
    for i in range(6, -1, -1):
        x0, top, x1 = segs[i]
        m = f.ell([x0, top, x1, 13])
        cols = GRUB_A if i % 2 == 0 else GRUB_B
        shade(f.img, m, *cols, dark_w=1)
        fill(f.img, inter(m, f.rect([x0, 0, x0, 14])), cols[2])      # the fold
    # head with an eye and mandibles
    part(f.img, f.ell([2, 3, 12, 13]), *GRUB_HEAD, outline=o, dark_w=1)
    f.d.rectangle([4, 5, 5, 6], fill=(250, 250, 240))
    f.d.point((4, 6), fill=(48, 44, 56))
    f.d.line([(2, 10), (4, 11)], fill=(96, 58, 42))
    img = f.finish(o)
    ImageDraw.Draw(img).line([(0, 14), (49, 14)], fill=BLACK)
    return img


# ------------------------------------------------------------------ water, dropping, blast

DROP = ((80, 156, 244), (176, 222, 255), (44, 100, 200))
LINE_DROP = (40, 64, 150)


def _drop_mask(f, cx, cy, r, tip):
    """A teardrop: a circle of radius r at (cx, cy) with a point tip pixels above."""
    m = f.ell([cx - r, cy - r, cx + r, cy + r])
    m = union(m, f.poly([(cx - r * 0.8, cy - r * 0.5), (cx, cy - r - tip), (cx + r * 0.8, cy - r * 0.5)]))
    return m


def pic_suiteki():
    f = Fig(30, 30)
    m = _drop_mask(f, 15, 19, 8, 9)
    shade(f.img, m, *DROP, dark_w=2)
    f.d.ellipse([10, 15, 13, 20], fill=DROP[1])
    f.d.rectangle([11, 16, 11, 18], fill=(255, 255, 255))
    f.d.point((14, 10), fill=DROP[1])
    return f.finish(LINE_DROP)


def pic_fun():
    f = Fig(20, 20)
    o = (70, 58, 48)
    part(f.img, f.ell([3, 8, 16, 17]), (150, 132, 108), (196, 184, 162), (108, 92, 72), outline=o)
    part(f.img, f.ell([6, 4, 13, 11]), (150, 132, 108), (196, 184, 162), (118, 100, 80), outline=o,
         dark_w=1)
    part(f.img, f.ell([8, 2, 11, 5]), (160, 142, 118), (206, 194, 172), (118, 100, 80), outline=o,
         dark_w=1)
    f.d.point((7, 11), fill=(226, 220, 206))
    f.d.point((5, 12), fill=(226, 220, 206))
    f.d.line([(7, 14), (12, 14)], fill=(124, 106, 84))
    return f.finish(o)


def pic_bakuhatu():
    """The blast: an orange-yellow splash with a white core."""
    f = Fig(50, 42)
    cx, cy = 25, 21

    def star(rx_out, ry_out, rx_in, ry_in, n, phase):
        pts = []
        for i in range(2 * n):
            a = math.pi * i / n + phase
            if i % 2 == 0:
                pts.append((cx + rx_out * math.cos(a), cy + ry_out * math.sin(a)))
            else:
                pts.append((cx + rx_in * math.cos(a), cy + ry_in * math.sin(a)))
        return f.poly(pts)

    outer = star(23, 19, 13, 11, 11, 0.1)
    outer = union(outer, f.ell([cx - 15, cy - 12, cx + 15, cy + 12]))
    part(f.img, outer, (244, 122, 34), (255, 168, 64), (214, 82, 30), outline=(150, 50, 40))
    mid = union(star(16, 13, 9, 8, 9, 0.4), f.ell([cx - 10, cy - 8, cx + 10, cy + 8]))
    shade(f.img, mid, (255, 204, 60), (255, 236, 140), (250, 170, 50), dark_w=1)
    core = f.ell([cx - 6, cy - 5, cx + 6, cy + 5])
    shade(f.img, core, (255, 255, 236), (255, 255, 255), (255, 240, 190), dark_w=1)
    # sparks flying off
    for (x, y, c) in [(3, 4, (255, 190, 70)), (46, 5, (255, 170, 60)), (2, 36, (255, 160, 60)),
                      (46, 37, (255, 200, 80)), (24, 0, (255, 220, 120))]:
        f.d.rectangle([x, y, x + 1, y + 1], fill=c)
    img = f.finish((150, 50, 40))
    # keep the border clear
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 49, 41], outline=BLACK)
    return img


KOBORE_PALETTE = [
    (0, 0, 0),          # 0: the transparent black ground
    (40, 70, 150),      # 1: outline
    (56, 116, 220),     # 2: deep blue
    (96, 168, 248),     # 3: blue
    (160, 214, 255),    # 4: light blue
    (236, 248, 255),    # 5: highlight
]


def pic_kobore():
    """The spilled water: a scatter of blue drops bursting up and out.

    Returns (indices, width, height, palette) for an 8-bit picture."""
    w, h = 100, 78
    f = Fig(w, h)
    drops = [
        # (cx, cy, r, angle of flight in degrees, 0 = up)
        (50, 62, 7, 0), (34, 56, 6, -30), (66, 56, 6, 30), (22, 44, 5, -50), (78, 44, 5, 50),
        (44, 38, 5, -12), (58, 36, 5, 14), (12, 30, 4, -62), (88, 30, 4, 62), (32, 22, 4, -30),
        (68, 20, 4, 32), (50, 14, 4, 0), (8, 56, 3, -80), (92, 58, 3, 80), (22, 10, 3, -42),
        (80, 8, 3, 44), (40, 70, 3, -20), (62, 71, 3, 22),
    ]
    for (cx, cy, r, ang) in drops:
        a = math.radians(ang)
        # a drop stretched along its flight, its tail pointing back to the spill
        tail = r + 2 + r // 2
        tx, ty = cx - math.sin(a) * tail, cy + math.cos(a) * tail
        m = union(f.ell([cx - r, cy - r, cx + r, cy + r]),
                  f.poly([(cx - r * 0.7 * math.cos(a), cy - r * 0.7 * math.sin(a)), (tx, ty),
                          (cx + r * 0.7 * math.cos(a), cy + r * 0.7 * math.sin(a))]))
        ring = minus(dilate4(m), m)
        fill(f.img, ring, KOBORE_PALETTE[1])
        shade(f.img, m, KOBORE_PALETTE[3], KOBORE_PALETTE[4], KOBORE_PALETTE[2], dark_w=1 if r < 5 else 2)
        hx, hy = int(cx - r / 2.5), int(cy - r / 2.5)
        f.d.point((hx, hy), fill=KOBORE_PALETTE[5])
        if r >= 5:
            f.d.point((hx + 1, hy), fill=KOBORE_PALETTE[5])
            f.d.point((hx, hy + 1), fill=KOBORE_PALETTE[4])
    # tiny specks
    for (x, y) in [(28, 4), (72, 3), (4, 44), (96, 44), (16, 68), (84, 68), (50, 2), (40, 28), (60, 28)]:
        f.d.point((x, y), fill=KOBORE_PALETTE[3])
    ImageDraw.Draw(f.img).rectangle([0, 0, w - 1, h - 1], outline=BLACK)
    lookup = {c: i for i, c in enumerate(KOBORE_PALETTE)}
    data = list(f.img.getdata())
    indices = [lookup[c] for c in data]
    return indices, w, h, KOBORE_PALETTE


def kobore_image():
    indices, w, h, pal = pic_kobore()
    img = Image.new("RGB", (w, h))
    img.putdata([pal[i] for i in indices])
    return img
