// Figures for measuring the running game, printed to stderr only when DRIPRESCUE_STATS=1.
#pragma once

namespace platform::sdl {

class Stats {
 public:
  Stats();
  void Renderer(const char* name) const;
  // `presentCpuMs`: the processor time the showing of the frame took.
  void FramePresented(double presentCpuMs);
  bool On() const { return on_; }
  void Report() const;  // at the end: frames, their rate and the largest gap

 private:
  bool on_ = false;
  long frames_ = 0;
  double firstMs_ = 0, lastMs_ = 0;  // since the process started
  double largestGapMs_ = 0;          // between two frames shown one after the other
  double presentCpuMs_ = 0;
};

}  // namespace platform::sdl
