#include "game/game.h"

namespace game {

void Game::HandleKeyDown(std::int16_t keyCode, std::int16_t /*shift*/) {
  if (keyCode == kKeyEsc) {
    ClockRunning = kFalse;
    QuitAsked = kTrue;
  }
}

void Game::HandleKeyUp(std::int16_t /*keyCode*/, std::int16_t /*shift*/) {}

}  // namespace game
