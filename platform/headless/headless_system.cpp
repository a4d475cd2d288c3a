/*
 * Runs the program against virtual time and records what it did. The test moves `tick`, and
 * HeadlessMidi reads it through a clock function. Queued events are dispatched once due, and each
 * wait advances the clock. Frames, sound plays and MIDI commands are kept for the test to inspect.
 */
#include "platform/headless/headless_system.h"

#include <filesystem>

#include "platform/wav.h"

namespace platform {

// Every call is logged, even one that fails. Only a regular file opens, and a successful open
// stops play and rewinds to 0.
bool HeadlessMidi::Open(const std::string& path) {
  log.push_back("open " + path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  open = true;
  playing_ = false;
  position_ = 0;
  return true;
}

void HeadlessMidi::Close() {
  log.push_back("close");
  open = playing_ = false;
}

std::int32_t HeadlessMidi::Position() {
  if (!playing_) return position_;
  // While playing, the position is the stored one plus the time since Play, capped at the length.
  // For example, 1000 plus (102500 - 100000) gives 3500.
  const std::int32_t at = position_ + TickDiff(clock_(), startedAt_);
  return at < lengthMs ? at : lengthMs;
}

void HeadlessMidi::Play() {
  log.push_back("play");
  // A second Play while playing is logged but keeps the original start time.
  if (playing_) return;
  if (position_ >= lengthMs) position_ = lengthMs;
  playing_ = true;
  startedAt_ = clock_();
}

void HeadlessMidi::Stop() {
  log.push_back("stop");
  // Position is read before playing_ is cleared, so the elapsed time is frozen into position_.
  position_ = Position();
  playing_ = false;
}

void HeadlessMidi::Rewind() {
  log.push_back("rewind");
  playing_ = false;
  position_ = 0;
}

bool HeadlessMidi::IsPlaying() {
  // A piece that reaches lengthMs counts as stopped, though playing_ stays set.
  return playing_ && Position() < lengthMs;
}

HeadlessSystem::HeadlessSystem() : midi([this] { return tick; }) {
  // By default a wait moves the virtual clock on by the waited milliseconds.
  onWait = [this](std::int32_t ms) { Advance(ms); };
}

void HeadlessSystem::DoEvents() {
  // Events in queue order, each once its time has come.
  for (auto it = queue_.begin(); it != queue_.end();) {
    // An event whose time is still ahead of tick stays queued.
    if (TickDiff(tick, it->at) < 0) {
      ++it;
      continue;
    }
    const Event e = *it;
    it = queue_.erase(it);
    // With no WindowEvents set, due events are dropped.
    if (!events_) continue;
    if (e.kind == Event::kDown) events_->KeyDown(e.code, 0);
    if (e.kind == Event::kUp) events_->KeyUp(e.code, 0);
    if (e.kind == Event::kClose) events_->CloseRequested();
    it = queue_.begin();  // a handler may have queued or the program may have moved on
  }
}

void HeadlessSystem::WaitForMessage(std::int32_t ms) {
  // Wake early for a timed event that falls due within the wait.
  for (const Event& e : queue_) {
    // The wait returns at once when an event is already due; otherwise it is cut short at the
    // nearest due event. At tick 100000, with an event at 100030, a 50 ms wait becomes onWait(30).
    const std::int32_t due = TickDiff(e.at, tick);
    if (due <= 0) return;
    if (due < ms) ms = due;
  }
  if (onWait) onWait(ms);
}

void HeadlessSystem::SetDisplayMode(int width, int height, int bitsPerPixel) {
  // Only 640x480 at 16 bits is accepted. RestoreDisplayMode clears modeSet, after which Present
  // throws.
  if (width != 640 || height != 480 || bitsPerPixel != 16) throw Failure("display mode refused");
  modeSet = true;
}

void HeadlessSystem::Present(const std::uint16_t* pixels, int width, int height) {
  if (failPresent || !modeSet) throw Failure("display lost");
  lastFrame.assign(pixels, pixels + std::size_t(width) * height);
  ++frameCount;
  if (keepFrames) frames.push_back(lastFrame);
  if (onPresent) onPresent(lastFrame);
}

void HeadlessSystem::OpenSoundDevice() {
  if (failSoundDevice) throw Failure("no audio device");
}

LoadedSound HeadlessSystem::LoadSound(const std::string& path) {
  const WavInfo info = ReadWav(path).info;
  // The buffer id is the sound's index in soundFiles, pans, durations_ and startedAt_, which all
  // grow together.
  soundFiles.push_back(path);
  pans.push_back(0);
  durations_.push_back(info.DurationMs());
  startedAt_.emplace_back();
  return {static_cast<int>(soundFiles.size()) - 1, info};
}

void HeadlessSystem::PlaySound(int buffer) {
  const std::optional<Tick>& started = startedAt_.at(buffer);
  // A buffer still inside its duration is not restarted. With a duration of 500 and a start at
  // 100000, a play at 100400 keeps that start, and one at 100500 restarts it.
  const bool playing = started && TickDiff(tick, *started) < durations_.at(buffer);
  if (!playing) startedAt_.at(buffer) = tick;
  plays.push_back({tick, buffer, pans.at(buffer), !playing});
}

float HeadlessSystem::Rnd() {
  if (randoms.empty()) return 0.5f;
  const float r = randoms.front();
  randoms.pop_front();
  return r;
}

}  // namespace platform
