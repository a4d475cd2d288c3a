"""The background scene (PicHaikei) and the float picture (PicFlote).

Both come from one drawing, so that the float picture, laid opaque over
the background at (550, 33), matches it pixel for pixel outside the parts
that change: the float, the valve lever and the full tank's water.

Landmarks the game's fixed coordinates rely on (screen pixels):
  ground top edge     y 312, x 119..639
  pit                 x 0..118 from y 312 down: light grey inside x 0..97,
                      grey right wall x 98..118
  ledge               brown block x 455..552, top edge y 206
  tank                grey frame x 553..639, y 143..302;
                      light grey inside x 565..630, y 144..277
  pipe                y 45..85, open at its left end above x 52..82
  valve box           x 547..639, y 35..89

The game writes its texts straight onto this scene (TEXT_AREAS): the sky
is kept deep and the clouds away from them, and a near-black spruce wood
stands behind the red pause text.
"""

from PIL import Image, ImageDraw

from art_lib import (darken, fill, lighten, mask_draw, minus, mix, new_mask,
                     shade, shift, union, vgradient)

W, H = 640, 480
GROUND_Y = 312
PIT_INSIDE = (0, 97)
PIT_WALL = (98, 118)
LEDGE = (455, 552, 206)
TANK = (553, 639, 143, 302)
TANK_IN = (565, 630, 144, 277)
PIPE = (45, 85)
MOUTH = (52, 82)
VALVE = (547, 639, 35, 89)
WATER = (128, 255, 255)          # 0xFFFF80 in the game's 0xBBGGRR notation

# palette
SKY_TOP = (36, 82, 192)
SKY_MID = (66, 132, 212)
SKY_LOW = (112, 182, 226)
HORIZON = (70, 170, 90)
GROUND = (150, 95, 45)
GROUND_EDGE = (92, 56, 26)
GROUND_EDGE2 = (120, 76, 36)
GROUND_DARK = (134, 84, 40)
GROUND_LIGHT = (166, 110, 56)
PIT_LIGHT = (204, 207, 212)
PIT_MORTAR = (180, 183, 189)
PIT_HI = (222, 224, 228)
WALL = (104, 108, 118)     # dark enough for the ending's green prompt, which begins on it
WALL_HI = (116, 120, 130)
WALL_DK = (80, 84, 94)
BRICK = (168, 104, 58)
BRICK_LT = (192, 128, 76)
BRICK_DK = (136, 80, 42)
MORTAR = (110, 70, 40)
METAL = (150, 158, 172)
METAL_HI = (208, 214, 224)
METAL_DK = (96, 102, 116)
METAL_EDGE = (66, 70, 82)
TANK_FRAME = (128, 134, 146)
GLASS = (206, 212, 218)
GLASS_HI = (228, 232, 236)

# Where the game writes its texts straight onto the scene, a few pixels round the glyphs.
# Nothing light (clouds, highlights, pebbles) may fall inside; what lies under them is dark
# enough for their colours: white, pink and yellow on the ground; pale yellow and white in
# the sky; pure red (the pause) only on the near-black wood; green over the pit's wall.
TEXT_AREAS = [
    (112, 314, 310, 404),  # the times and the best-time caption
    (112, 444, 300, 479),  # the stage label
    (186, 316, 630, 380),  # the title's prompt and question, the stage-clear prompt
    (96, 396, 574, 431),   # the ending's prompt
    (66, 146, 540, 172),   # the quit question
    (116, 177, 405, 201),  # its answers
    (178, 177, 405, 224),  # the pause
    (82, 227, 557, 260),   # the game-over prompt
]


def _under_text(x, y, r=0):
    for (x0, y0, x1, y1) in TEXT_AREAS:
        if x0 - r <= x <= x1 + r and y0 - r <= y <= y1 + r:
            return True
    return False


