// The title, the quit question, the game-over reveal, the stage clear and the ending.
#include <filesystem>
#include <fstream>

#include "tests/test_game.h"

namespace {

namespace fs = std::filesystem;
using platform::RECT;
using platform::ToRgb565;
using testing_support::GameTest;

constexpr std::uint16_t kMarkA = 0xF81F, kMarkB = 0x001F;  // colours no artwork uses here

void Fill(screen::Surface& s, std::uint16_t colour) {
  std::fill(s->Pixels(), s->Pixels() + s->Width() * s->Height(), colour);
}

// The smallest rectangle holding every pixel of `colour`, or an empty one.
RECT BoxOf(const std::vector<std::uint16_t>& frame, std::uint16_t colour) {
  RECT r{640, 480, 0, 0};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (frame[std::size_t(y) * 640 + x] == colour) {
        r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
             std::max(r.bottom, y + 1)};
      }
  return r.right == 0 ? RECT{} : r;
}

int Count(const std::vector<std::uint16_t>& frame, RECT area, std::uint32_t bgr) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      n += frame[std::size_t(y) * 640 + x] == ToRgb565(bgr);
  return n;
}

class SceneTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Start(), -1);
    Fill(game.SurfHaikei, 0);  // a black stage, so that only what a test looks for shows
  }
  // One frame, `ms` after the last.
  void Frame(std::int32_t ms) {
    sys.Advance(ms);
    game.DrawFrame();
  }
  const std::vector<std::uint16_t>& frame() const { return sys.lastFrame; }
};

TEST_F(SceneTest, TitleShrinksInTwentyStepsMoreThan100msApart) {
  Fill(game.SurfTitle, kMarkA);
  Fill(game.SurfRogo, kMarkB);
  // The title's size is checked through the public fields TitleW and TitleH, and its drawn pixels
  // through the kMarkA box in the last frame.
  Frame(100);  // not yet more than 100 ms: the full size, which does not fit the screen
  EXPECT_EQ(game.TitleW, 640);
  EXPECT_EQ(BoxOf(frame(), kMarkA), RECT{});
  Frame(1);
  EXPECT_EQ(game.TitleH, 280);
  EXPECT_EQ(BoxOf(frame(), kMarkA), (RECT{5, 0, 635, 280}));
  EXPECT_EQ(game.Cleared, 0);
  // Each frame is 101 ms after the last, so every one of steps 2 to 19 counts as a new step. The
  // width shrinks by 10 a step (640 - 10 × 19 = 450) and the height from 280 by 10 a step (280 -
  // 10 × 18 = 100). Both are centred on (320, 140).
  for (int k = 2; k <= 19; ++k) Frame(101);
  EXPECT_EQ(BoxOf(frame(), kMarkA), (RECT{95, 90, 545, 190}));
  EXPECT_EQ(BoxOf(frame(), kMarkB), RECT{});  // no banner while shrinking
  EXPECT_EQ(game.Cleared, 0);

  Frame(101);  // the 20th step: final size, texts and banner in the same frame
  EXPECT_EQ(BoxOf(frame(), kMarkA), (RECT{100, 95, 540, 185}));
  // The banner is the kMarkB surface, 347 by 47, with its top-left corner at (250, 400).
  EXPECT_EQ(BoxOf(frame(), kMarkB), (RECT{250, 400, 597, 447}));
  EXPECT_EQ(game.Cleared, -1);
  Frame(101);  // later steps are clamped back
  EXPECT_EQ(game.TitleW, 440);
  EXPECT_EQ(game.TitleH, 90);
  // After the clamped step, StageStart holds the tick of this latest frame.
  EXPECT_EQ(game.StageStart, sys.tick);
}

