#!/usr/bin/python3
"""Draws the 18 pictures of DRIP RESCUE and writes them to art/.

Run from the repository root:   python3 tools/make_art.py

Needs Pillow (Debian: python3-pil) and the DejaVu fonts (fonts-dejavu-core).
Deterministic: the same tools give the same bytes on every run.

Writes
  art/<Picture>.bmp          the 18 pictures, uncompressed Windows BMP with a
                             40-byte BITMAPINFOHEADER, bottom-up rows; 24 bits
                             per pixel, PicKobore 8 bits with a palette
  tools/out/contact_sheet.png  all 18 pictures on a grey ground (not committed)
  tools/out/mockup_*.png       scenes composed the way the game draws them

Sizes, depths, facings and black backgrounds are fixed by the game's code;
the landmarks are where the game's coordinates expect them.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    import PIL  # noqa: F401
except ImportError:
    # 'python3' may be another interpreter (pyenv, a venv): use Debian's, which has python3-pil
    system = "/usr/bin/python3"
    if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
        os.execv(system, [system, os.path.abspath(__file__)] + sys.argv[1:])
    sys.exit("make_art.py needs Pillow: apt-get install python3-pil fonts-dejavu-core")

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

import art_figures as F  # noqa: E402
import art_letters as L  # noqa: E402
import art_scene as S  # noqa: E402
from art_lib import BLACK, KEY_FLOOR, bmp24_bytes, bmp8_bytes  # noqa: E402

ROOT = os.path.dirname(HERE)
ART = os.path.join(ROOT, "art")
OUT = os.path.join(HERE, "out")

# name: (width, height, bits per pixel, keyed)
TABLE = {
    "PicHaikei": (640, 480, 24, False),
    "PicChara": (75, 100, 24, True),
    "PicSuiteki": (30, 30, 24, True),
    "PicGO": (420, 80, 24, True),
    "PicDog1": (50, 70, 24, True),
    "PicDog2": (70, 50, 24, True),
    "PicBird": (40, 40, 24, True),
    "PicFlote": (90, 180, 24, False),
    "PicClear": (530, 77, 24, True),
    "PicNezumi": (50, 45, 24, True),
    "PicBakuhatu": (50, 42, 24, True),
    "PicKobore": (100, 78, 8, True),
    "PicMusi": (50, 15, 24, True),
    "PicFun": (20, 20, 24, True),
    "PicTitle": (450, 89, 24, True),
    "PicRogo": (347, 47, 24, False),
    "PicGC": (570, 83, 24, True),
    "PicNR": (280, 102, 24, True),
}

CREDIT = "\u00a9 2026 DRIP RESCUE TEAM"


def build():
    """Every picture as an RGB image (PicKobore also as palette indices)."""
    pics = {
        "PicHaikei": S.pic_haikei(),
        "PicChara": F.pic_chara(),
        "PicSuiteki": F.pic_suiteki(),
        "PicGO": L.lettering(420, 80, [("GAME", L.BROWN), ("OVER", L.BROWN), ("!!", L.BROWN)]),
        "PicDog1": F.pic_dog1(),
        "PicDog2": F.pic_dog2(),
        "PicBird": F.pic_bird(),
        "PicFlote": S.pic_flote(),
        "PicClear": L.lettering(530, 77, [("STAGE", L.MAGENTA), ("CLEAR", L.ORANGE), ("!!", L.ORANGE)]),
        "PicNezumi": F.pic_nezumi(),
        "PicBakuhatu": F.pic_bakuhatu(),
        "PicKobore": F.kobore_image(),
        "PicMusi": F.pic_musi(),
        "PicFun": F.pic_fun(),
        "PicTitle": L.lettering(450, 89, [("DRIP", L.MAGENTA), ("RESCUE", L.MAGENTA)], depth=5, stroke=3),
        "PicRogo": L.banner(347, 47, CREDIT),
        "PicGC": L.lettering(570, 83, [("GAME", L.BLUE), ("CLEAR", L.MAGENTA), ("!!", L.MAGENTA)]),
        "PicNR": L.arc_lettering(280, 102, "New Record", L.GOLD, radius=190, stroke=1, tracking=0.92),
    }
    return pics


def check(name, img):
    """The binding facts of the table, checked before anything is written."""
    w, h, bpp, keyed = TABLE[name]
    assert img.size == (w, h), (name, img.size)
    if not keyed:
        return
    px = img.load()
    for x in range(w):
        assert px[x, 0] == BLACK and px[x, h - 1] == BLACK, (name, "border", x)
    for y in range(h):
        assert px[0, y] == BLACK and px[w - 1, y] == BLACK, (name, "border", y)
    for c in img.getdata():
        assert c == BLACK or min(c) >= KEY_FLOOR, (name, "near black", c)


def write_all(pics):
    os.makedirs(ART, exist_ok=True)
    for name, img in pics.items():
        check(name, img)
        if TABLE[name][2] == 8:
            indices, w, h, pal = F.pic_kobore()
            data = bmp8_bytes(indices, w, h, pal)
        else:
            data = bmp24_bytes(img)
        path = os.path.join(ART, name + ".bmp")
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            with open(path, "wb") as fh:
                fh.write(data)
            print("wrote", os.path.relpath(path, ROOT))


# ------------------------------------------------------------------ previews

def _label_font():
    return ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12)


def contact_sheet(pics):
    """All 18 pictures (small ones enlarged, nearest neighbour) on a grey ground."""
    grey = (128, 128, 128)
    f = _label_font()
    width = 1300
    placed = []
    x, y, row_h = 10, 10, 0
    for name in TABLE:
        img = pics[name]
        w, h = img.size
        z = 3 if max(w, h) <= 100 else (2 if name == "PicFlote" else 1)
        big = img.resize((w * z, h * z), Image.NEAREST)
        bw, bh = big.size
        if x + bw > width - 10:
            x, y, row_h = 10, y + row_h + 14, 0
        label = "%s %dx%d %d-bit%s" % (name, w, h, TABLE[name][2], " (x%d)" % z if z > 1 else "")
        lw = int(f.getlength(label))
        if x + max(bw, lw) > width - 10:
            x, y, row_h = 10, y + row_h + 14, 0
        placed.append((big, x, y, label))
        x += max(bw, lw) + 14
        row_h = max(row_h, bh + 16)
    sheet = Image.new("RGB", (width, y + row_h + 10), grey)
    d = ImageDraw.Draw(sheet)
    for big, x, y, label in placed:
        d.text((x, y), label, font=f, fill=(255, 255, 255))
        sheet.paste(big, (x, y + 16))
    return sheet


def _keyed(dst, src, x, y, mirror=False):
    """Keyed copy the way the game makes it: pixels 0 in RGB565 are left out."""
    if mirror:
        src = src.transpose(Image.FLIP_LEFT_RIGHT)
    m = src.convert("RGB").point(lambda v: v)
    r, g, b = m.split()
    key = Image.merge("RGB", (r.point(lambda v: 255 if v >= 8 else 0),
                              g.point(lambda v: 255 if v >= 4 else 0),
                              b.point(lambda v: 255 if v >= 8 else 0))).convert("L").point(
        lambda v: 255 if v else 0)
    dst.paste(src, (x, y), key)


def _text(d, xy, s, size, colour):
    f = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", size)
    d.text(xy, s, font=f, fill=colour)


def _status(d, stage=1, total=" 23' 45", best=" 500' 0"):
    _text(d, (120, 320), total, 24, (255, 255, 255))
    _text(d, (120, 350), best, 24, (255, 192, 255))
    _text(d, (120, 380), "(BEST TIME)", 13, (255, 192, 255))
    if stage:
        _text(d, (120, 450), "STAGE %d" % stage, 29, (255, 255, 0))


def mockups(pics):
    water = S.WATER
    out = {}
    # stage 3 in play: the man carrying water, the bird, the animals, a drop, a dropping
    img = pics["PicHaikei"].copy()
    d = ImageDraw.Draw(img)
    _keyed(img, pics["PicDog1"], 29, 330)
    _keyed(img, pics["PicNezumi"], 480, 350)
    _keyed(img, pics["PicMusi"], 175, 298, mirror=True)
    _status(d, 3)
    _keyed(img, pics["PicBird"], 150, 10)
    _keyed(img, pics["PicChara"], 320, 215)
    d.rectangle([320 + 57, 215 + 75 - 15, 320 + 69, 215 + 75], fill=water)
    d.rectangle([566, 230, 632, 280], fill=water)
    d.rectangle([0, 430, 98, 479], fill=water)
    _keyed(img, pics["PicSuiteki"], 52, 150)
    _keyed(img, pics["PicFun"], 250, 120)
    out["mockup_stage.png"] = img
    # the man facing left at the catching place, on the ledge pouring, spill and blast
    img = pics["PicHaikei"].copy()
    d = ImageDraw.Draw(img)
    _keyed(img, pics["PicDog1"], 29, 330)
    _keyed(img, pics["PicNezumi"], 230, 380, mirror=True)
    _keyed(img, pics["PicChara"], 50, 215, mirror=True)
    d.rectangle([50 + 5, 215 + 75 - 10, 50 + 18, 215 + 75], fill=water)
    _keyed(img, pics["PicSuiteki"], 52, 230)
    _keyed(img, pics["PicChara"], 475, 109)
    d.rectangle([475 + 57, 109 + 75 - 25, 475 + 69, 109 + 75], fill=water)
    d.rectangle([566, 200, 632, 280], fill=water)
    d.rectangle([0, 380, 98, 479], fill=water)
    _keyed(img, pics["PicKobore"], 250, 290)
    _keyed(img, pics["PicBakuhatu"], 330, 200)
    _keyed(img, pics["PicBird"], 560, 10, mirror=True)
    _status(d, 2)
    out["mockup_action.png"] = img
    # title
    img = pics["PicHaikei"].copy()
    d = ImageDraw.Draw(img)
    _keyed(img, pics["PicDog1"], 29, 330)
    _status(d, 0, " 0' 0")
    _keyed(img, pics["PicBird"], 150, 10)
    _keyed(img, pics["PicChara"], 320, 215, mirror=True)
    for y in (90, 190, 290):
        _keyed(img, pics["PicSuiteki"], 52, y)
    t = pics["PicTitle"].resize((440, 90), Image.NEAREST)
    _keyed(img, t, 100, 95)
    _text(d, (220, 350), "PRESS SHIFT", 26, (255, 255, 0))
    img.paste(pics["PicRogo"], (250, 400))
    out["mockup_title.png"] = img
    # game over, stage clear
    img = pics["PicHaikei"].copy()
    d = ImageDraw.Draw(img)
    _keyed(img, pics["PicDog1"], 29, 330)
    d.rectangle([0, 325, 98, 479], fill=water)
    _status(d, 1)
    _keyed(img, pics["PicChara"], 200, 215, mirror=True)
    _keyed(img, pics["PicGO"], 110, 150)
    _text(d, (85, 230), "PRESS SHIFT TO PLAY AGAIN", 26, (255, 255, 255))
    out["mockup_gameover.png"] = img
    img = pics["PicHaikei"].copy()
    d = ImageDraw.Draw(img)
    _keyed(img, pics["PicDog1"], 29, 330)
    _status(d, 2)
    _keyed(img, pics["PicChara"], 475, 109, mirror=True)
    d.rectangle([566, 158, 632, 280], fill=water)
    img.paste(pics["PicFlote"], (550, 33))
    _keyed(img, pics["PicClear"], 50, 200)
    out["mockup_clear.png"] = img
    # the ending
    img = pics["PicHaikei"].copy()
    d = ImageDraw.Draw(img)
    _status(d, 3, " 83' 5")
    _keyed(img, pics["PicChara"], 255, 215, mirror=True)
    d.rectangle([566, 158, 632, 280], fill=water)
    img.paste(pics["PicFlote"], (550, 33))
    d.rectangle([0, 400, 98, 479], fill=water)
    _keyed(img, pics["PicDog2"], 162, 262)
    _keyed(img, pics["PicGC"], 50, 130)
    _keyed(img, pics["PicNR"], 180, 20)
    out["mockup_ending.png"] = img
    return out


def main():
    pics = build()
    write_all(pics)
    os.makedirs(OUT, exist_ok=True)
    contact_sheet(pics).save(os.path.join(OUT, "contact_sheet.png"))
    for name, img in mockups(pics).items():
        img.save(os.path.join(OUT, name))
    print("previews in", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
