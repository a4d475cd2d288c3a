#include "game/game.h"

namespace game {

void Game::MoveChara() {}

}  // namespace game