def _sky(img):
    # deep enough down to the game-over prompt for pale and white texts, light at the horizon
    g = vgradient(W, GROUND_Y, [(0.0, SKY_TOP), (0.84, SKY_MID), (0.92, SKY_LOW),
                                (1.0, mix(SKY_LOW, HORIZON, 0.55))])
    img.paste(g, (0, 0))


# The wood behind the pause's red text must stay near-black green.
WOOD = (22, 52, 42)
WOOD_LT = (38, 82, 62)
WOOD_DK = (14, 36, 32)
WOOD_FRONT = (34, 88, 60)
WOOD_FRONT_LT = (58, 124, 82)


def _spruce(m, tx, top, bottom):
    """A spruce's silhouette into mask m: three-row tiers widening downwards, tip at (tx, top)."""
    md = mask_draw(m)
    for y in range(top, bottom + 1):
        k = y - top
        half = k // 3 + (k % 3) // 2 + k // 9
        md.line([(tx - half, y), (tx + half, y)], fill=255)


def _tree_row(img, x0, x1, step, tops, base, colour, light, dark):
    """A row of spruces from x0 to x1, tips at tops(x); sunlit left and shaded right edges."""
    m = new_mask(W, H)
    tips = []
    for i, tx in enumerate(range(x0, x1 + 1, step)):
        top = tops(tx) + (0, 3, 1, 4, 2)[i % 5]
        tips.append((tx, top))
        _spruce(m, tx, top, base)
    mask_draw(m).rectangle([0, GROUND_Y, W, H], fill=0)
    fill(img, m, colour)
    for (tx, top) in tips:
        t = new_mask(W, H)
        _spruce(t, tx, top, top + 9)
        fill(img, _and(minus(t, shift(t, -1, 0)), m), dark)
        fill(img, _and(minus(t, shift(t, 1, 0)), m), light)


