// Figures for measuring the running game, printed to stderr only when DRIPRESCUE_STATS=1.
#pragma once

namespace platform::sdl {

class Stats {
 public:
  Stats();
  void Renderer(const char* name) const;
  void FramePresented();
  void Report() const;  // at the end: frames and their rate

 private:
  bool on_ = false;
  long frames_ = 0;
  double firstMs_ = 0, lastMs_ = 0;  // since the process started
};

}  // namespace platform::sdl