TEST_F(SceneTest, FinishedTitleAsksToContinueOnlyWhileTheRecordExists) {
  const fs::path record = folder.data() / "record.dat";
  // The same 20 steps of 101 ms as in the shrinking test bring the title to its final state.
  for (int k = 1; k <= 20; ++k) Frame(101);
  ASSERT_EQ(game.Cleared, -1);
  struct Case {
    bool file;
    std::int32_t recStage;
    bool question;
  } cases[] = {{true, 2, true}, {false, 2, false}, {true, 0, false},
               {true, 1, true}, {true, -1, true},  {false, 0, false}};
  // The question text sits in rows 320 to 348 and the prompt text in rows 350 to 379. Both areas
  // run to the screen's right edge.
  const RECT questionRows{190, 320, 640, 349}, promptRows{220, 350, 640, 380};
  for (const Case& c : cases) {
    if (c.file)
      std::ofstream(record) << std::string(20, '\0');
    else
      fs::remove(record);
    game.RecStage() = c.recStage;
    Frame(20);
    // On failure the case's file flag and stage are printed.
    EXPECT_EQ(Count(frame(), questionRows, 0xFFFF) > 0, c.question) << c.file << c.recStage;
    // The prompt is drawn in every case, with or without the record.
    EXPECT_GT(Count(frame(), promptRows, 0xFFFF), 0);
  }
}

// A fresh program for each row of a table whose rows may end it.
struct Program {
  // Each row gets its own folder, system and game. A frame that ends the program cannot leave
  // state behind for the next row.
  testing_support::TestFolder folder;
  platform::HeadlessSystem sys;
  game::Game game{sys};
  Program() {
    sys.programFolder = folder.path().string();
    game.StartUp();
    Fill(game.SurfHaikei, 0);
  }
  // Returns the status carried by game::ProgramEnd, or -1 when the frame ran to its end without
  // one.
  int Frame() {
    sys.Advance(20);
    try {
      game.DrawFrame();
    } catch (const game::ProgramEnd& end) {
      return end.status;
    }
    return -1;
  }
};

TEST(QuitQuestionTest, AskedOnlyWhereThereIsSomethingToSave) {
  struct Case {
    const char* scene;
    std::int16_t stage, cleared, lost;
    bool question;
  } cases[] = {
      {"title", 0, 0, 0, false},           {"title, finished", 0, -1, 0, false},
      {"stage 1", 1, 0, 0, false},         {"stage 1 lost", 1, 0, -1, false},
      {"stage 1 cleared", 1, -1, 0, true}, {"stage 2", 2, 0, 0, true},
      {"stage 2 lost", 2, 0, -1, true},    {"stage 2 cleared", 2, -1, 0, true},
      {"stage 3", 3, 0, 0, true},          {"stage 3 lost", 3, 0, -1, true},
      {"ending", 3, -1, 0, false},
  };
  // The question is expected from stage 2 on, and in stage 1 only once it is cleared. The
  // exception is the ending, stage 3 cleared, which ends at once like the title.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Program p;
    p.game.Stage = c.stage;
    p.game.Cleared = c.cleared;
    p.game.CharaLost = c.lost;
    // 162, 262 is where the dog comes to rest after its leap in the ending.
    p.game.Dog2 = {162, 262, 0, 0, 0, 0};
    // QuitAsked = -1 makes this frame act on a quit that has already been requested.
    p.game.QuitAsked = -1;
    // Both counts are taken before the frame, so only this frame's music calls and flips are
    // compared below.
    const std::size_t musicCalls = p.sys.midi.log.size();
    const long frames = p.sys.frameCount;
    const int status = p.Frame();
    if (c.question) {
      EXPECT_EQ(status, -1);
      // Both question lines are drawn in the colour 0x80FFFF, in rows 150 to 167 and 180 to 197.
      EXPECT_GT(Count(p.sys.lastFrame, {70, 150, 640, 168}, 0x80FFFF), 0);
      EXPECT_GT(Count(p.sys.lastFrame, {120, 180, 640, 198}, 0x80FFFF), 0);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(p.sys.frameCount, frames);  // ends before the flip
      EXPECT_FALSE(p.sys.modeSet);
      EXPECT_EQ(p.sys.cursorCount, 0);
      // Ending without the question stops and closes the music and calls the player for nothing
      // else.
      EXPECT_EQ(std::vector<std::string>(p.sys.midi.log.begin() + musicCalls, p.sys.midi.log.end()),
                (std::vector<std::string>{"stop", "close"}));
    }
  }
}

