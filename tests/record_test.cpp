// The record file: its format, the read at start, the save, the completion write, and
// failing writes that must end the program cleanly and leave the old record whole.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/files.h"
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
    std::int32_t best = 0;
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

// An 8-bit mono WAV file of `frames` samples at `rate`.
Bytes Wav(std::uint32_t rate, std::uint32_t frames) {
  return "RIFF" + Le({36 + frames}) + "WAVEfmt " + Le({16}) + Bytes("\x01\x00\x01\x00", 4) +
         Le({rate, rate}) + Bytes("\x01\x00\x08\x00", 4) + "data" + Le({frames}) +
         Bytes(frames, '\x80');
}

// Whatever lies where a data file should be: only regular files are read, links followed,
// a pipe never waits for a writer, and anything else ends start-up before the window shows,
// with one line naming the file and the cause.
TEST_F(RecordTest, OddDataFilesAtStartUp) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& data);
    const char* line;  // what the one line says, or nullptr for a game that starts
    std::int32_t best = 0;
  } cases[] = {
      {"record a folder", [](const fs::path& d) { fs::create_directory(d / "record.dat"); },
       "record.dat: not a regular file"},
      {"record a named pipe", [](const fs::path& d) { ::mkfifo((d / "record.dat").c_str(), 0600); },
       "record.dat: not a regular file"},
      {"record a link to a device",
       [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "record.dat"); },
       "record.dat: not a regular file"},
      {"record a link to a record elsewhere",
       [](const fs::path& d) {
         std::ofstream(d.parent_path() / "kept.dat", std::ios::binary) << Le({3, 1, 2, 0, 4321});
         fs::create_symlink("../kept.dat", d / "record.dat");
       },
       nullptr, 4321},
      {"record a link to nothing yet",
       [](const fs::path& d) { fs::create_symlink("../kept.dat", d / "record.dat"); }, nullptr,
       500000},
      {"an effect a named pipe",
       [](const fs::path& d) {
         fs::remove(d / "Quake3.wav");
         ::mkfifo((d / "Quake3.wav").c_str(), 0600);
       },
       "Quake3.wav: not a regular file"},
      {"an effect of 400 KB at 1 Hz",
       [](const fs::path& d) {
         std::ofstream(d / "Quake3.wav", std::ios::binary) << Wav(1, 400000);
       },
       "longer than a minute"},
      {"an effect a minute and a sample long",
       [](const fs::path& d) {
         std::ofstream(d / "Quake3.wav", std::ios::binary) << Wav(1000, 60001);
       },
       "longer than a minute"},
      {"an effect of exactly a minute",
       [](const fs::path& d) {
         std::ofstream(d / "Quake3.wav", std::ios::binary) << Wav(1000, 60000);
       },
       nullptr, 500000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestFolder f;
    platform::HeadlessSystem s;
    s.programFolder = f.path().string();
    game::Game g(s);
    c.make(f.data());
    testing::internal::CaptureStderr();
    const int status = testing_support::StartGame(g);
    const std::string err = testing::internal::GetCapturedStderr();
    if (!c.line) {
      EXPECT_EQ(status, -1) << err;
      EXPECT_EQ(g.BestTime, c.best);
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    EXPECT_FALSE(s.modeSet);
    EXPECT_GE(s.cursorCount, 0);  // the cursor shows
    EXPECT_EQ(s.frameCount, 0);
    // The record is read before the window is shown and the display taken.
    if (std::string(c.line).find("record.dat") != std::string::npos) {
      EXPECT_FALSE(s.windowShown);
    }
  }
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
      {"a record file of 8 GiB",
       [](const fs::path& data) {
         std::ofstream(data / "record.dat").close();
         fs::resize_file(data / "record.dat", 8ull << 30);
       }},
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

// What a save finds where the record lay at start: a link is written through, the file it
// leads to replaced whole and the link kept; anything no record can be is left as it is, and
// the program ends with one line. Memory stays small whatever the file's size.
TEST_F(RecordTest, SaveOverOddFiles) {
  const Bytes old = Le({2, 1, 2, 3, 4}) + "TAIL";
  const Bytes saved = Le({2, 11000, 22000, 3, 400000});
  struct Case {
    const char* name;
    void (*make)(const fs::path& top);  // top: the program's folder, data/ in it
    const char* written;                // where the new record must be, or nullptr
    const char* line = nullptr;         // else what the one line says
  } cases[] = {
      {"a link to a link to a record elsewhere",
       [](const fs::path& top) {
         fs::rename(top / "data/record.dat", top / "elsewhere/rec.dat");
         fs::permissions(top / "elsewhere/rec.dat", fs::perms(0640));
         fs::create_symlink("rec.dat", top / "elsewhere/link");
         fs::create_symlink("../elsewhere/link", top / "data/record.dat");
       },
       "elsewhere/rec.dat"},
      {"a link to nothing yet",
       [](const fs::path& top) {
         fs::remove(top / "data/record.dat");
         fs::create_symlink(top / "elsewhere/new.dat", top / "data/record.dat");
       },
       "elsewhere/new.dat"},
      {"a file of 1 MiB, kept whole",
       [](const fs::path& top) { fs::resize_file(top / "data/record.dat", 1 << 20); },
       "data/record.dat"},
      {"a file of 8 GiB",
       [](const fs::path& top) { fs::resize_file(top / "data/record.dat", 8ull << 30); }, nullptr,
       "record.dat: longer than any record"},
      {"a link to a device",
       [](const fs::path& top) {
         fs::remove(top / "data/record.dat");
         fs::create_symlink("/dev/zero", top / "data/record.dat");
       },
       nullptr, "record.dat: not a regular file"},
      {"a named pipe",
       [](const fs::path& top) {
         fs::remove(top / "data/record.dat");
         ::mkfifo((top / "data/record.dat").c_str(), 0600);
       },
       nullptr, "record.dat: not a regular file"},
  };
  // The record as a player sees it: the link, and the start and size of the file it leads to.
  struct Seen {
    fs::path link;
    Bytes head;
    std::uintmax_t size = 0;
    fs::perms perms{};
    std::set<fs::path> files;
  };
  const auto look = [](const fs::path& top, const fs::path& file) {
    Seen s;
    const fs::path rec = top / "data/record.dat";
    if (fs::is_symlink(rec)) s.link = fs::read_symlink(rec);
    if (std::error_code ec; fs::is_regular_file(file, ec)) {
      s.head = platform::ReadRegularFile(file.string(), 64);
      s.size = fs::file_size(file);
      s.perms = fs::status(file).permissions();
    }
    for (const auto& e : fs::recursive_directory_iterator(top)) s.files.insert(e.path());
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestFolder f;
    std::ofstream(f.data() / "record.dat", std::ios::binary) << old;
    fs::create_directory(f.path() / "elsewhere");
    platform::HeadlessSystem s;
    s.programFolder = f.path().string();
    game::Game g(s);
    ASSERT_EQ(testing_support::StartGame(g), -1);
    c.make(f.path());
    g.Stage = 2;
    g.StageTime = {0, 11000, 22000, 0};
    g.BestTime = 400000;
    const fs::path file = c.written ? f.path() / c.written : f.data() / "record.dat";
    const Seen before = look(f.path(), file);

    testing::internal::CaptureStderr();
    const int status = EndStatus([&] { g.SaveRecord(); });
    const std::string err = testing::internal::GetCapturedStderr();
    const Seen after = look(f.path(), file);

    EXPECT_EQ(after.link, before.link);  // a link stays the same link
    if (c.written) {
      EXPECT_EQ(status, -1) << err;
      EXPECT_EQ(after.head, saved + (before.size > 20 ? before.head.substr(20) : ""));
      EXPECT_EQ(after.size, std::max<std::uintmax_t>(before.size, 20));
      if (before.size) {
        EXPECT_EQ(after.perms, before.perms);
      }
      auto expected = before.files;
      expected.insert(file);  // and no temporary file left anywhere
      EXPECT_EQ(after.files, expected);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_NE(err.find(c.line), std::string::npos) << err;
      EXPECT_EQ(after.head, before.head);
      EXPECT_EQ(after.size, before.size);
      EXPECT_EQ(after.files, before.files);
    }
  }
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
