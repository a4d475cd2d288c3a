// The 18 embedded pictures: sizes, depths, black keyed backgrounds, no
// near-black figure pixels, the landmarks the game's fixed coordinates
// rely on, and a background under which every text of the game reads.
// The art is drawn by tools/make_art.py.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "art/embedded_art.h"
#include "game/game.h"
#include "platform/bmp.h"
#include "platform/directdraw.h"
#include "platform/headless/headless_system.h"

namespace {

struct PictureFacts {
  const char* name;
  int width, height, bitsPerPixel;
  bool keyed;  // black is its transparent colour
};

constexpr PictureFacts kPictures[] = {
    {"PicHaikei", 640, 480, 24, false}, {"PicChara", 75, 100, 24, true},
    {"PicSuiteki", 30, 30, 24, true},   {"PicGO", 420, 80, 24, true},
    {"PicDog1", 50, 70, 24, true},      {"PicDog2", 70, 50, 24, true},
    {"PicBird", 40, 40, 24, true},      {"PicFlote", 90, 180, 24, false},
    {"PicClear", 530, 77, 24, true},    {"PicNezumi", 50, 45, 24, true},
    {"PicBakuhatu", 50, 42, 24, true},  {"PicKobore", 100, 78, 8, true},
    {"PicMusi", 50, 15, 24, true},      {"PicFun", 20, 20, 24, true},
    {"PicTitle", 450, 89, 24, true},    {"PicRogo", 347, 47, 24, false},
    {"PicGC", 570, 83, 24, true},       {"PicNR", 280, 102, 24, true},
};

struct Rgb {
  int r, g, b;
};

class Pic {
 public:
  explicit Pic(const char* name) : name_(name) {
    const art::EmbeddedFile* f = art::FindEmbedded(name);
    if (f == nullptr) return;
    pic_ = platform::DecodeBmp(std::span<const std::uint8_t>(f->data, f->size));
  }
  bool ok() const { return pic_.has_value(); }
  int width() const { return pic_->width; }
  int height() const { return pic_->height; }
  std::uint32_t raw(int x, int y) const {
    return pic_->rgb[static_cast<std::size_t>(y) * pic_->width + x];
  }
  Rgb at(int x, int y) const {
    const std::uint32_t v = raw(x, y);
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
  }
  const platform::Picture& picture() const { return *pic_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::optional<platform::Picture> pic_;
};

std::string Where(const Pic& p, int x, int y) {
  const Rgb c = p.at(x, y);
  return p.name() + " (" + std::to_string(x) + ", " + std::to_string(y) + ") = rgb(" +
         std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Colour classes for the landmarks.
bool IsGrey(Rgb c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 30;
}
bool IsLightGrey(Rgb c) {
  return IsGrey(c) && std::min({c.r, c.g, c.b}) >= 165;
}
bool IsMidGrey(Rgb c) {  // the pit's wall, the tank's frame, the pipe, the valve box
  return IsGrey(c) && std::max({c.r, c.g, c.b}) <= 165 && std::min({c.r, c.g, c.b}) >= 50;
}
bool IsBrown(Rgb c) {
  return c.r > c.g && c.g > c.b && c.r - c.b >= 40 && c.r >= 70;
}
bool IsSky(Rgb c) {
  return c.b > c.r + 20 || c.g > c.r + 20;
}  // blue sky or green horizon
bool IsYellow(Rgb c) {
  return c.r >= 200 && c.g >= 160 && c.b <= 120;
}
bool IsDarkRed(Rgb c) {
  return c.r >= 80 && c.r <= 200 && c.r > c.g + 50 && c.r > c.b + 50;
}
bool IsMagenta(Rgb c) {
  return c.r >= 150 && c.b >= 120 && c.g + 60 <= std::min(c.r, c.b);
}

TEST(ArtTest, EveryPictureIsEmbeddedAndDecodes) {
  for (const PictureFacts& s : kPictures) {
    ASSERT_NE(art::FindEmbedded(s.name), nullptr) << s.name;
    EXPECT_TRUE(Pic(s.name).ok()) << s.name;
  }
  EXPECT_GE(art::EmbeddedFiles().size(), std::size(kPictures));
}

TEST(ArtTest, SizesAndDepths) {
  for (const PictureFacts& s : kPictures) {
    const Pic p(s.name);
    ASSERT_TRUE(p.ok()) << s.name;
    EXPECT_EQ(p.width(), s.width) << s.name;
    EXPECT_EQ(p.height(), s.height) << s.name;
    EXPECT_EQ(p.picture().bitsPerPixel, s.bitsPerPixel) << s.name;
    EXPECT_EQ(p.picture().rgb.size(), static_cast<std::size_t>(s.width) * s.height) << s.name;
  }
}

TEST(ArtTest, FilesAreUncompressedBottomUpBitmapsWithAnInfoHeader) {
  for (const PictureFacts& s : kPictures) {
    const art::EmbeddedFile* f = art::FindEmbedded(s.name);
    ASSERT_NE(f, nullptr) << s.name;
    ASSERT_GE(f->size, 54u) << s.name;
    auto u16 = [&](std::size_t o) { return f->data[o] | (f->data[o + 1] << 8); };
    auto i32 = [&](std::size_t o) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(f->data[o]) |
                                       (static_cast<std::uint32_t>(f->data[o + 1]) << 8) |
                                       (static_cast<std::uint32_t>(f->data[o + 2]) << 16) |
                                       (static_cast<std::uint32_t>(f->data[o + 3]) << 24));
    };
    EXPECT_EQ(f->data[0], 'B') << s.name;
    EXPECT_EQ(f->data[1], 'M') << s.name;
    EXPECT_EQ(i32(14), 40) << s.name << ": BITMAPINFOHEADER";
    EXPECT_EQ(i32(18), s.width) << s.name;
    EXPECT_EQ(i32(22), s.height) << s.name << ": positive height, bottom-up rows";
    EXPECT_EQ(u16(28), s.bitsPerPixel) << s.name;
    EXPECT_EQ(i32(30), 0) << s.name << ": BI_RGB";
    if (s.bitsPerPixel == 8) {
      const std::int32_t used = i32(46);
      EXPECT_GE(used, 0);
      EXPECT_LE(used, 256);
    }
  }
}

// Keyed pictures: a pure black ground all round, and no figure pixel so dark
// that it would become 0 in RGB565 (and so transparent).  The artwork keeps a
// margin: every channel of a figure pixel is at least 40.
TEST(ArtTest, KeyedPicturesHaveABlackBorderAndNoNearBlackPixels) {
  for (const PictureFacts& s : kPictures) {
    if (!s.keyed) continue;
    const Pic p(s.name);
    ASSERT_TRUE(p.ok()) << s.name;
    for (int x = 0; x < p.width(); ++x) {
      EXPECT_EQ(p.raw(x, 0), 0u) << Where(p, x, 0);
      EXPECT_EQ(p.raw(x, p.height() - 1), 0u) << Where(p, x, p.height() - 1);
    }
    for (int y = 0; y < p.height(); ++y) {
      EXPECT_EQ(p.raw(0, y), 0u) << Where(p, 0, y);
      EXPECT_EQ(p.raw(p.width() - 1, y), 0u) << Where(p, p.width() - 1, y);
    }
    int figure = 0, bad565 = 0, belowMargin = 0;
    for (int y = 0; y < p.height(); ++y) {
      for (int x = 0; x < p.width(); ++x) {
        if (p.raw(x, y) == 0) continue;
        ++figure;
        const Rgb c = p.at(x, y);
        if (c.r < 8 && c.g < 4 && c.b < 8) {
          if (bad565++ == 0) ADD_FAILURE() << "turns into the colour key: " << Where(p, x, y);
        }
        if (std::min({c.r, c.g, c.b}) < 40) {
          if (belowMargin++ == 0) ADD_FAILURE() << "darker than (40, 40, 40): " << Where(p, x, y);
        }
      }
    }
    EXPECT_GT(figure, p.width() * p.height() / 20) << s.name << " is (almost) empty";
    EXPECT_EQ(bad565, 0) << s.name;
    EXPECT_EQ(belowMargin, 0) << s.name;
  }
}

TEST(ArtTest, OpaquePicturesHaveNoBlackHoles) {
  for (const char* name : {"PicHaikei", "PicFlote", "PicRogo"}) {
    const Pic p(name);
    ASSERT_TRUE(p.ok()) << name;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) ASSERT_NE(p.raw(x, y), 0u) << Where(p, x, y);
  }
}

