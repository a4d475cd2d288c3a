#include "game/game.h"

namespace game {

void Game::HandleQuit() { QuitSequence(); }

}  // namespace game
