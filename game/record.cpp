#include "game/game.h"

namespace game {

void Game::ReadRecordAtStart() { BestTime = kNoBestTime; }
void Game::SaveRecord() {}
void Game::CompletionWrite() {}

}  // namespace game