TEST(ArtTest, BackgroundGroundEdgeAtY312) {
  const Pic p("PicHaikei");
  ASSERT_TRUE(p.ok());
  for (int x = 119; x <= 639; ++x) EXPECT_TRUE(IsBrown(p.at(x, 312))) << Where(p, x, 312);
  // open sky (or the green horizon) just above it, left of the ledge
  for (int x = 119; x <= 454; ++x) EXPECT_TRUE(IsSky(p.at(x, 311))) << Where(p, x, 311);
  // brown ground below it, down to the bottom
  for (int y = 313; y <= 479; y += 6)
    for (int x = 119; x <= 639; x += 20) EXPECT_TRUE(IsBrown(p.at(x, y))) << Where(p, x, y);
}

TEST(ArtTest, BackgroundPit) {
  const Pic p("PicHaikei");
  ASSERT_TRUE(p.ok());
  for (int y = 312; y <= 479; ++y) {
    for (int x = 0; x <= 97; ++x) EXPECT_TRUE(IsLightGrey(p.at(x, y))) << Where(p, x, y);
    for (int x = 98; x <= 118; ++x) EXPECT_TRUE(IsMidGrey(p.at(x, y))) << Where(p, x, y);
  }
  // the pit begins at y 312: above it is sky
  for (int x = 0; x <= 118; ++x) EXPECT_TRUE(IsSky(p.at(x, 311))) << Where(p, x, 311);
}

