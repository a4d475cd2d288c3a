// The record file: its format, the read at start, the save, the completion write, and
// failing writes that must end the program cleanly and leave the old record whole.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/test_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameTest;
using Bytes = std::string;

Bytes Le(std::initializer_list<std::uint32_t> values) {
  Bytes b;
  for (std::uint32_t v : values)
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
  return b;
}

class RecordTest : public GameTest {
 protected:
  fs::path record() const { return folder.data() / "record.dat"; }
  void WriteFile(const Bytes& bytes) { std::ofstream(record(), std::ios::binary) << bytes; }
  Bytes ReadFile() const {
    std::ifstream in(record(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The exit status when `step` ends the program, else -1.
  template <class F>
  int EndStatus(F step) {
    try {
      step();
    } catch (const game::ProgramEnd& end) {
      return end.status;
    }
    return -1;
  }
  int FilesInData() const {
    return int(std::distance(fs::directory_iterator(folder.data()), fs::directory_iterator()));
  }
  void ExpectDisplayGivenBack() {
    EXPECT_FALSE(sys.modeSet);
    EXPECT_EQ(sys.cursorCount, 0);
  }
};

TEST_F(RecordTest, ReadAtStartTakesTwentyLittleEndianBytes) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::array<std::int32_t, 5> record;
    std::int32_t best;
  } cases[] = {
      {"ordinary", Le({3, 61999, 83050, 0, 190000}), {3, 61999, 83050, 0, 190000}, 190000},
      {"byte order",
       Le({0x01020304, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x00FF0001}),
       {0x01020304, 0x7FFFFFFF, INT32_MIN, -1, 0x00FF0001},
       0x00FF0001},
      {"negative",
       Le({std::uint32_t(-2), std::uint32_t(-1500), 0, 0, std::uint32_t(-7)}),
       {-2, -1500, 0, 0, -7},
       -7},
      {"longer: tail ignored", Le({2, 1, 2, 3, 4}) + "TAIL!", {2, 1, 2, 3, 4}, 4},
      {"seven bytes: the rest is 0",
       Bytes("\x02\x00\x00\x00\x10\x27\x01", 7),
       {2, 0x012710, 0, 0, 0},
       0},
      {"empty", Bytes(), {0, 0, 0, 0, 0}, 0},
  };
  game.AppPath = game::Game::FixAppPath(folder.path().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.bytes);
    game.ReadRecordAtStart();
    EXPECT_EQ(game.Record, c.record);
    EXPECT_EQ(game.BestTime, c.best);
  }
}

TEST_F(RecordTest, NoFileMeansNoBestTimeAndAnEmptyRecord) {
  ASSERT_EQ(Start(), -1);
  EXPECT_EQ(game.BestTime, 500000);
  EXPECT_EQ(game.Record, (std::array<std::int32_t, 5>{}));
}

TEST_F(RecordTest, ReadOnlyRecordStillReadsAtStart) {
  WriteFile(Le({2, 10, 20, 0, 30}));
  fs::permissions(record(), fs::perms::owner_read);
  ASSERT_EQ(Start(), -1);
  EXPECT_EQ(game.RecStage(), 2);
  EXPECT_EQ(game.BestTime, 30);
}

TEST_F(RecordTest, UnreadableRecordEndsStartUp) {
  fs::create_directory(record());  // exists, but no bytes can be read from it
  EXPECT_EQ(Start(), 1);
  EXPECT_FALSE(sys.windowShown);  // before the window and the display are taken
  EXPECT_FALSE(sys.modeSet);
}

TEST_F(RecordTest, SaveStoresWhereToContinueAndKeepsTheUnreadSlot) {
  struct Case {
    const char* scene;
    std::int16_t stage, cleared;
    std::array<std::int32_t, 5> file;
  } cases[] = {
      {"stage 1 cleared", 1, -1, {2, 11000, 0, 777, 400000}},
      {"stage 2 playing", 2, 0, {2, 11000, 22000, 777, 400000}},
      {"stage 2 cleared", 2, -1, {3, 11000, 22000, 777, 400000}},
      {"stage 3 playing", 3, 0, {3, 11000, 22000, 777, 400000}},
  };
  WriteFile(Le({9, 9, 9, 777, 9}));
  ASSERT_EQ(Start(), -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    game.Stage = c.stage;
    game.Cleared = c.cleared;
    game.StageTime = {5, 11000, c.stage == 1 ? 0 : 22000, 33000};
    game.BestTime = 400000;
    game.SaveRecord();
    EXPECT_EQ(ReadFile(), Le({std::uint32_t(c.file[0]), std::uint32_t(c.file[1]),
                              std::uint32_t(c.file[2]), 777, 400000}));
  }
  EXPECT_EQ(FilesInData(), 9);  // seven sounds, the music and the record: no leftovers
}

