#include "game/game.h"

namespace game {

namespace {

// Only stages 2 and 3 are places to continue from; any other saved value offers nothing,
// above all one above 3, which names no stage and has no clock slot.
bool CanContinue(std::int32_t recStage) {
  return recStage == 2 || recStage == 3;
}

// The scene flags cleared in their order, then the stage set up afresh.
void Restart(Game& g) {
  g.CharaLost = kFalse;
  g.DogDrowned = kFalse;
  g.Cleared = kFalse;
  g.ResetStage();
}

}  // namespace

// The first row whose key and condition hold acts; every repeat of a held key is a new press.
void Game::HandleKeyDown(std::int16_t keyCode, std::int16_t /*shift*/) {
  if (keyCode == kKeyEsc) {
    ClockRunning = kFalse;
    QuitAsked = kTrue;
  } else if (keyCode == kKeyCtrl && Cleared == kFalse && CharaLost == kFalse &&
             DogDrowned == kFalse && Bakuhatu.Active == kFalse) {
    if (Paused == kTrue) {
      Paused = kFalse;
      StageStart = Now();
      ClockRunning = kTrue;
    } else {
      Paused = kTrue;
      StageTimeBase[Stage] = StageTime[Stage];  // the resume goes on from here
      ClockRunning = kFalse;
    }
  } else if (keyCode == kKeyRight && Paused == kFalse && Cleared == kFalse) {
    WalkRight = kTrue;
    Chara.FacingRight = kTrue;
  } else if (keyCode == kKeyLeft && Paused == kFalse && Cleared == kFalse) {
    WalkLeft = kTrue;
    Chara.FacingRight = kFalse;
  } else if (keyCode == kKeySpace && Paused == kFalse && Jumping == kFalse) {
    if (Chara.X >= 55 && Chara.X <= 375) {
      Jumping = kTrue;
      JumpX = Chara.X;
      JumpY = Chara.Y;
    }
  } else if (keyCode == kKeyShift &&
             (CharaLost == kTrue || DogDrowned == kTrue || Cleared == kTrue)) {
    if (Cleared == kTrue) {
      Stage = static_cast<std::int16_t>(Stage + 1);
      if (Stage >= 2 && MusicOn == kTrue) {
        Music("seek song to 0");
        Music("play song");
      }
    }
    if (Stage == 3) BirdTime = Now();
    if (Stage == 4) {  // out of the ending: back to stage 1 with fresh times
      if (TotalTime < BestTime) BestTime = TotalTime;
      Stage = 1;
      StageTime[1] = StageTime[2] = StageTime[3] = 0;
    }
    Restart(*this);
  } else if (keyCode == kKeyY) {
    if (Stage == 0 && CanContinue(RecStage())) {
      Stage = static_cast<std::int16_t>(RecStage());
      StageTime[1] = RecTime1();
      StageTime[2] = RecTime2();
      Restart(*this);
    } else if (QuitAsked == kTrue) {
      SaveRecord();
      QuitSequence();
    }
  } else if (keyCode == kKeyN) {
    if (Stage == 0 && CanContinue(RecStage())) {
      Stage = 1;  // the record stays, so the next start offers the same continue
      Restart(*this);
    } else if (QuitAsked == kTrue) {
      QuitSequence();
    }
  } else if (keyCode == kKeyZ) {
    if (MusicOn == kTrue) {
      Music("stop song");
      MusicOn = kFalse;
    } else {
      Music("seek song to 0");
      Music("play song");
      MusicOn = kTrue;
    }
  }
}

// Only the walk keys have releases; a clear leaves the walk flags to the next reset.
void Game::HandleKeyUp(std::int16_t keyCode, std::int16_t /*shift*/) {
  if (Cleared == kFalse && keyCode == kKeyRight) WalkRight = kFalse;
  if (Cleared == kFalse && keyCode == kKeyLeft) WalkLeft = kFalse;
}

}  // namespace game
