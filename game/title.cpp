#include "game/game.h"

namespace game {

void Game::DrawTitle() {}

}  // namespace game
