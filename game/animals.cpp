#include "game/game.h"

namespace game {

void Game::MoveNezumi() {}
void Game::MoveMusi() {}
void Game::SpillTest(const Actor&, std::int16_t) {}

}  // namespace game