TEST_F(RecordTest, SaveInTheEndingKeepsTheCompletedGame) {
  ASSERT_EQ(Start(), -1);
  game.Stage = 3;
  game.TotalTime = 150000;
  game.BestTime = 200000;
  game.CompletionWrite();
  game.Cleared = -1;
  game.SaveRecord();
  EXPECT_EQ(ReadFile(), Le({0, 0, 0, 0, 150000}));
}

TEST_F(RecordTest, CompletionWriteKeepsTheStrictlyBetterTime) {
  struct Case {
    std::int32_t total, best, written;
  } cases[] = {{150000, 200000, 150000}, {200000, 200000, 200000}, {250000, 200000, 200000}};
  ASSERT_EQ(Start(), -1);
  for (const Case& c : cases) {
    game.Record = {3, 1, 2, 3, 4};
    game.TotalTime = c.total;
    game.BestTime = c.best;
    game.CompletionWrite();
    EXPECT_EQ(ReadFile(), Le({0, 0, 0, 0, std::uint32_t(c.written)})) << c.total;
    EXPECT_EQ(game.BestTime, c.best);  // only leaving the ending lowers it
  }
}

TEST_F(RecordTest, WritesKeepTheTailOfALongerFileAndFillAShortOne) {
  WriteFile(Le({2, 1, 2, 3, 4}) + "TAIL!");
  ASSERT_EQ(Start(), -1);
  game.TotalTime = 100;
  game.BestTime = 500000;
  game.CompletionWrite();
  EXPECT_EQ(ReadFile(), Le({0, 0, 0, 0, 100}) + "TAIL!");

  WriteFile("\x05\x06\x07");
  game.CompletionWrite();
  EXPECT_EQ(ReadFile(), Le({0, 0, 0, 0, 100}));
}

TEST_F(RecordTest, TheTankFillingInStageThreeWritesTheRecord) {
  ASSERT_EQ(Start(), -1);
  game.Stage = 3;
  game.TankLevel = 150;
  game.BestTime = 500000;
  sys.Advance(20);
  game.DrawFrame();
  EXPECT_EQ(game.Cleared, -1);
  EXPECT_EQ(ReadFile(), Le({0, 0, 0, 0, std::uint32_t(game.TotalTime)}));
}

// The completion write fails inside a frame: the display comes back, no music command,
// a failing status.
TEST_F(RecordTest, FailingCompletionWriteEndsTheProgram) {
  struct Case {
    const char* name;
    void (*breakIt)(const fs::path& data);
  } cases[] = {
      {"no data folder", [](const fs::path& data) { fs::remove_all(data); }},
      {"a folder in the record's place",
       [](const fs::path& data) { fs::create_directory(data / "record.dat"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestFolder f;
    platform::HeadlessSystem s;
    s.programFolder = f.path().string();
    game::Game g(s);
    g.StartUp();
    c.breakIt(f.data());
    g.Stage = 3;
    g.TankLevel = 150;
    const auto musicCalls = s.midi.log.size();
    s.Advance(20);
    int status = -1;
    try {
      g.DrawFrame();
    } catch (const game::ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(s.modeSet);
    EXPECT_EQ(s.cursorCount, 0);
    EXPECT_EQ(s.midi.log.size(), musicCalls);
  }
}

TEST_F(RecordTest, FailingSaveEndsTheProgramWithTheDisplayBack) {
  ASSERT_EQ(Start(), -1);
  fs::remove_all(folder.data());
  game.Stage = 2;
  EXPECT_EQ(EndStatus([&] { game.SaveRecord(); }), 1);
  ExpectDisplayGivenBack();
  // Like any end outside a frame, the music is stopped and closed first.
  ASSERT_GE(sys.midi.log.size(), 2u);
  EXPECT_EQ(sys.midi.log.back(), "close");
}

// A write cut short (a full disk, here a file-size limit) leaves the old record as it was.
TEST_F(RecordTest, ShortWriteLeavesTheOldRecordWhole) {
  const Bytes old = Le({2, 1, 2, 3, 4});
  WriteFile(old);
  ASSERT_EQ(Start(), -1);
  game.TotalTime = 100;
  game.BestTime = 500000;
  game.Stage = 2;

  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 10;
  ::setrlimit(RLIMIT_FSIZE, &small);
  bool threw = false;
  try {
    game.CompletionWrite();
  } catch (const platform::Failure& e) {
    threw = std::string(e.what()).find("record.dat") != std::string::npos;
  }
  const int saveStatus = EndStatus([&] { game.SaveRecord(); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(threw);
  EXPECT_EQ(saveStatus, 1);
  EXPECT_EQ(ReadFile(), old);
  EXPECT_EQ(FilesInData(), 9);
}

}  // namespace
