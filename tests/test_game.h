// A game on the headless system, started in a program folder of its own with the real
// data files, for frame-by-frame tests on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/game.h"
#include "platform/headless/headless_system.h"

namespace testing_support {

class TestFolder {
 public:
  TestFolder();  // a fresh folder with data/ holding the sound files and the music
  ~TestFolder();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path data() const { return path_ / "data"; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path SourceDir();

// Starts a game as the program does; returns the exit status if start-up ended the program,
// else -1.
int StartGame(game::Game& game);

class GameTest : public ::testing::Test {
 protected:
  GameTest();
  int Start();  // StartGame on this test's game
  // Runs whole passes of the main loop (one frame each, 20 ms apart on the virtual clock);
  // returns the exit status if the program ended, else -1.
  int Passes(int n);
  // Queues a key press (down then up) to be handled at the next message pump.
  void Press(std::int16_t key);
  std::uint16_t Pixel(int x, int y) const { return sys.FramePixel(x, y); }

  TestFolder folder;
  platform::HeadlessSystem sys;
  game::Game game{sys};
};

}  // namespace testing_support
