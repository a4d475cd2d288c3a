// The whole game's state and the procedures that work on it. Every value lives here, as
// the game's program-wide state; each procedure is defined in the file of its own job.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/directdraw.h"
#include "platform/mci.h"
#include "platform/system.h"
#include "screen/form.h"
#include "screen/screen.h"
#include "screen/sound.h"

namespace game {

using platform::RECT;
using platform::Tick;
using Flag = std::int16_t;  // -1 true, 0 false
inline constexpr Flag kTrue = -1, kFalse = 0;

// Every moving thing.
struct Actor {
  std::int16_t X = 0, Y = 0, VX = 0, VY = 0, Active = 0, FacingRight = 0;
};

// Windows virtual-key codes of the nine keys.
enum Key : std::int16_t {
  kKeyShift = 16,
  kKeyCtrl = 17,
  kKeyEsc = 27,
  kKeySpace = 32,
  kKeyLeft = 37,
  kKeyRight = 39,
  kKeyN = 78,
  kKeyY = 89,
  kKeyZ = 90,
};

// Ends the program at once; caught only by main.
struct ProgramEnd {
  int status;
};

inline constexpr std::int32_t kNoBestTime = 500000;

class Game : public screen::KeyHandlers {
 public:
  explicit Game(platform::System& sys);

  // The whole run: start-up, then the main loop. Ends only by ProgramEnd.
  [[noreturn]] void RunGame();
  void StartUp();       // start-up, up to the main loop
  void MainLoopPass();  // one pass of the main loop

  // --- game state and stage reset
  void ResetStage();

  // --- start-up, main loop and the ways out
  [[noreturn]] void OrderlyEnd(const std::string& cause);
  [[noreturn]] void FrameFailure(const std::string& cause);
  [[noreturn]] void QuitSequence();
  void ReleaseDisplay();

  // --- the frame composer
  void DrawFrame();
  static std::string TimeText(std::int32_t t);

  // --- actors and scenes
  void MoveChara();
  void MoveSuiteki();
  void MoveNezumi();
  void MoveMusi();
  void MoveBird();
  void MoveFun();
  void MoveBakuhatu();
  void DrawTitle();
  void DrawGameOver();
  void DrawStageClear();
  void HandleQuit();
  void ClipToScreen(const RECT& srcRect, std::int16_t x, std::int16_t y);

  // --- keys
  void HandleKeyDown(std::int16_t keyCode, std::int16_t shift) override;
  void HandleKeyUp(std::int16_t keyCode, std::int16_t shift) override;
  void HandleClose() override;

  // --- record file
  std::string RecordPath() const { return AppPath + "data/record.dat"; }
  void ReadRecordAtStart();
  void SaveRecord();       // Y in the quit question
  void CompletionWrite();  // the frame in which the last tank fills
  std::int32_t& RecStage() { return Record[0]; }
  std::int32_t& RecTime1() { return Record[1]; }
  std::int32_t& RecTime2() { return Record[2]; }
  std::int32_t& RecTime3() { return Record[3]; }
  std::int32_t& RecBest() { return Record[4]; }

  // --- helpers for the platform
  Tick Now() { return sys.GetTickCount(); }
  void Play(screen::SoundIndex index, std::int32_t pan) {
    screen::PlayEffect(SoundBuf, index, pan);
  }
  void Music(const std::string& command) { winmm.mciSendStringA(command, nullptr, 0, 0); }
  static std::string FixAppPath(std::string folder);

  platform::System& sys;
  platform::Winmm winmm;
  screen::Form1 Form1;

  // Actors and their timers.
  Actor Chara, Nezumi, Musi, Bird, Fun, Bakuhatu, Kobore, Dog2;
  std::array<Actor, 3> Suiteki;
  Tick NezumiTime = 0, MusiTime = 0, BirdTime = 0, Dog2Time = 0, KoboreTime = 0;

  // Scene state.
  std::int16_t Stage = 0;
  Flag Cleared = 0, CharaLost = 0, DogDrowned = 0, QuitAsked = 0, Paused = 0;

  // Player input.
  Flag WalkRight = 0, WalkLeft = 0, Jumping = 0;
  std::int16_t JumpX = 0, JumpY = 0;

  // Water: the y of each surface.
  float PitLevel = 0;
  std::int16_t BucketLevel = 0, TankLevel = 0, Carried = 0;

  // Clock.
  std::array<std::int32_t, 4> StageTime{}, StageTimeBase{};
  Tick StageStart = 0;
  std::int32_t TotalTime = 0;
  Flag ClockRunning = 0;
  std::int32_t BestTime = 0;

  // Scene and loop values.
  std::int16_t TitleW = 0, TitleH = 0;
  Tick GOTime = 0;
  std::int16_t GOWidth = 0;
  Flag Blink = 0, Ready = 0, Running = 0;
  Tick MusicCheckTime = 0;

  // Music, folder and record.
  Flag MusicOn = 0;
  std::string AppPath;
  std::array<std::int32_t, 5> Record{};

  // Clipping results.
  RECT ClipRect;
  std::int16_t ClipX = 0, ClipY = 0;
  Flag ClipMirror = 0;

  // Display objects, sprites and sound buffers.
  std::unique_ptr<platform::DirectX7> DX;
  std::shared_ptr<platform::DirectDraw7> DD;
  screen::Surface Primary, BackBuffer;
  platform::DDSURFACEDESC2 PrimaryDesc, BackDesc;
  screen::Surface SurfHaikei, SurfChara, SurfGO, SurfDog1, SurfDog2, SurfBird, SurfFlote, SurfClear,
      SurfNezumi, SurfBakuhatu, SurfKobore, SurfMusi, SurfFun, SurfTitle, SurfRogo, SurfGC, SurfNR;
  std::array<screen::Surface, 3> SurfSuiteki;
  platform::DDSURFACEDESC2 DescHaikei, DescChara, DescGO, DescDog1, DescDog2, DescBird, DescFlote,
      DescClear, DescNezumi, DescBakuhatu, DescKobore, DescMusi, DescFun, DescTitle, DescRogo,
      DescGC, DescNR;
  std::array<platform::DDSURFACEDESC2, 3> DescSuiteki;
  std::shared_ptr<platform::DirectSound> DS;
  screen::SoundBuffers SoundBuf;
  std::array<platform::DSBUFFERDESC, screen::kSoundCount> SoundDesc;
  std::array<platform::WAVEFORMATEX, screen::kSoundCount> SoundFormat;

 private:
  Tick FrameStart = 0;
  void MakeSprites();
  void SpillTest(const Actor& animal, std::int16_t spillY);
};

}  // namespace game
