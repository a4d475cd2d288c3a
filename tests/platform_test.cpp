// The software surfaces' copy kinds, boxes and text, the picture decoder, the command
// device and the wrap-safe tick arithmetic.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/bmp.h"
#include "platform/directdraw.h"
#include "platform/headless/headless_system.h"
#include "platform/mci.h"

namespace platform {
namespace {

// Fixture with a 640x480 back buffer in an exclusive 16-bit mode and a 40x40 sprite whose pixels
// equal their column plus one, so any destination pixel tells which source column landed there.
class SurfaceTest : public ::testing::Test {
 protected:
  SurfaceTest() {
    sys.SetExclusive(true);
    sys.SetDisplayMode(640, 480, 16);
    back = std::make_shared<DirectDrawSurface7>(dd, 640, 480, DDSCAPS_BACKBUFFER);
    // A 40x40 sprite whose pixel value names its column (+1, so none is the key 0).
    sprite = std::make_shared<DirectDrawSurface7>(dd, 40, 40, DDSCAPS_OFFSCREENPLAIN);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) sprite->Pixels()[y * 40 + x] = static_cast<std::uint16_t>(x + 1);
  }
  HeadlessSystem sys;
  DirectDraw7 dd{sys};
  std::shared_ptr<DirectDrawSurface7> back, sprite;
  // Covers the whole sprite; the tests below pass it as the source rectangle.
  const RECT whole{0, 0, 40, 40};
};

// The 40-wide sprite at x 600 ends exactly at 640, while at x 601 it would reach 641 and is
// refused; y 440 and 441 do the same against 480, and negative origins are refused too.
TEST_F(SurfaceTest, FastCopyNeedsTheWholeDestinationOnTheSurface) {
  struct Case {
    int x, y;
    bool drawn;
  } cases[] = {{600, 0, true}, {601, 0, false}, {0, 440, true}, {0, 441, false},
               {-1, 0, false}, {0, -1, false},  {0, 0, true}};
  for (const Case& c : cases) {
    // Cleared before each case so pixels left by an accepted case are not counted as drawn by a
    // later refused one.
    std::fill(back->Pixels(), back->Pixels() + 640 * 480, 0);
    const auto result = back->BltFast(c.x, c.y, *sprite, whole, DDBLTFAST_WAIT);
    EXPECT_EQ(result == DD_OK, c.drawn) << c.x << "," << c.y;
    // Checks the pixels as well as the return code, so a refused copy must also write nothing.
    const bool any = std::any_of(back->Pixels(), back->Pixels() + 640 * 480,
                                 [](std::uint16_t p) { return p != 0; });
    EXPECT_EQ(any, c.drawn) << c.x << "," << c.y;
  }
}

TEST_F(SurfaceTest, EmptyOrInvertedSourceDrawsNothing) {
  // Zero width (0 to 0), inverted (left 30, right 10) and zero height (20 to 20).
  for (const RECT& r : {RECT{0, 0, 0, 40}, RECT{30, 0, 10, 40}, RECT{0, 20, 40, 20}}) {
    EXPECT_NE(back->BltFast(10, 10, *sprite, r, DDBLTFAST_WAIT), DD_OK);
    EXPECT_NE(
        back->BltFx({10, 10, 30, 30}, *sprite, r, DDBLT_DDFX, DDBLTFX{DDBLTFX_MIRRORLEFTRIGHT}),
        DD_OK);
  }
  // Both copies would have started at (10,10), so 0 there shows neither wrote.
  EXPECT_EQ(back->Pixel(10, 10), 0);
}

TEST_F(SurfaceTest, MirroredCopyReversesColumns) {
  back->BltFx({100, 50, 140, 90}, *sprite, whole, DDBLT_WAIT | DDBLT_DDFX,
              DDBLTFX{DDBLTFX_MIRRORLEFTRIGHT});
  EXPECT_EQ(back->Pixel(100, 50), 40);  // source column 39
  EXPECT_EQ(back->Pixel(139, 50), 1);   // source column 0
  // A clipped part: columns 20..39 mirrored into 20 columns.
  back->BltFx({620, 0, 640, 40}, *sprite, RECT{20, 0, 40, 40}, DDBLT_DDFX,
              DDBLTFX{DDBLTFX_MIRRORLEFTRIGHT});
  // Source columns 20..39 hold 21..40; mirrored, x 620 gets column 39 (40) and x 639 gets column
  // 20 (21).
  EXPECT_EQ(back->Pixel(620, 0), 40);
  EXPECT_EQ(back->Pixel(639, 0), 21);
}

TEST_F(SurfaceTest, ColourKeyLeavesOutZeroPixelsOnlyWhenAsked) {
  // Gives the sprite one pixel equal to the key 0 set below.
  sprite->Pixels()[0] = 0;
  // A non-zero background tells a skipped pixel apart from a copied zero.
  std::fill(back->Pixels(), back->Pixels() + 640 * 480, 0x1234);
  sprite->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{0, 0});
  back->BltFast(0, 0, *sprite, whole, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
  EXPECT_EQ(back->Pixel(0, 0), 0x1234);
  EXPECT_EQ(back->Pixel(1, 0), 2);
  // Without the SRCCOLORKEY flag the zero pixel is copied, so setting a key on the sprite alone
  // skips nothing.
  back->BltFast(0, 0, *sprite, whole, DDBLTFAST_WAIT);
  EXPECT_EQ(back->Pixel(0, 0), 0);
}

TEST_F(SurfaceTest, NearBlackBecomesTheKeyInSixteenBits) {
  // 0x03 in every channel must map to 0, the colour key, while 0x08 must not, so only near-black
  // turns transparent.
  EXPECT_EQ(RgbToRgb565(0x030303), 0);
  EXPECT_NE(RgbToRgb565(0x080808), 0);
  EXPECT_EQ(ToRgb565(0xFFFF80), RgbToRgb565(0x80FFFF));  // 0xBBGGRR against 0xRRGGBB
}

// 40x40 into 80x20 doubles the width and halves the height: x 2 reads column 1 (value 2), x 79
// reads column 39 (40).
TEST_F(SurfaceTest, StretchScalesWidthAndHeightApart) {
  back->Blt({0, 0, 80, 20}, *sprite, whole, DDBLT_WAIT);
  EXPECT_EQ(back->Pixel(0, 0), 1);
  EXPECT_EQ(back->Pixel(79, 19), 40);
  EXPECT_EQ(back->Pixel(2, 10), 2);
  EXPECT_EQ(back->Pixel(80, 0), 0);
  EXPECT_EQ(back->Pixel(0, 20), 0);
  // A stretch reaching y -5 is refused rather than clipped, unlike DrawBox below.
  EXPECT_NE(back->Blt({0, -5, 640, 285}, *sprite, whole, DDBLT_WAIT), DD_OK);
}

TEST_F(SurfaceTest, BoxLeavesOutItsRightAndBottomEdgesAndClips) {
  back->SetForeColor(0xFFFF80);
  back->SetFillColor(0xFFFF80);
  // Fills columns 57..68 and rows 100..119: the right and bottom coordinates are exclusive.
  back->DrawBox(57, 100, 69, 120);  // the bucket facing right: 12 pixels wide
  EXPECT_EQ(back->Pixel(57, 100), ToRgb565(0xFFFF80));
  EXPECT_EQ(back->Pixel(68, 119), ToRgb565(0xFFFF80));
  EXPECT_EQ(back->Pixel(69, 110), 0);
  EXPECT_EQ(back->Pixel(60, 120), 0);
  back->DrawBox(0, 470, 98, 480);  // the pit reaches the bottom row
  EXPECT_EQ(back->Pixel(97, 479), ToRgb565(0xFFFF80));
  EXPECT_EQ(back->Pixel(98, 479), 0);
  back->DrawBox(600, 470, 700, 500);  // off the surface: cut, not refused
  EXPECT_EQ(back->Pixel(639, 479), ToRgb565(0xFFFF80));
}

TEST(FontTest, JapaneseTextRendersGlyphsAtNinetySixDpi) {
  auto face = FontFace::LoadDefaultJapanese();
  // 18 points at 96 dpi is 24 pixels: a kanji advances that far.
  EXPECT_NEAR(face->Measure("一", 18, false), 24, 1);
  // The continue question fits between x 190 and the screen's edge.
  EXPECT_LE(190 + face->Measure("前回の続きからゲームを始めますか？", 20, true), 640);
  int count = 0, top = 1000;
  // The callback is called once per covered pixel, so the count shows the glyphs put down ink.
  face->Render("一時停止中", 32, true, 0, 0, [&](int, int y, std::uint8_t) {
    ++count;
    top = std::min(top, y);
  });
  EXPECT_GT(count, 200);
  EXPECT_GE(top, 0);  // placed by the top-left corner of the cell
}

TEST(BmpTest, DecodesTwentyFourBitAndPalettedRows) {
  // 2x2, 24 bits, bottom-up: bottom row blue, white; top row red, green.
  std::vector<std::uint8_t> bmp(54 + 16, 0);
  auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
  bmp[0] = 'B', bmp[1] = 'M';
  // Little-endian header fields: file size 70, pixel data at 54, info header 40, width 2, height
  // 2; then 1 plane and 24 bits.
  put32(2, 70), put32(10, 54), put32(14, 40), put32(18, 2), put32(22, 2);
  bmp[26] = 1, bmp[28] = 24;
  // Each row is 6 bytes of blue-green-red padded to 8. The bottom row comes first as (255,0,0)
  // blue and white, then the top row as red and green, so the decoded top-down order is red,
  // green, blue, white.
  const std::uint8_t rows[] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  std::memcpy(&bmp[54], rows, 16);
  auto pic = DecodeBmp(bmp);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->rgb, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
  // Sixty bytes leave only 6 of the 16 pixel bytes.
  bmp.resize(60);  // truncated pixel data
  EXPECT_FALSE(DecodeBmp(bmp));
}

TEST(MciTest, CommandsAreParsedNotExecuted) {
  HeadlessSystem sys;
  Winmm mci(sys.midi);
  char reply[16] = {};
  EXPECT_NE(mci.mciSendStringA("play song", nullptr, 0, 0), 0);  // nothing open
  EXPECT_NE(mci.mciSendStringA("status song mode", reply, 15, 0), 0);
  EXPECT_NE(mci.mciSendStringA("open \"/no/such/file.mid\" alias song", nullptr, 0, 0), 0);
  EXPECT_NE(mci.mciSendStringA("open \"/tmp\" alias song\"; rm -rf /\"", nullptr, 0, 0), 0);
  const std::string path = std::string(DR_SOURCE_DIR) + "/data/water.mid";
  EXPECT_EQ(mci.mciSendStringA("open \"" + path + "\" alias song", nullptr, 0, 0), 0);
  // A freshly opened piece reports stopped until it is played.
  EXPECT_EQ(mci.mciSendStringA("status song mode", reply, 15, 0), 0);
  EXPECT_STREQ(reply, "stopped");
  EXPECT_EQ(mci.mciSendStringA("play song", nullptr, 0, 0), 0);
  sys.Advance(5000);
  EXPECT_EQ(mci.mciSendStringA("stop song", nullptr, 0, 0), 0);
  // Time passing while stopped does not move the position.
  sys.Advance(5000);
  EXPECT_EQ(sys.midi.Position(), 5000);  // stop keeps the place
  EXPECT_EQ(mci.mciSendStringA("play song", nullptr, 0, 0), 0);
  EXPECT_EQ(mci.mciSendStringA("status song mode", reply, 15, 0), 0);
  EXPECT_STREQ(reply, "playing");
  EXPECT_EQ(mci.mciSendStringA("seek song to 0", nullptr, 0, 0), 0);
  EXPECT_EQ(sys.midi.Position(), 0);
  EXPECT_EQ(mci.mciSendStringA("close song", nullptr, 0, 0), 0);
  // After close the alias no longer names anything.
  EXPECT_NE(mci.mciSendStringA("play song", nullptr, 0, 0), 0);
}

TEST(TickTest, IntervalsHoldAcrossTheWrap) {
  const Tick last = 0x7FFFFFF0;  // 16 ms before the signed wrap
  // Adding 20 crosses INT32_MAX; MoreThan is strict, so a gap of exactly 20 is false and 21 is
  // true, while AtLeast accepts 20.
  EXPECT_FALSE(MoreThan(TickAdd(last, 20), last, 20));
  EXPECT_TRUE(MoreThan(TickAdd(last, 21), last, 20));
  EXPECT_TRUE(AtLeast(TickAdd(last, 20), last, 20));
  EXPECT_EQ(TickDiff(TickAdd(last, 35), last), 35);
  const Tick unsignedWrap = -10;  // 0xFFFFFFF6
  // -10 plus 1001 wraps past zero to 991, yet the gap still counts as 1001.
  EXPECT_TRUE(MoreThan(TickAdd(unsignedWrap, 1001), unsignedWrap, 1000));
}

}  // namespace
}  // namespace platform
