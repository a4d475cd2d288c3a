#include "game/game.h"

namespace game {

void Game::MoveSuiteki() {}

}  // namespace game