TEST(ArtTest, BackgroundLedge) {
  const Pic p("PicHaikei");
  ASSERT_TRUE(p.ok());
  for (int x = 455; x <= 552; ++x) {
    EXPECT_TRUE(IsBrown(p.at(x, 206))) << Where(p, x, 206);
    EXPECT_TRUE(IsSky(p.at(x, 205))) << Where(p, x, 205);
    for (int y = 206; y <= 311; y += 5) EXPECT_TRUE(IsBrown(p.at(x, y))) << Where(p, x, y);
  }
  for (int y = 206; y <= 311; ++y) {
    EXPECT_TRUE(IsBrown(p.at(455, y))) << Where(p, 455, y);
    EXPECT_TRUE(IsSky(p.at(454, y))) << Where(p, 454, y);
  }
}

TEST(ArtTest, BackgroundTank) {
  const Pic p("PicHaikei");
  ASSERT_TRUE(p.ok());
  // the frame: side posts, top rail, base
  for (int y = 143; y <= 302; ++y) {
    for (int x = 553; x <= 564; ++x)
      EXPECT_TRUE(IsMidGrey(p.at(x, y)) || IsLightGrey(p.at(x, y))) << Where(p, x, y);
    for (int x = 631; x <= 639; ++x)
      EXPECT_TRUE(IsMidGrey(p.at(x, y)) || IsLightGrey(p.at(x, y))) << Where(p, x, y);
  }
  for (int y = 144; y <= 277; ++y)
    EXPECT_FALSE(IsLightGrey(p.at(564, y)) && IsLightGrey(p.at(563, y))) << Where(p, 564, y);
  for (int x = 553; x <= 639; ++x) {
    EXPECT_TRUE(IsGrey(p.at(x, 143))) << Where(p, x, 143);
    if (x < 586 || x > 608) {  // a gauge plate sits in the middle of the base
      for (int y = 278; y <= 302; ++y) EXPECT_TRUE(IsGrey(p.at(x, y))) << Where(p, x, y);
    }
    EXPECT_TRUE(IsSky(p.at(x, 142)) || std::abs(x - 598) <= 4) << Where(p, x, 142);
  }
  // the light grey inside; the float hangs down its middle (x 586..610)
  for (int y = 144; y <= 277; ++y)
    for (int x = 565; x <= 630; ++x) {
      if (x >= 586 && x <= 610) continue;
      EXPECT_TRUE(IsLightGrey(p.at(x, y))) << Where(p, x, y);
    }
  for (int x = 565; x <= 630; ++x) EXPECT_TRUE(IsLightGrey(p.at(x, 277))) << Where(p, x, 277);
  // the frame is darker than the inside on both sides of the left edge
  EXPECT_TRUE(IsMidGrey(p.at(560, 200))) << Where(p, 560, 200);
  EXPECT_TRUE(IsLightGrey(p.at(565, 200))) << Where(p, 565, 200);
}

