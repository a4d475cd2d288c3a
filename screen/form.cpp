/*
 * Fills the window's picture boxes from the bitmaps built into the program, then shows the window.
 * Show decodes the pictures and picks the font only until one call succeeds, guarded by loaded_.
 * Every call then registers the form for window events. The form forwards those events to the
 * KeyHandlers given at construction.
 */
#include "screen/form.h"

#include <utility>

#include "art/embedded_art.h"

namespace screen {
namespace {

// Throws Failure naming the picture when it is not embedded or does not decode.
void LoadPicture(PictureBox& box, const char* name) {
  const art::EmbeddedFile* file = art::FindEmbedded(name);
  if (!file) throw platform::Failure(std::string("picture missing from the program: ") + name);
  auto picture = platform::DecodeBmp({file->data, file->size});
  if (!picture) throw platform::Failure(std::string("picture cannot be read: ") + name);
  box.Picture = std::move(*picture);
  // dc points at the box's own Picture, so it is set after the move; a copied PictureBox would
  // still point at this one.
  box.dc = platform::DeviceContext{nullptr, &box.Picture};
}

}  // namespace

Form1::Form1(platform::System& sys, KeyHandlers& handlers) : sys_(sys), handlers_(handlers) {}

void Form1::Show() {
  if (!loaded_) {
    const std::pair<PictureBox*, const char*> pictures[] = {{&PicHaikei, "PicHaikei"},
                                                            {&PicChara, "PicChara"},
                                                            {&PicSuiteki, "PicSuiteki"},
                                                            {&PicGO, "PicGO"},
                                                            {&PicDog1, "PicDog1"},
                                                            {&PicDog2, "PicDog2"},
                                                            {&PicBird, "PicBird"},
                                                            {&PicFlote, "PicFlote"},
                                                            {&PicClear, "PicClear"},
                                                            {&PicNezumi, "PicNezumi"},
                                                            {&PicBakuhatu, "PicBakuhatu"},
                                                            {&PicKobore, "PicKobore"},
                                                            {&PicMusi, "PicMusi"},
                                                            {&PicFun, "PicFun"},
                                                            {&PicTitle, "PicTitle"},
                                                            {&PicRogo, "PicRogo"},
                                                            {&PicGC, "PicGC"},
                                                            {&PicNR, "PicNR"}};
    // The first failure stops Show before the font or the window, with loaded_ still false, so a
    // later Show loads every picture again.
    for (auto& [box, name] : pictures) LoadPicture(*box, name);
    Font.face = platform::FontFace::LoadDefaultJapanese();
    loaded_ = true;
  }
  sys_.SetWindowEvents(this);
  sys_.ShowWindow();
}

}  // namespace screen
