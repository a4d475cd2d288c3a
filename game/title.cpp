#include <cmath>

#include "game/game.h"
#include "platform/program_folder.h"

namespace game {

void Game::DrawTitle() {
  platform::DirectDrawSurface7& back = *BackBuffer;
  // The artwork shrinks by 10 pixels each way every 100 ms until it is 440 x 90.
  if (platform::MoreThan(Now(), StageStart, 100)) {
    TitleW -= 10;
    TitleH -= 10;
    if (TitleW <= 440) {
      TitleW = 440;
      TitleH = 90;
    }
    StageStart = Now();
  }
  // Centred across, and raised 100 pixels above the middle.
  const auto left = static_cast<std::int32_t>(std::nearbyint((640 - TitleW) / 2.0));
  const auto top = static_cast<std::int32_t>(std::nearbyint((480 - TitleH) / 2.0 - 100));
  screen::StretchedKeyedCopy(back, RECT{left, top, left + TitleW, top + TitleH}, *SurfTitle,
                             screen::Whole(DescTitle));
  if (TitleW != 440) return;

  screen::TextStyle(back, Form1.Font, 20, 0xFFFF);
  if (!platform::FileExists(RecordPath()) || RecStage() == 0) {
    back.DrawText(220, 350, "SHIFTキーを押してください。", false);
  } else {
    back.DrawText(190, 320, "前回の続きからゲームを始めますか？", false);
    back.DrawText(220, 350, "はい・・・Ｙキー　いいえ・・・Ｎキー", false);
  }
  screen::OpaqueCopy(back, 250, 400, *SurfRogo, screen::Whole(DescRogo));
  Cleared = kTrue;
}

}  // namespace game