TEST(ArtTest, BackgroundPipeAndValveBox) {
  const Pic p("PicHaikei");
  ASSERT_TRUE(p.ok());
  // the pipe runs across the top between y 45 and 85, grey in its middle
  for (int x = 90; x <= 546; ++x) {
    EXPECT_TRUE(IsGrey(p.at(x, 65))) << Where(p, x, 65);
    EXPECT_TRUE(IsSky(p.at(x, 86))) << Where(p, x, 86);
  }
  // its open left end: pipe just above x 52..82, free air below it where the drops appear
  for (int x = 52; x <= 82; ++x) {
    EXPECT_FALSE(IsSky(p.at(x, 85))) << Where(p, x, 85);
    for (int y = 86; y <= 119; ++y) EXPECT_TRUE(IsSky(p.at(x, y))) << Where(p, x, y);
  }
  // nothing of the pipe left of x 46
  for (int y = 30; y <= 100; ++y)
    for (int x = 0; x <= 45; ++x) EXPECT_TRUE(IsSky(p.at(x, y))) << Where(p, x, y);
  // the valve box at x 547..639, y 35..89, against sky above, left and below
  for (int x = 547; x <= 639; ++x) {
    EXPECT_TRUE(IsGrey(p.at(x, 35))) << Where(p, x, 35);
    EXPECT_TRUE(IsGrey(p.at(x, 89))) << Where(p, x, 89);
    EXPECT_TRUE(IsSky(p.at(x, 34))) << Where(p, x, 34);
  }
  for (int y = 35; y <= 89; ++y) {
    EXPECT_TRUE(IsGrey(p.at(547, y))) << Where(p, 547, y);
    EXPECT_TRUE(IsGrey(p.at(639, y))) << Where(p, 639, y);
  }
  for (int y = 35; y <= 44; ++y) EXPECT_TRUE(IsSky(p.at(546, y))) << Where(p, 546, y);
  EXPECT_TRUE(IsSky(p.at(560, 90))) << Where(p, 560, 90);
}

TEST(ArtTest, ManStandsOnRow96AndHoldsTheYellowBucket) {
  const Pic p("PicChara");
  ASSERT_TRUE(p.ok());
  int feet = 0;
  for (int x = 0; x < 75; ++x) feet += p.raw(x, 96) != 0;
  EXPECT_GE(feet, 10) << "the man's feet are in row 96";
  for (int y = 97; y <= 99; ++y)
    for (int x = 0; x < 75; ++x) EXPECT_EQ(p.raw(x, y), 0u) << Where(p, x, y);
  for (int y = 47; y <= 74; ++y)
    for (int x = 57; x <= 69; ++x) EXPECT_TRUE(IsYellow(p.at(x, y))) << Where(p, x, y);
  // facing right: the bucket is his right-hand side; the left strip where the
  // mirrored bucket lies (x 5..17) holds no yellow
  for (int y = 47; y <= 74; ++y)
    for (int x = 5; x <= 17; ++x) EXPECT_FALSE(IsYellow(p.at(x, y))) << Where(p, x, y);
}

