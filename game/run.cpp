/*
 * Starts the game and drives it. StartUp reads the program folder and the record, builds the
 * display, sprites and sounds, and starts the music. RunGame then calls MainLoopPass with no end
 * of its own: each pass waits until 20 ms have passed since the last one, draws a frame, checks
 * the music about once a second and lets events through. The ways out shown here all throw
 * ProgramEnd with an exit status for main to return. OrderlyEnd and FrameFailure also release the
 * display; QuitSequence only stops the music and restores the screen.
 */
#include <cstdio>

#include "game/game.h"
#include "screen/music.h"

namespace game {

using namespace platform;

// An empty folder becomes "/", so AppPath + "data/..." always has a separator.
std::string Game::FixAppPath(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The three drops are made from the same picture, but each gets its own surface and description.
void Game::MakeSprites() {
  using screen::MakeSurface;
  DirectDraw7& dd = *DD;
  MakeSurface(dd, Form1.PicHaikei, DescHaikei, SurfHaikei);
  MakeSurface(dd, Form1.PicChara, DescChara, SurfChara);
  for (int i = 0; i < 3; ++i) MakeSurface(dd, Form1.PicSuiteki, DescSuiteki[i], SurfSuiteki[i]);
  MakeSurface(dd, Form1.PicGO, DescGO, SurfGO);
  MakeSurface(dd, Form1.PicDog1, DescDog1, SurfDog1);
  MakeSurface(dd, Form1.PicDog2, DescDog2, SurfDog2);
  MakeSurface(dd, Form1.PicBird, DescBird, SurfBird);
  MakeSurface(dd, Form1.PicFlote, DescFlote, SurfFlote);
  MakeSurface(dd, Form1.PicClear, DescClear, SurfClear);
  MakeSurface(dd, Form1.PicNezumi, DescNezumi, SurfNezumi);
  MakeSurface(dd, Form1.PicBakuhatu, DescBakuhatu, SurfBakuhatu);
  MakeSurface(dd, Form1.PicKobore, DescKobore, SurfKobore);
  MakeSurface(dd, Form1.PicMusi, DescMusi, SurfMusi);
  MakeSurface(dd, Form1.PicFun, DescFun, SurfFun);
  MakeSurface(dd, Form1.PicTitle, DescTitle, SurfTitle);
  MakeSurface(dd, Form1.PicRogo, DescRogo, SurfRogo);
  MakeSurface(dd, Form1.PicGC, DescGC, SurfGC);
  MakeSurface(dd, Form1.PicNR, DescNR, SurfNR);

  // Black is transparent on all but the background, the float and the credit banner.
  const DDCOLORKEY black{0, 0};
  // SurfHaikei, SurfFlote and SurfRogo are left out of this list, so their black pixels are drawn.
  for (screen::Surface* s :
       {&SurfChara, &SurfSuiteki[0], &SurfSuiteki[1], &SurfSuiteki[2], &SurfGO, &SurfDog1,
        &SurfDog2, &SurfBird, &SurfClear, &SurfNezumi, &SurfBakuhatu, &SurfKobore, &SurfMusi,
        &SurfFun, &SurfTitle, &SurfGC, &SurfNR})
    (*s)->SetColorKey(DDCKEY_SRCBLT, black);
}

void Game::StartUp() {
  // AppPath must be set before the sounds and the music are loaded from it below.
  AppPath = FixAppPath(sys.ProgramFolder());
  ReadRecordAtStart();
  Form1.Show();
  sys.ShowCursor(false);
  // DX has to exist before DD and DS are made from it; DirectSoundCreate also opens the sound
  // device.
  DX = std::make_unique<DirectX7>(sys);
  DD = DX->DirectDrawCreate("");
  DS = DX->DirectSoundCreate("");
  // InitScreen fills in Primary and BackBuffer, and BackBuffer is used on the very next line.
  screen::InitScreen(Form1, *DD, Primary, BackBuffer, PrimaryDesc, BackDesc);
  BackBuffer->SetFontTransparency(true);
  MakeSprites();
  screen::LoadSounds(*DS, Form1.hWnd(), AppPath, SoundBuf, SoundDesc, SoundFormat);
  MusicOn = kTrue;
  screen::PlayMusic(winmm, AppPath + "data/water.mid", MusicOn);
  MusicCheckTime = Now();
  Ready = kTrue;
  Running = kTrue;
  FrameStart = Now();
  // DrawTitle shrinks these from 640 x 290 until they reach 440 x 90.
  TitleW = 640;
  TitleH = 290;
  ResetStage();
}

void Game::MainLoopPass() {
  try {
    // OrderlyEnd throws, so a stopped game draws no further frame.
    if (Running != kTrue) OrderlyEnd("");
    // Let messages through until the 20 ms mark, blocking between them.
    Tick now = Now();
    // For example, if FrameStart was 5 ms ago, left is 15 and the wait lasts at most 15 ms. The
    // clock is then read again, so the loop exits only once the full 20 ms have passed.
    while (TickDiff(now, FrameStart) < 20) {
      sys.DoEvents();
      now = Now();
      const std::int32_t left = 20 - TickDiff(now, FrameStart);
      if (left > 0) sys.WaitForMessage(left);
      now = Now();
    }
    // FrameStart is reset before drawing, so drawing time counts toward the next 20 ms.
    FrameStart = Now();
  } catch (const Failure& e) {
    OrderlyEnd(e.what());
  }
  // DrawFrame lies outside both try blocks, so a Failure it throws is not turned into OrderlyEnd
  // here.
  DrawFrame();
  try {
    if (MoreThan(Now(), MusicCheckTime, 1000)) {
      screen::CheckMusic(winmm, MusicOn);
      MusicCheckTime = Now();
    }
    sys.DoEvents();
  } catch (const Failure& e) {
    OrderlyEnd(e.what());
  }
}

void Game::RunGame() {
  try {
    // If startup fails, OrderlyEnd throws, so the loop below runs only after a complete StartUp.
    StartUp();
  } catch (const Failure& e) {
    OrderlyEnd(e.what());
  } catch (const std::bad_alloc&) {
    OrderlyEnd("out of memory");
  }
  // Ends only by an exception, such as the ProgramEnd that main catches.
  for (;;) MainLoopPass();
}

// The surfaces are released before DD because each surface holds a plain reference to its
// DirectDraw7 owner.
void Game::ReleaseDisplay() {
  SurfHaikei.reset();
  BackBuffer.reset();
  Primary.reset();
  DD.reset();
  DX.reset();
}

// Exits with status 0 when cause is empty; otherwise prints the cause and exits with 1. The music
// is stopped first, and the display is released even if EndScreen fails.
void Game::OrderlyEnd(const std::string& cause) {
  Music("stop song");
  Music("close song");
  try {
    screen::EndScreen(Form1, DD.get(), sys);
  } catch (const Failure&) {
    sys.ShowCursor(true);  // the cursor comes back whatever failed before it
  }
  ReleaseDisplay();
  if (!cause.empty()) std::fprintf(stderr, "driprescue: %s\n", cause.c_str());
  throw ProgramEnd{cause.empty() ? 0 : 1};
}

// Like OrderlyEnd, but the music is left alone and the status is always 1.
void Game::FrameFailure(const std::string& cause) {
  try {
    screen::EndScreen(Form1, DD.get(), sys);
  } catch (const Failure&) {
    sys.ShowCursor(true);
  }
  ReleaseDisplay();
  std::fprintf(stderr, "driprescue: %s\n", cause.c_str());
  throw ProgramEnd{1};
}

// Always exits with status 0, and the display objects are not released.
void Game::QuitSequence() {
  Music("stop song");
  Music("close song");
  try {
    screen::EndScreen(Form1, DD.get(), sys);
  } catch (const Failure&) {
    sys.ShowCursor(true);
  }
  throw ProgramEnd{0};
}

// Closing the window skips the save question that HandleQuit asks.
void Game::HandleClose() {
  QuitSequence();
}

}  // namespace game
