#include "game/game.h"

namespace game {

void Game::DrawStageClear() {}

}  // namespace game
