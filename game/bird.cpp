#include "game/game.h"

namespace game {

void Game::MoveBird() {}

}  // namespace game
