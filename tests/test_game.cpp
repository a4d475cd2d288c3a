/*
 * Gives each test a program folder of its own holding copies of the data folder's .wav and .mid
 * files, points the headless system at it, and turns a thrown ProgramEnd into the exit status the
 * program would return, with -1 meaning it kept running.
 */
#include "tests/test_game.h"

#include <unistd.h>

#include <atomic>

namespace testing_support {

namespace fs = std::filesystem;

fs::path SourceDir() {
  return DR_SOURCE_DIR;
}

TestFolder::TestFolder() {
  static std::atomic<int> counter{0};
  // The process id and a process-wide counter keep folders apart across parallel test processes
  // and within one process.
  path_ = fs::temp_directory_path() /
          ("driprescue-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_ / "data");
  for (const auto& entry : fs::directory_iterator(SourceDir() / "data")) {
    const auto ext = entry.path().extension();
    if (ext == ".wav" || ext == ".mid")
      fs::copy_file(entry.path(), path_ / "data" / entry.path().filename());
  }
}

TestFolder::~TestFolder() {
  std::error_code ec;
  // Owner permissions are given back first so a data folder a test made read-only can still be
  // removed; the error_code overloads keep the destructor from throwing.
  fs::permissions(path_ / "data", fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

GameTest::GameTest() {
  sys.programFolder = folder.path().string();
}

int StartGame(game::Game& game) {
  try {
    game.StartUp();
  } catch (const platform::Failure& e) {
    // A start-up Failure goes through OrderlyEnd as in the program; if that returns without
    // throwing ProgramEnd, the result falls through to -1.
    try {
      game.OrderlyEnd(e.what());
    } catch (const game::ProgramEnd& end) {
      return end.status;
    }
  } catch (const game::ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

int GameTest::Start() {
  return StartGame(game);
}

int GameTest::Passes(int n) {
  try {
    for (int i = 0; i < n; ++i) game.MainLoopPass();
  } catch (const game::ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

void GameTest::Press(std::int16_t key) {
  sys.QueueKeyDown(key);
  sys.QueueKeyUp(key);
}

}  // namespace testing_support
