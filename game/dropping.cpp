#include "game/game.h"

namespace game {

void Game::MoveFun() {}
void Game::MoveBakuhatu() {}

}  // namespace game
