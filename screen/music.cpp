/*
 * Drives the background music with command strings on the alias "song"; both calls do nothing
 * while musicOn is 0.
 */
#include "screen/music.h"

#include <cstring>

namespace screen {

void SendMusic(platform::Winmm& winmm, const std::string& command) {
  winmm.mciSendStringA(command, nullptr, 0, 0);
}

void PlayMusic(platform::Winmm& winmm, const std::string& path, std::int16_t musicOn) {
  if (musicOn == 0) return;
  SendMusic(winmm, "stop song");
  SendMusic(winmm, "close song");
  SendMusic(winmm, "open \"" + path + "\" alias song");
  SendMusic(winmm, "play song");
}

void CheckMusic(platform::Winmm& winmm, std::int16_t musicOn) {
  if (musicOn == 0) return;
  char reply[16] = {};
  // A failed status query restarts nothing; passing 15 leaves the zeroed last byte as the
  // terminator.
  if (winmm.mciSendStringA("status song mode", reply, 15, 0) != 0) return;
  if (std::strncmp(reply, "playing", 7) == 0) return;
  SendMusic(winmm, "seek song to 0");
  SendMusic(winmm, "play song");
}

}  // namespace screen