def _wood(img):
    """A spruce wood on a rounded rise behind the hills, a lighter row in front of it."""
    def dome(tx):
        u = min(1.0, abs(tx - 292) / 196.0)
        return int(round(252 - 96 * (1 - u ** 4) ** 0.5))
    _tree_row(img, 100, 484, 7, dome, 300, WOOD, WOOD_LT, WOOD_DK)
    _tree_row(img, 126, 460, 9, lambda tx: 228 + (0, 6, 2, 8)[(tx // 9) % 4], 300, WOOD_FRONT,
              WOOD_FRONT_LT, WOOD)


def _hills(img):
    """Distant green hills on the horizon, behind the pit and the floor."""
    d = ImageDraw.Draw(img)
    # far hills: soft, pale green
    far = new_mask(W, H)
    md = mask_draw(far)
    for (cx, cy, rx, ry) in [(40, 300, 120, 44), (210, 306, 150, 40), (380, 300, 130, 52), (560, 304, 140, 40)]:
        md.ellipse([cx - rx, cy - ry, cx + rx, cy + ry], fill=255)
    md.rectangle([0, GROUND_Y, W, H], fill=0)
    fill(img, far, (72, 150, 96))
    fill(img, minus(far, shift(far, 0, 1)), (88, 162, 104))
    # near hills: the horizon green
    near = new_mask(W, H)
    md = mask_draw(near)
    for (cx, cy, rx, ry) in [(110, 318, 150, 34), (330, 322, 170, 36), (520, 320, 150, 30)]:
        md.ellipse([cx - rx, cy - ry, cx + rx, cy + ry], fill=255)
    md.rectangle([0, GROUND_Y, W, H], fill=0)
    fill(img, near, HORIZON)
    fill(img, minus(near, shift(near, 0, 1)), (96, 190, 112))
    fill(img, minus(near, shift(near, 0, 2)), (96, 190, 112))
    # a few bushes along the horizon
    for (bx, by, r) in [(150, 307, 7), (168, 309, 5), (286, 306, 8), (300, 309, 5), (412, 308, 6)]:
        bm = new_mask(W, H)
        mask_draw(bm).ellipse([bx - r, by - r, bx + r, by + r], fill=255)
        mask_draw(bm).rectangle([0, GROUND_Y, W, H], fill=0)
        shade(img, bm, (58, 150, 76), (92, 184, 104), (46, 124, 62), dark_w=2)
    del d


def _cloud(img, cx, cy, scale=1.0):
    m = new_mask(W, H)
    md = mask_draw(m)
    for (dx, dy, r) in [(-26, 4, 12), (-10, -6, 16), (10, -2, 14), (26, 5, 11), (0, 6, 14)]:
        rr = r * scale
        md.ellipse([cx + dx * scale - rr, cy + dy * scale - rr, cx + dx * scale + rr, cy + dy * scale + rr], fill=255)
    md.rectangle([0, cy + 10 * scale, W, H], fill=0)
    x0, y0, x1, y1 = m.getbbox()
    assert not any(_under_text(x, y) for x in range(x0, x1) for y in range(y0, y1)), (cx, cy)
    fill(img, m, (244, 248, 255))
    fill(img, minus(m, shift(m, 0, -3)), (206, 222, 244))
    fill(img, minus(m, shift(m, 0, 2)), (255, 255, 255))


def _ground(img):
    d = ImageDraw.Draw(img)
    d.rectangle([PIT_WALL[1] + 1, GROUND_Y, W - 1, H - 1], fill=GROUND)
    # darker top edge
    d.line([(PIT_WALL[1] + 1, GROUND_Y), (W - 1, GROUND_Y)], fill=GROUND_EDGE)
    d.rectangle([PIT_WALL[1] + 1, GROUND_Y + 1, W - 1, GROUND_Y + 3], fill=GROUND_EDGE2)
    d.rectangle([PIT_WALL[1] + 1, GROUND_Y + 4, W - 1, GROUND_Y + 5], fill=GROUND_DARK)
    # soft strata, kept out of the texts' areas
    for (y, x0, x1) in [(388, 322, 440), (390, 470, 600), (440, 318, 452), (446, 470, 600),
                        (468, 330, 420), (462, 520, 639)]:
        d.line([(x0, y), (x1, y)], fill=GROUND_DARK)
        d.line([(x0 + 6, y + 1), (x1 - 6, y + 1)], fill=GROUND_LIGHT)
    # pebbles
    for (x, y, w, h) in [(336, 352, 7, 4), (402, 392, 9, 5), (530, 344, 6, 4), (598, 404, 8, 5),
                         (448, 452, 7, 4), (368, 440, 5, 3), (584, 336, 5, 3), (500, 414, 6, 4),
                         (620, 458, 6, 4), (140, 420, 6, 4), (180, 432, 5, 3), (250, 428, 7, 4),
                         (330, 452, 6, 4), (588, 440, 7, 4), (372, 384, 6, 4), (604, 386, 5, 3)]:
        if _under_text(x, y, 2) or _under_text(x + w, y + h, 2):
            continue
        m = new_mask(W, H)
        mask_draw(m).ellipse([x, y, x + w, y + h], fill=255)
        shade(img, m, (172, 150, 122), (204, 188, 164), (120, 98, 72), dark_w=1)
        d.line([(x + 1, y + h + 1), (x + w - 1, y + h + 1)], fill=GROUND_DARK)
    # specks
    for (x, y) in [(352, 372), (388, 356), (420, 410), (470, 392), (512, 446), (546, 424), (566, 378),
                   (610, 430), (636, 352), (330, 452), (410, 466), (480, 340), (150, 412), (222, 416),
                   (270, 440), (600, 360), (440, 330)]:
        if not _under_text(x, y, 1):
            d.point((x, y), fill=GROUND_DARK)
            d.point((x + 1, y), fill=GROUND_LIGHT)


def _pit(img):
    d = ImageDraw.Draw(img)
    x0, x1 = PIT_INSIDE
    d.rectangle([x0, GROUND_Y, x1, H - 1], fill=PIT_LIGHT)
    # stone courses on the back wall: mortar lines, never on the first row
    row_h = 16
    y = GROUND_Y + 12
    course = 0
    while y < 400:
        d.line([(x0, y), (x1, y)], fill=PIT_MORTAR)
        off = 0 if course % 2 == 0 else 16
        yt = y - row_h + 1 if course else GROUND_Y + 1
        for bx in range(off - 32, x1 + 1, 32):
            if bx >= x0:
                d.line([(bx, max(GROUND_Y + 1, yt)), (bx, y - 1)], fill=PIT_MORTAR)
            # a light top line on each stone
            d.line([(max(x0, bx + 2), y + 1), (min(x1, bx + 29), y + 1)], fill=PIT_HI)
        y += row_h
        course += 1
    # shadow under the rim (still light grey)
    for y in range(GROUND_Y + 1, GROUND_Y + 12):
        t = (y - GROUND_Y - 1) / 11.0
        d.line([(x0, y), (x1, y)], fill=mix((182, 185, 192), PIT_LIGHT, t))
    # the floor the dog sits on: large slabs from y 400 down
    fy = 400
    d.rectangle([x0, fy, x1, H - 1], fill=(198, 201, 206))
    d.line([(x0, fy), (x1, fy)], fill=(230, 232, 236))
    d.line([(x0, fy + 1), (x1, fy + 1)], fill=(216, 218, 222))
    for yy in (fy + 24, fy + 52):
        d.line([(x0, yy), (x1, yy)], fill=PIT_MORTAR)
        d.line([(x0, yy + 1), (x1, yy + 1)], fill=PIT_HI)
    for (xx, ya, yb) in [(40, fy + 2, fy + 23), (20, fy + 26, fy + 51), (70, fy + 26, fy + 51),
                         (48, fy + 54, H - 1)]:
        d.line([(xx, ya), (xx, yb)], fill=PIT_MORTAR)
        d.line([(xx + 1, ya), (xx + 1, yb)], fill=PIT_HI)
    # right wall (the section of the pit's wall), grey with joints
    w0, w1 = PIT_WALL
    d.rectangle([w0, GROUND_Y, w1, H - 1], fill=WALL)
    d.line([(w0, GROUND_Y), (w0, H - 1)], fill=WALL_DK)
    d.line([(w0 + 1, GROUND_Y), (w0 + 1, H - 1)], fill=WALL_HI)
    d.line([(w1, GROUND_Y), (w1, H - 1)], fill=WALL_DK)
    d.line([(w0, GROUND_Y), (w1, GROUND_Y)], fill=WALL_HI)
    for i, jy in enumerate(range(GROUND_Y + 20, H, 22)):
        d.line([(w0 + 2, jy), (w1 - 1, jy)], fill=WALL_DK)
        d.line([(w0 + 2, jy + 1), (w1 - 1, jy + 1)], fill=WALL_HI)
        jx = w0 + 8 if i % 2 else w0 + 14
        d.line([(jx, jy + 2), (jx, min(H - 1, jy + 21))], fill=WALL_DK)


def _ledge(img):
    d = ImageDraw.Draw(img)
    x0, x1, top = LEDGE
    bottom = GROUND_Y - 1
    d.rectangle([x0, top, x1, bottom], fill=MORTAR)
    # capstone course
    d.rectangle([x0, top, x1, top + 7], fill=BRICK_DK)
    d.line([(x0, top), (x1, top)], fill=(96, 58, 28))
    d.line([(x0 + 1, top + 1), (x1, top + 1)], fill=BRICK_LT)
    d.rectangle([x0 + 1, top + 2, x1, top + 5], fill=BRICK)
    d.line([(x0, top + 6), (x1, top + 6)], fill=BRICK_DK)
    # brick courses below
    y = top + 8
    course = 0
    bh = 11
    while y <= bottom:
        yb = min(bottom, y + bh - 2)
        off = 0 if course % 2 == 0 else 12
        for bx in range(x0 - 24 + off, x1 + 1, 24):
            a, b = max(x0, bx + 1), min(x1, bx + 22)
            if a > b:
                continue
            d.rectangle([a, y, b, yb], fill=BRICK)
            d.line([(a, y), (b, y)], fill=BRICK_LT)
            d.line([(a, y), (a, yb)], fill=BRICK_LT)
            d.line([(a, yb), (b, yb)], fill=BRICK_DK)
            d.line([(b, y), (b, yb)], fill=BRICK_DK)
        y += bh
        course += 1
    d.line([(x0, top), (x0, bottom)], fill=(96, 58, 28))


def _tank(img, full=False):
    d = ImageDraw.Draw(img)
    x0, x1, y0, y1 = TANK
    ix0, ix1, iy0, iy1 = TANK_IN
    d.rectangle([x0, y0, x1, y1], fill=TANK_FRAME)
    # bevels of the frame
    d.line([(x0, y0), (x0, y1)], fill=METAL_HI)
    d.line([(x0 + 1, y0 + 1), (x0 + 1, y1 - 1)], fill=lighten(TANK_FRAME, 0.3))
    d.line([(ix0 - 1, iy0), (ix0 - 1, iy1 + 1)], fill=METAL_DK)
    d.line([(ix1 + 1, iy0), (ix1 + 1, iy1 + 1)], fill=lighten(TANK_FRAME, 0.3))
    d.line([(x1, y0), (x1, y1)], fill=METAL_DK)
    d.line([(x0, y1), (x1, y1)], fill=METAL_DK)
    d.line([(x0, y0), (x1, y0)], fill=METAL_HI)
    d.line([(ix0 - 1, iy1 + 1), (ix1 + 1, iy1 + 1)], fill=lighten(TANK_FRAME, 0.3))
    # rivets on the side posts and the base
    for y in range(y0 + 10, y1 - 30, 24):
        for x in (x0 + 5, x1 - 4):
            d.point((x, y), fill=METAL_HI)
            d.point((x + 1, y + 1), fill=METAL_DK)
    for x in range(x0 + 8, x1 - 4, 14):
        d.point((x, y1 - 6), fill=METAL_HI)
        d.point((x + 1, y1 - 5), fill=METAL_DK)
    # a gauge plate on the base
    d.rectangle([588, 284, 606, 293], fill=METAL_DK)
    d.rectangle([589, 285, 605, 292], fill=(222, 226, 214))
    for i, x in enumerate(range(591, 604, 3)):
        d.line([(x, 287), (x, 290)], fill=(70, 110, 190) if i < 3 else (160, 164, 170))
    # glass
    d.rectangle([ix0, iy0, ix1, iy1], fill=GLASS)
    for (x, w) in [(ix0 + 6, 3), (ix0 + 11, 1), (ix1 - 8, 1)]:
        d.rectangle([x, iy0 + 4, x + w - 1, iy1 - 4], fill=GLASS_HI)
    # the stand under the tank, down to the ground
    d.rectangle([x0, y1 + 1, x1, GROUND_Y - 1], fill=METAL_DK)
    d.line([(x0, y1 + 1), (x1, y1 + 1)], fill=TANK_FRAME)
    for x in range(x0 + 4, x1, 12):
        d.rectangle([x, y1 + 3, x + 5, GROUND_Y - 2], fill=METAL_EDGE)
        d.line([(x, y1 + 3), (x + 5, y1 + 3)], fill=METAL)


def _pipe(img):
    d = ImageDraw.Draw(img)
    # horizontal run: bands from top (light) to bottom (dark)
    bands = [(49, METAL_EDGE), (50, METAL_HI), (51, lighten(METAL, 0.45)), (53, lighten(METAL, 0.2)),
             (57, METAL), (70, darken(METAL, 0.12)), (76, METAL_DK), (80, METAL_EDGE), (81, METAL_EDGE)]
    for i, (y, c) in enumerate(bands):
        yn = bands[i + 1][0] if i + 1 < len(bands) else 82
        band = new_mask(W, H)
        mask_draw(band).rectangle([84, y, VALVE[0] - 1, yn - 1], fill=255)
        fill(img, band, c)
    # the elbow and the down-turned mouth: bands from left (light) to right (dark)
    elbow = new_mask(W, H)
    mask_draw(elbow).rounded_rectangle([50, 49, 84, 82], radius=14, fill=255)
    mask_draw(elbow).rectangle([50, 62, 84, 82], fill=255)
    vb = [(50, METAL_EDGE), (51, METAL_HI), (52, lighten(METAL, 0.45)), (54, lighten(METAL, 0.2)),
          (58, METAL), (72, darken(METAL, 0.12)), (78, METAL_DK), (83, METAL_EDGE)]
    for i, (x, c) in enumerate(vb):
        xn = vb[i + 1][0] if i + 1 < len(vb) else 85
        band = new_mask(W, H)
        mask_draw(band).rectangle([x, 40, xn - 1, 90], fill=255)
        fill(img, _and(elbow, band), c)
    # elbow outline on its top-left curve
    ring = minus(elbow, shift(elbow, 1, 1))
    fill(img, ring, METAL_EDGE)
    # where the elbow meets the run: a seam
    d.line([(84, 50), (84, 80)], fill=METAL_EDGE)
    # mouth rim: a wider lip at the bottom of the elbow, open downward over x 52..82
    lip = new_mask(W, H)
    mask_draw(lip).rectangle([48, 77, 86, 85], fill=255)
    shade(img, lip, (168, 176, 190), METAL_HI, METAL_DK, dark_w=2)
    d.line([(48, 77), (86, 77)], fill=METAL_EDGE)
    d.line([(48, 77), (48, 85)], fill=METAL_EDGE)
    d.line([(86, 77), (86, 85)], fill=METAL_EDGE)
    # the dark opening seen from below, with a bead of water in it
    d.line([(MOUTH[0], 85), (MOUTH[1], 85)], fill=(46, 52, 66))
    d.line([(MOUTH[0] + 1, 84), (MOUTH[1] - 1, 84)], fill=(70, 78, 94))
    d.rectangle([64, 83, 70, 84], fill=(120, 190, 240))
    d.point((65, 83), fill=(220, 245, 255))
    # a wet, rusty stain where the pipe leaks, running down to the mouth
    for (x, y0, y1, c) in [(68, 64, 76, (128, 118, 112)), (69, 60, 76, (146, 112, 86)),
                           (70, 62, 76, (128, 118, 112)), (73, 68, 76, (146, 112, 86))]:
        d.line([(x, y0), (x, y1)], fill=c)
    for (x, y) in [(66, 72), (75, 71), (71, 58), (60, 74)]:
        d.point((x, y), fill=(160, 110, 76))
    # flanged joints with bolts along the run
    for jx in (176, 330, 470):
        d.rectangle([jx, PIPE[0], jx + 7, PIPE[1]], fill=METAL_DK)
        d.rectangle([jx + 1, PIPE[0] + 1, jx + 6, PIPE[1] - 1], fill=METAL)
        d.line([(jx + 1, PIPE[0] + 1), (jx + 1, PIPE[1] - 1)], fill=METAL_HI)
        d.line([(jx + 6, PIPE[0] + 1), (jx + 6, PIPE[1] - 1)], fill=METAL_EDGE)
        d.line([(jx, PIPE[0]), (jx + 7, PIPE[0])], fill=METAL_EDGE)
        d.line([(jx, PIPE[1]), (jx + 7, PIPE[1])], fill=METAL_EDGE)
        d.line([(jx, PIPE[0]), (jx, PIPE[1])], fill=METAL_EDGE)
        d.line([(jx + 7, PIPE[0]), (jx + 7, PIPE[1])], fill=METAL_EDGE)
        for by in (PIPE[0] + 3, PIPE[1] - 4):
            d.point((jx + 3, by), fill=METAL_HI)
            d.point((jx + 4, by + 1), fill=METAL_EDGE)
    # hangers from the top edge of the screen
    for hx in (110, 262, 410):
        d.rectangle([hx, 0, hx + 3, 49], fill=METAL_DK)
        d.line([(hx + 1, 0), (hx + 1, 48)], fill=METAL)
        d.rectangle([hx - 3, 46, hx + 6, 49], fill=METAL_EDGE)
        d.line([(hx - 2, 47), (hx + 5, 47)], fill=METAL)


def _and(a, b):
    from art_lib import inter
    return inter(a, b)


def _valve(img, shut=False):
    d = ImageDraw.Draw(img)
    x0, x1, y0, y1 = VALVE
    d.rectangle([x0, y0, x1, y1], fill=METAL_EDGE)
    d.rectangle([x0 + 1, y0 + 1, x1 - 1, y1 - 1], fill=(118, 128, 150))
    d.line([(x0 + 1, y0 + 1), (x1 - 1, y0 + 1)], fill=(178, 188, 208))
    d.line([(x0 + 1, y0 + 1), (x0 + 1, y1 - 1)], fill=(178, 188, 208))
    d.line([(x0 + 2, y1 - 1), (x1 - 1, y1 - 1)], fill=(84, 92, 110))
    # inner panel
    d.rectangle([x0 + 6, y0 + 6, x1 - 6, y1 - 6], fill=(104, 114, 136))
    d.line([(x0 + 6, y0 + 6), (x1 - 6, y0 + 6)], fill=(84, 92, 110))
    d.line([(x0 + 6, y0 + 6), (x0 + 6, y1 - 6)], fill=(84, 92, 110))
    d.line([(x0 + 7, y1 - 6), (x1 - 6, y1 - 6)], fill=(150, 160, 182))
    d.line([(x1 - 6, y0 + 7), (x1 - 6, y1 - 6)], fill=(150, 160, 182))
    # rivets
    for (rx, ry) in [(x0 + 3, y0 + 3), (x1 - 4, y0 + 3), (x0 + 3, y1 - 4), (x1 - 4, y1 - 4)]:
        d.point((rx, ry), fill=(214, 220, 232))
        d.point((rx + 1, ry + 1), fill=(70, 76, 92))
    # indicator lamp
    lamp = (220, 60, 50) if shut else (70, 210, 90)
    d.ellipse([x0 + 11, y0 + 11, x0 + 19, y0 + 19], fill=(70, 76, 92))
    d.ellipse([x0 + 12, y0 + 12, x0 + 18, y0 + 18], fill=lamp)
    d.point((x0 + 14, y0 + 14), fill=lighten(lamp, 0.6))
    # lever on a round boss: along the pipe = open, across it = shut
    cx, cy = 604, 62
    if shut:
        d.rectangle([cx - 3, cy - 22, cx + 3, cy], fill=(70, 40, 40))
        d.rectangle([cx - 2, cy - 21, cx + 2, cy], fill=(210, 60, 50))
        d.line([(cx - 2, cy - 21), (cx - 2, cy)], fill=(240, 130, 110))
        d.rectangle([cx - 4, cy - 25, cx + 4, cy - 19], fill=(70, 40, 40))
        d.rectangle([cx - 3, cy - 24, cx + 3, cy - 20], fill=(230, 80, 60))
    else:
        d.rectangle([cx - 26, cy - 3, cx, cy + 3], fill=(70, 40, 40))
        d.rectangle([cx - 25, cy - 2, cx, cy + 2], fill=(210, 60, 50))
        d.line([(cx - 25, cy - 2), (cx, cy - 2)], fill=(240, 130, 110))
        d.rectangle([cx - 29, cy - 4, cx - 22, cy + 4], fill=(70, 40, 40))
        d.rectangle([cx - 28, cy - 3, cx - 23, cy + 3], fill=(230, 80, 60))
    d.ellipse([cx - 7, cy - 7, cx + 7, cy + 7], fill=(70, 76, 92))
    d.ellipse([cx - 6, cy - 6, cx + 6, cy + 6], fill=(176, 184, 200))
    d.ellipse([cx - 3, cy - 3, cx + 3, cy + 3], fill=(120, 128, 146))
    d.point((cx - 3, cy - 4), fill=(230, 236, 246))
    # label plate
    d.rectangle([x1 - 22, y1 - 16, x1 - 9, y1 - 10], fill=(200, 190, 120))
    d.line([(x1 - 20, y1 - 13), (x1 - 11, y1 - 13)], fill=(120, 100, 60))


FLOAT_X = 598           # centre of the float rod


def _float(img, risen=False):
    """The float: a rod from the valve box with a red-and-white ball on it."""
    d = ImageDraw.Draw(img)
    top = VALVE[3] + 1
    if risen:
        by0, by1 = 137, 154          # resting on the water at y 155
    else:
        by0, by1 = 258, 275          # hanging near the bottom of the empty tank
    # guide where the rod passes the tank's top rail
    d.rectangle([FLOAT_X - 4, TANK[2] - 2, FLOAT_X + 4, TANK[2]], fill=METAL_EDGE)
    d.line([(FLOAT_X - 3, TANK[2] - 1), (FLOAT_X + 3, TANK[2] - 1)], fill=METAL)
    # rod
    d.rectangle([FLOAT_X - 1, top, FLOAT_X + 1, by0 + 2], fill=(84, 90, 104))
    d.line([(FLOAT_X - 1, top), (FLOAT_X - 1, by0 + 2)], fill=(184, 190, 204))
    # ball: a copper float
    cx = FLOAT_X
    r = (by1 - by0) // 2
    m = new_mask(W, H)
    mask_draw(m).ellipse([cx - r, by0, cx + r, by1], fill=255)
    ring = minus(union(m, shift(m, 1, 0), shift(m, -1, 0)), m)
    fill(img, ring, (110, 56, 24))
    shade(img, m, (226, 128, 50), (250, 180, 110), (170, 84, 34), dark_w=2)
    d.ellipse([cx - r + 3, by0 + 3, cx - r + 6, by0 + 5], fill=(255, 226, 190))
    d.line([(cx - r + 1, (by0 + by1) // 2), (cx + r - 1, (by0 + by1) // 2)], fill=(176, 92, 40))


def scene(full=False):
    """The whole background; with full=True the state of the full tank."""
    img = Image.new("RGB", (W, H), (0, 0, 0))
    _sky(img)
    _wood(img)
    _hills(img)
    _cloud(img, 250, 128, 1.0)
    _cloud(img, 440, 112, 0.7)
    _cloud(img, 505, 188, 0.55)
    _cloud(img, 70, 206, 0.6)
    _ground(img)
    _pit(img)
    _ledge(img)
    _tank(img)
    _pipe(img)
    _valve(img, shut=full)
    # the ground's top edge continues under the ledge and the tank's stand
    ImageDraw.Draw(img).line([(PIT_WALL[1] + 1, GROUND_Y), (W - 1, GROUND_Y)], fill=GROUND_EDGE)
    if full:
        d = ImageDraw.Draw(img)
        d.rectangle([566, 155, 632, H - 1], fill=WATER)
    _float(img, risen=full)
    return img


def pic_haikei():
    return scene(full=False)


def pic_flote():
    """90x180 at (550, 33): the upper tank with the float risen and the valve shut."""
    img = scene(full=True).crop((550, 33, 640, 213))
    d = ImageDraw.Draw(img)
    d.rectangle([16, 122, 82, 179], fill=WATER)
    return img
