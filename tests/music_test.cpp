// The music commands: starting the music, the keep-alive, the pan rule of the effects.
#include "screen/music.h"

#include <filesystem>

#include "tests/test_game.h"

namespace {

using testing_support::GameTest;
using Log = std::vector<std::string>;

TEST(PanTest, FollowsTheXAcrossTheScreen) {
  struct Case {
    std::int16_t x;
    std::int32_t pan;
  } cases[] = {{0, -3200}, {12, -3080}, {163, -1570}, {320, 0}, {375, 550}, {640, 3200}};
  for (const Case& c : cases) EXPECT_EQ(screen::PanOf(c.x), c.pan) << c.x;
}

class MusicTest : public ::testing::Test {
 protected:
  std::string Song() { return std::string(DR_SOURCE_DIR) + "/data/water.mid"; }
  platform::HeadlessSystem sys;
  platform::Winmm winmm{sys.midi};
};

TEST_F(MusicTest, PlayMusicOpensAndPlaysOnlyWhileMusicIsWanted) {
  screen::PlayMusic(winmm, Song(), 0);
  EXPECT_TRUE(sys.midi.log.empty());
  screen::PlayMusic(winmm, Song(), -1);
  EXPECT_EQ(sys.midi.log, (Log{"open " + Song(), "play"}));
  // Again: the open piece is stopped and closed first.
  screen::PlayMusic(winmm, Song(), -1);
  EXPECT_EQ(sys.midi.log,
            (Log{"open " + Song(), "play", "stop", "close", "open " + Song(), "play"}));
}

TEST_F(MusicTest, KeepAliveRestartsAnythingButPlaying) {
  screen::CheckMusic(winmm, -1);  // nothing open: the query fails and nothing more is sent
  EXPECT_TRUE(sys.midi.log.empty());
  screen::PlayMusic(winmm, Song(), -1);
  sys.midi.log.clear();
  screen::CheckMusic(winmm, -1);
  EXPECT_TRUE(sys.midi.log.empty());  // playing
  sys.Advance(sys.midi.lengthMs);     // the piece has ended
  screen::CheckMusic(winmm, 0);       // music not wanted: nothing
  EXPECT_TRUE(sys.midi.log.empty());
  screen::CheckMusic(winmm, -1);
  EXPECT_EQ(sys.midi.log, (Log{"rewind", "play"}));
  EXPECT_TRUE(sys.midi.IsPlaying());
  winmm.mciSendStringA("stop song", nullptr, 0, 0);  // stopped by a scene: restarted too
  sys.midi.log.clear();
  screen::CheckMusic(winmm, -1);
  EXPECT_EQ(sys.midi.log, (Log{"rewind", "play"}));
}

class MusicFolderTest : public GameTest {
 protected:
  // Moves the data folder into a folder of the given name and starts there.
  int StartIn(const std::string& name) {
    odd_ = folder.path() / name;
    std::filesystem::create_directories(odd_);
    std::filesystem::rename(folder.data(), odd_ / "data");
    sys.programFolder = odd_.string();
    return Start();
  }
  void TearDown() override { std::filesystem::rename(odd_ / "data", folder.data()); }
  std::filesystem::path odd_;
};

TEST_F(MusicFolderTest, MusicLoopsFromAFolderWithBlanks) {
  ASSERT_EQ(StartIn("my game folder"), -1);
  EXPECT_TRUE(sys.midi.IsPlaying());
  // After the piece ends the keep-alive starts it again within about a second.
  sys.Advance(sys.midi.lengthMs);
  sys.midi.log.clear();
  ASSERT_EQ(Passes(60), -1);
  EXPECT_EQ(sys.midi.log, (Log{"rewind", "play"}));
}

TEST_F(MusicFolderTest, AQuoteInThePathLeavesTheGameSilentNotBroken) {
  ASSERT_EQ(StartIn("my \"game\" alias x"), -1);
  EXPECT_TRUE(sys.midi.log.empty());  // the command does not parse: nothing is opened
  EXPECT_EQ(Passes(60), -1);
  EXPECT_FALSE(sys.midi.IsPlaying());
}

}  // namespace