TEST(QuitQuestionTest, YesSavesAndNoDoesNot) {
  for (const bool yes : {true, false}) {
    Program p;
    const fs::path record = p.folder.data() / "record.dat";
    // Exactly 20 known bytes, so a file left untouched can be recognised byte for byte.
    std::ofstream(record) << "OLD RECORD OF 20 BYT";
    p.game.Stage = 2;
    p.game.CharaLost = -1;
    p.sys.QueueKeyDown(game::kKeyEsc);
    p.sys.tick += 20;
    // One pass with Esc queued and the tick 20 ms on must leave the question pending before the
    // answer is given.
    p.game.MainLoopPass();
    ASSERT_EQ(p.game.QuitAsked, -1);
    p.sys.QueueKeyDown(yes ? game::kKeyY : game::kKeyN);
    int status = -1;
    try {
      // Up to three passes for the answer to take effect. If none throws, status stays -1 and the
      // check below fails.
      for (int i = 0; i < 3; ++i) p.game.MainLoopPass();
    } catch (const game::ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(p.sys.modeSet);
    std::ifstream in(record, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes == "OLD RECORD OF 20 BYT", !yes);
    if (yes) {
      // A saved record starts with stage 2 as a 32-bit little-endian integer.
      EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\0\0\0", 4));
    }
  }
}

TEST_F(SceneTest, GameOverRevealStartsByCause) {
  Fill(game.SurfGO, kMarkA);
  struct Case {
    const char* cause;
    void (*lose)(game::Game& g);
    std::int16_t firstWidth;
  } cases[] = {
      // The blast leaves GOTime as it was: here never written, so long past.
      {"blast",
       [](game::Game& g) {
         g.Chara.Active = 0;
         g.CharaLost = -1;
       },
       20},
      {"fall", [](game::Game& g) { g.Chara = {12, 478, 0, 3, -1, 0}; }, 0},
      {"drowning", [](game::Game& g) { g.PitLevel = 325; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    game.Stage = 1;
    game.CharaLost = game.DogDrowned = 0;
    game.Chara.Active = -1;
    // Each case resets the stage, so a loss from the previous case does not carry over.
    game.ResetStage();
    Frame(20);
    c.lose(game);
    Frame(20);
    // The case counts as lost by either flag.
    ASSERT_TRUE(game.CharaLost == -1 || game.DogDrowned == -1);
    EXPECT_EQ(game.GOWidth, c.firstWidth);
    EXPECT_EQ(game.ClockRunning, 0);
    // The lettering is drawn GOWidth wide from x 110, over rows 150 to 229.
    EXPECT_EQ(BoxOf(frame(), kMarkA),
              c.firstWidth ? (RECT{110, 150, 110 + c.firstWidth, 230}) : RECT{});
    if (c.firstWidth == 0) {
      // The reveal waits more than 150 ms: 150 ms leaves the width at 0, and one more millisecond
      // widens it by 20.
      Frame(150);
      EXPECT_EQ(game.GOWidth, 0);
      Frame(1);
      EXPECT_EQ(game.GOWidth, 20);
      EXPECT_EQ(BoxOf(frame(), kMarkA), (RECT{110, 150, 130, 230}));
    }
  }
}

TEST_F(SceneTest, GameOverMessageComesWithTheWholeLettering) {
  Fill(game.SurfGO, kMarkA);
  game.Stage = 1;
  game.Chara.Active = 0;
  game.CharaLost = -1;
  game.GOTime = sys.tick;
  const RECT messageRows{85, 230, 640, 258};
  // Twenty steps of 151 ms widen the lettering to 20 × 20 = 400, one step short of its full 420.
  for (int step = 1; step <= 20; ++step) Frame(151);
  EXPECT_EQ(game.GOWidth, 400);
  EXPECT_EQ(Count(frame(), messageRows, 0xFFFFFF), 0);
  Frame(151);
  EXPECT_EQ(game.GOWidth, 420);
  // At the full width of 420 the lettering spans x 110 to 530.
  EXPECT_EQ(BoxOf(frame(), kMarkA), (RECT{110, 150, 530, 230}));
  EXPECT_GT(Count(frame(), messageRows, 0xFFFFFF), 0);
  Frame(151);
  EXPECT_EQ(game.GOWidth, 420);
  // Once the width is full it stays at 420, and GOTime is set to the latest frame's tick.
  EXPECT_EQ(game.GOTime, sys.tick);
}

TEST_F(SceneTest, StageClearEmptiesThePitAndStopsTheSongEveryFrame) {
  Fill(game.SurfClear, kMarkA);
  game.Stage = 2;
  game.Cleared = -1;
  for (int i = 0; i < 3; ++i) {
    // PitLevel is lowered again each time to show that every frame sets it back to 480.
    game.PitLevel = 400;
    const auto stops = std::count(sys.midi.log.begin(), sys.midi.log.end(), "stop");
    Frame(20);
    EXPECT_EQ(game.PitLevel, 480.0f);
    EXPECT_EQ(game.ClockRunning, 0);
    // Exactly one more "stop" is logged per frame, not one for the whole scene.
    EXPECT_EQ(std::count(sys.midi.log.begin(), sys.midi.log.end(), "stop"), stops + 1);
    EXPECT_EQ(BoxOf(frame(), kMarkA), (RECT{50, 200, 580, 277}));
    EXPECT_GT(Count(frame(), {220, 350, 640, 380}, 0xFFFFFF), 0);
  }
}

class EndingTest : public SceneTest {
 protected:
  // The state the tank's filling leaves in stage 3, the man on the ledge at x.
  void Clear(std::int16_t x) {
    game.Stage = 3;
    game.Cleared = -1;
    game.Chara = {x, 109, 0, 0, -1, 0};
    game.Dog2 = {19, 350, 2, 0, 0, 0};
    // Starting Dog2Time at the current tick makes the leap's steps count from now.
    game.Dog2Time = sys.tick;
  }
  // One call of the scene, `ms` after the last.
  void Step(std::int32_t ms) {
    sys.Advance(ms);
    game.DrawStageClear();
  }
  int DogLandings() {
    int n = 0;
    // Counts plays whose buffer was loaded from a file ending in Dog02.wav. at() throws for a play
    // of a buffer that was never loaded.
    for (const auto& play : sys.plays) n += sys.soundFiles.at(play.buffer).ends_with("Dog02.wav");
    return n;
  }
};

TEST_F(EndingTest, DogLeapsIn72StepsAndLandsOnce) {
  Clear(475);
  // A call only 50 ms after the start is not yet a step, so the dog has not moved.
  Step(50);
  EXPECT_EQ(game.Dog2.X, 19);
  EXPECT_EQ(game.Dog2.Y, 350);
  struct Row {
    int step;
    std::int16_t x, y;
  } rows[] = {{1, 21, 249}, {2, 23, 245}, {35, 89, 180}, {71, 161, 257}, {72, 162, 262}};
  int step = 0;
  for (const Row& r : rows) {
    while (step < r.step) {
      Step(51);
      ++step;
    }
    EXPECT_EQ(game.Dog2.X, r.x) << step;
    EXPECT_EQ(game.Dog2.Y, r.y) << step;
    EXPECT_EQ(DogLandings(), step == 72 ? 1 : 0) << step;
  }
  ASSERT_EQ(sys.plays.size(), 1u);
  // The landing sound is the only play, and it is panned to -1570.
  EXPECT_EQ(sys.plays[0].pan, -1570);
  EXPECT_EQ(game.Dog2.VX, 0);
  // Once landed, further steps neither move the dog nor play the sound again.
  for (int i = 0; i < 5; ++i) Step(51);
  EXPECT_EQ(game.Dog2.X, 162);
  EXPECT_EQ(game.Dog2.Y, 262);
  EXPECT_EQ(DogLandings(), 1);
}

TEST_F(EndingTest, ManLandsOnTheFloorBeforeTheDog) {
  struct Case {
    std::int16_t x;
    int landingStep;
    std::int16_t xBeforeLanding;
  } cases[] = {{475, 62, 289}, {476, 63, 287}, {477, 63, 288},
               {478, 63, 289}, {479, 64, 287}, {480, 64, 288}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Clear(c.x);
    Step(51);
    // The first step moves the man 3 to the left of where he started.
    EXPECT_EQ(game.Chara.X, c.x - 3);
    int landed = 0;
    std::int16_t lastX = game.Chara.X;
    for (int step = 2; step <= 72; ++step) {
      Step(51);
      if (!landed && game.Chara.X == 255 && game.Chara.Y == 215) {
        landed = step;
        // lastX - 3 is where one more 3-pixel step would have taken him, given here for each
        // starting x.
        EXPECT_EQ(lastX - 3, c.xBeforeLanding);
      }
      lastX = game.Chara.X;
    }
    EXPECT_EQ(landed, c.landingStep);
    EXPECT_EQ(game.Chara.X, 255);
    EXPECT_EQ(game.Chara.Y, 215);
    EXPECT_EQ(game.Chara.VX, 0);
  }
}

TEST_F(EndingTest, NewRecordBlinksTheTimeOnlyWhenStrictlyBetter) {
  Fill(game.SurfGC, kMarkA);
  Fill(game.SurfNR, kMarkB);
  for (const std::int32_t total : {199999, 200000}) {
    SCOPED_TRACE(total);
    // A record needs a total strictly below BestTime. The equal total of 200000 is not one.
    const bool record = total < 200000;
    Clear(475);
    game.Blink = 0;
    game.TotalTime = total;
    game.BestTime = 200000;
    for (int i = 0; i < 70; ++i) Step(51);
    auto green = [&] {
      int n = 0;
      for (int y = 400; y < 430; ++y)
        for (int x = 100; x < 640; ++x) n += game.BackBuffer->Pixel(x, y) == ToRgb565(0xFF00);
      return n;
    };
    // The back buffer is blanked before each checked step, so only that step's drawing is seen.
    Fill(game.BackBuffer, 0);
    Step(51);  // the 71st step: still in the air
    // (50, 130) lies inside the SurfGC lettering and (180, 20) inside the SurfNR banner.
    EXPECT_NE(game.BackBuffer->Pixel(50, 130), kMarkA);
    EXPECT_EQ(green(), 0);
    Fill(game.BackBuffer, 0);
    Step(51);  // the landing: the lettering and the prompt from this frame on
    EXPECT_EQ(game.BackBuffer->Pixel(50, 130), kMarkA);
    EXPECT_EQ(game.BackBuffer->Pixel(180, 20) == kMarkB, record);
    EXPECT_GT(green(), 0);
    // The blink toggles only after more than 100 ms: at 100 ms it is still 0, at 101 ms a record
    // turns it to -1, and 101 ms later it is back to 0.
    Step(100);
    EXPECT_EQ(game.Blink, 0);
    Step(1);
    EXPECT_EQ(game.Blink, record ? -1 : 0);
    Step(101);
    EXPECT_EQ(game.Blink, 0);
  }
}

}  // namespace
