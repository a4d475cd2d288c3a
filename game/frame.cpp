#include "game/game.h"

namespace game {

using namespace platform;
using screen::KeyedCopy;
using screen::Whole;

namespace {

// A number as the time texts show it: a leading space, or a minus sign.
std::string Str(std::int32_t n) {
  if (n < 0) return std::to_string(n);
  std::string text(1, ' ');
  return text += std::to_string(n);
}

// a + b, or a failure of the frame when the sum leaves the 32-bit range: the times a record
// file hands over can be anything.
std::int32_t TimeSum(std::int32_t a, std::int32_t b, const char* what) {
  std::int32_t sum;
  if (__builtin_add_overflow(a, b, &sum))
    throw Failure(std::string(what) + " out of range: " + std::to_string(a) + " ms + " +
                  std::to_string(b) + " ms");
  return sum;
}

}  // namespace

std::string Game::TimeText(std::int32_t t) {
  return Str(t / 1000) + "'" + Str(t % 1000 / 10);
}

void Game::DrawFrame() {
  if (Ready == kFalse) return;
  try {
    DirectDrawSurface7& back = *BackBuffer;
    screen::OpaqueCopy(back, 0, 0, *SurfHaikei, Whole(DescHaikei));
    if (Stage <= 2 || (Stage == 3 && Cleared == kFalse))
      KeyedCopy(back, 29, 330, *SurfDog1, Whole(DescDog1));
    if (Stage >= 1) MoveNezumi();
    if (Stage >= 2) MoveMusi();

    // The stage clock.
    if (ClockRunning == kTrue) {
      const Tick now = Now();
      StageTime[Stage] = TimeSum(TickDiff(now, StageStart), StageTimeBase[Stage], "stage time");
      TotalTime =
          TimeSum(TimeSum(StageTime[1], StageTime[2], "total time"), StageTime[3], "total time");
    }

    // The times, the caption and the stage label.
    screen::TextStyle(back, Form1.Font, 18, 0xFFFFFF);
    if (Blink == kFalse) back.DrawText(120, 320, TimeText(TotalTime), false);
    back.SetForeColor(0xFFC0FF);
    back.DrawText(120, 350, TimeText(BestTime), false);
    Form1.Font.Size = 10;
    back.SetFont(Form1.Font);
    back.DrawText(120, 380, "（ベストタイム）", false);
    if (Stage >= 1) {
      screen::TextStyle(back, Form1.Font, 22, 0xFFFF);
      back.DrawText(120, 450, "STAGE" + Str(Stage), false);
    }

    MoveBird();
    MoveChara();
    MoveSuiteki();
    if (Fun.Active == kTrue) MoveFun();
    if (Bakuhatu.Active == kTrue) MoveBakuhatu();

    // The spilled water shows for at least 1000 ms, its last frame included.
    if (Kobore.Active == kTrue) {
      KeyedCopy(back, Kobore.X, Kobore.Y, *SurfKobore, Whole(DescKobore));
      if (AtLeast(Now(), KoboreTime, 1000)) Kobore.Active = kFalse;
    }

    // The scene layers; several can draw in one frame.
    if (Stage == 0) DrawTitle();
    if (QuitAsked == kFalse && (CharaLost == kTrue || DogDrowned == kTrue)) DrawGameOver();
    if (Stage >= 1 && QuitAsked == kFalse && Cleared == kTrue) DrawStageClear();
    if (QuitAsked == kTrue) HandleQuit();
    if (Paused == kTrue) {
      screen::TextStyle(back, Form1.Font, 32, 0xFF);
      back.DrawText(180, 180, "一時停止中", false);
    }

    Primary->Flip(BackBuffer.get(), DDFLIP_WAIT);
    sys.DoEvents();
  } catch (const Failure& e) {
    FrameFailure(e.what());
  } catch (const std::bad_alloc&) {
    FrameFailure("out of memory");
  }
}

}  // namespace game
