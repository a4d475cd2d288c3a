#include "game/game.h"

namespace game {

void Game::HandleQuit() {
  // Only a game that has got somewhere is worth saving; anywhere else Esc just quits.
  const bool canSave =
      (Stage == 1 && Cleared == kTrue) || Stage == 2 || (Stage == 3 && Cleared == kFalse);
  if (!canSave) QuitSequence();
  platform::DirectDrawSurface7& back = *BackBuffer;
  screen::TextStyle(back, Form1.Font, 14, 0x80FFFF);
  back.DrawText(70, 150, "ゲームを保存しますか？以前のデータに上書きされます。", false);
  back.DrawText(120, 180, "はい・・・Ｙキー　いいえ・・・Ｎキー", false);
}

}  // namespace game