TEST(ArtTest, FloatPictureHoldsTheFullTanksWater) {
  const Pic p("PicFlote");
  ASSERT_TRUE(p.ok());
  for (int y = 122; y <= 179; ++y)
    for (int x = 16; x <= 82; ++x) EXPECT_EQ(p.raw(x, y), 0x80FFFFu) << Where(p, x, y);
  // no water above row 122
  for (int x = 16; x <= 82; ++x) EXPECT_NE(p.raw(x, 121), 0x80FFFFu) << Where(p, x, 121);
}

TEST(ArtTest, FloatPictureMatchesTheBackgroundAtItsEdges) {
  const Pic f("PicFlote");
  const Pic b("PicHaikei");
  ASSERT_TRUE(f.ok());
  ASSERT_TRUE(b.ok());
  // drawn opaque at (550, 33): where nothing changes it must not show a seam
  for (int y = 0; y < 180; ++y) {
    EXPECT_EQ(f.raw(0, y), b.raw(550, 33 + y)) << Where(f, 0, y);
    EXPECT_EQ(f.raw(89, y), b.raw(639, 33 + y)) << Where(f, 89, y);
  }
  for (int x = 0; x < 90; ++x) EXPECT_EQ(f.raw(x, 0), b.raw(550 + x, 33)) << Where(f, x, 0);
}

TEST(ArtTest, BannerFillsItsDarkRedGround) {
  const Pic p("PicRogo");
  ASSERT_TRUE(p.ok());
  for (int x = 0; x < p.width(); ++x) {
    EXPECT_TRUE(IsDarkRed(p.at(x, 0))) << Where(p, x, 0);
    EXPECT_TRUE(IsDarkRed(p.at(x, p.height() - 1))) << Where(p, x, p.height() - 1);
  }
  for (int y = 0; y < p.height(); ++y) {
    EXPECT_TRUE(IsDarkRed(p.at(0, y))) << Where(p, 0, y);
    EXPECT_TRUE(IsDarkRed(p.at(p.width() - 1, y))) << Where(p, p.width() - 1, y);
  }
}

TEST(ArtTest, TitleIsMagentaLettering) {
  const Pic p("PicTitle");
  ASSERT_TRUE(p.ok());
  int magenta = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) magenta += IsMagenta(p.at(x, y));
  EXPECT_GT(magenta, p.width() * p.height() / 8);
}

TEST(ArtTest, BirdLooksLeftWithItsYellowBeak) {
  const Pic p("PicBird");
  ASSERT_TRUE(p.ok());
  int left = 0, right = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (IsYellow(p.at(x, y)) && y < 30) (x < 20 ? left : right) += 1;
  EXPECT_GE(left, 3);
  EXPECT_EQ(right, 0);
}

TEST(ArtTest, SpilledWaterIsEightBitWithAPalette) {
  const art::EmbeddedFile* f = art::FindEmbedded("PicKobore");
  ASSERT_NE(f, nullptr);
  const Pic p("PicKobore");
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.picture().bitsPerPixel, 8);
  int blue = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      const Rgb c = p.at(x, y);
      if (p.raw(x, y) != 0) blue += c.b > c.r && c.b >= c.g;
    }
  EXPECT_GT(blue, 300);
}

