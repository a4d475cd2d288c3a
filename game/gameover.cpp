#include "game/game.h"

namespace game {

void Game::DrawGameOver() {}

}  // namespace game