// Relative luminance of a screen pixel, its 5-6-5 channels widened to 8 bits.
double Luminance(std::uint16_t p) {
  auto linear = [](int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  return 0.2126 * linear(r << 3 | r >> 2) + 0.7152 * linear(g << 2 | g >> 4) +
         0.0722 * linear(b << 3 | b >> 2);
}

double Contrast(std::uint16_t a, std::uint16_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every text the game writes straight onto the background, where and how it writes it.
struct ScreenText {
  const char* what;
  int x, y, points;
  std::int32_t bgr;
  std::string text;
};

std::vector<ScreenText> GameTexts() {
  const std::string yesNo = "はい・・・Ｙキー　いいえ・・・Ｎキー";
  return {
      {"total time", 120, 320, 18, 0xFFFFFF, game::Game::TimeText(123450)},
      {"best time", 120, 350, 18, 0xFFC0FF, game::Game::TimeText(game::kNoBestTime)},
      {"best time caption", 120, 380, 10, 0xFFC0FF, "（ベストタイム）"},
      {"stage label", 120, 450, 22, 0xFFFF, "STAGE 3"},
      {"pause", 180, 180, 32, 0xFF, "一時停止中"},
      {"quit question", 70, 150, 14, 0x80FFFF,
       "ゲームを保存しますか？以前のデータに上書きされます。"},
      {"quit answers", 120, 180, 14, 0x80FFFF, yesNo},
      {"title prompt", 220, 350, 20, 0xFFFF, "SHIFTキーを押してください。"},
      {"continue question", 190, 320, 20, 0xFFFF, "前回の続きからゲームを始めますか？"},
      {"continue answers", 220, 350, 20, 0xFFFF, yesNo},
      {"game over prompt", 85, 230, 20, 0xFFFFFF, "SHIFTキーを押すとゲームを再開します。"},
      {"stage clear prompt", 220, 350, 20, 0xFFFFFF, "SHIFTキーを押してください。"},
      {"ending prompt", 100, 400, 20, 0xFF00, "SHIFTキーを押すと最初から始まります。"},
  };
}

// Each text written alone on the background with the game's face and text drawing. Its
// glyph pixels, those its strokes cover fully, against the same pixels without it: the
// tenth percentile must reach 3:1, so that a pebble or a hill's edge under a few strokes
// does not decide it. The soft rim of the strokes is left out: a blend fades to 1:1 at its
// faint end whatever lies under it.
TEST(ArtTest, EveryTextStandsOutFromTheBackgroundUnderIt) {
  const Pic haikei("PicHaikei");
  ASSERT_TRUE(haikei.ok());
  platform::HeadlessSystem sys;
  platform::DirectDraw7 dd{sys};
  platform::DirectDrawSurface7 back(dd, 640, 480, platform::DDSCAPS_OFFSCREENPLAIN);
  platform::DeviceContext to{&back, nullptr}, from{nullptr, &haikei.picture()};
  platform::BitBlt(&to, 0, 0, 640, 480, &from, 0, 0, platform::SRCCOPY);
  const std::vector<std::uint16_t> plain(back.Pixels(), back.Pixels() + 640 * 480);
  const auto face = platform::FontFace::LoadDefaultJapanese();

  for (const ScreenText& t : GameTexts()) {
    std::copy(plain.begin(), plain.end(), back.Pixels());
    back.SetFont(platform::StdFont{face, true, t.points});
    back.SetForeColor(t.bgr);
    back.DrawText(t.x, t.y, t.text, false);
    std::vector<double> ratios;
    face->Render(t.text, t.points, true, t.x, t.y, [&](int x, int y, std::uint8_t cover) {
      if (x < 0 || y < 0 || x >= 640 || y >= 480) return;
      const std::size_t i = std::size_t(y) * 640 + x;
      if (cover == 255) ratios.push_back(Contrast(back.Pixels()[i], plain[i]));
    });
    ASSERT_GE(ratios.size(), 10u) << t.what;
    std::sort(ratios.begin(), ratios.end());
    const double p10 = ratios[ratios.size() / 10];
    ::testing::Test::RecordProperty(t.what, std::to_string(p10));  // --gtest_output=xml lists them
    EXPECT_GE(p10, 3.0) << t.what << " at (" << t.x << ", " << t.y << ")";
  }
}

}  // namespace
