/*
 * Finds how long a standard MIDI file plays: each track's events are walked only to find its last
 * tick and its tempo changes, and ticks then become milliseconds. Reader is a bounds-checked
 * cursor whose failure flag sticks, so callers read freely and test Ok once. All tracks add their
 * tempos to one shared map, and the longest track is timed against it.
 */
#include "platform/sdl/midi_length.h"

#include <algorithm>
#include <map>

namespace platform::sdl {
namespace {

class Reader {
 public:
  Reader(std::string_view bytes) : s_(bytes) {}
  bool Has(std::size_t n) const { return s_.size() - at_ >= n; }
  bool AtEnd() const { return at_ >= s_.size(); }
  // Reading past the end gives 0 and clears ok_ for good.
  std::uint8_t Byte() { return Has(1) ? std::uint8_t(s_[at_++]) : (ok_ = false, 0); }
  std::uint8_t Peek() const { return Has(1) ? std::uint8_t(s_[at_]) : 0; }
  std::uint32_t Big(int n) {
    std::uint32_t v = 0;
    while (n--) v = (v << 8) | Byte();
    return v;
  }
  // Seven bits per byte while the high bit says more follow, so 0x81 0x00 gives 128; four bytes
  // without an end fail.
  std::uint32_t VarLen() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = Byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return v;
  }
  void Skip(std::size_t n) {
    if (!Has(n)) ok_ = false;
    at_ = std::min(s_.size(), at_ + n);
  }
  std::string_view Take(std::size_t n) {
    if (!Has(n)) ok_ = false;
    n = std::min(n, s_.size() - at_);
    const auto part = s_.substr(at_, n);
    at_ += n;
    return part;
  }
  bool Ok() const { return ok_; }

 private:
  std::string_view s_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// Reads one track; records its tempo changes and returns the tick of its last event.
std::optional<std::uint64_t> ReadTrack(std::string_view data,
                                       std::map<std::uint64_t, std::uint32_t>& tempos) {
  Reader r(data);
  std::uint64_t tick = 0;
  std::uint8_t status = 0;
  while (!r.AtEnd() && r.Ok()) {
    tick += r.VarLen();
    // A data byte here means running status: the previous status is reused, and the byte is left
    // for the event.
    if (r.Peek() & 0x80) status = r.Byte();
    if (status == 0xFF) {
      const std::uint8_t type = r.Byte();
      const std::uint32_t len = r.VarLen();
      if (type == 0x51 && len == 3) {
        // A later tempo at the same tick, from any track, overwrites the earlier one.
        tempos[tick] = r.Big(3);
      } else {
        r.Skip(len);
      }
      if (type == 0x2F) break;
      status = 0;  // meta and system events cancel running status
    } else if (status == 0xF0 || status == 0xF7) {
      r.Skip(r.VarLen());
      status = 0;
    } else if (status >= 0x80) {
      const int kind = status & 0xF0;
      // Program change and channel pressure carry one data byte, the other channel messages two.
      r.Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2);
    } else {
      return std::nullopt;  // data byte without a status
    }
  }
  if (!r.Ok()) return std::nullopt;
  return tick;
}

}  // namespace

std::optional<std::int64_t> MidiLengthMs(std::string_view bytes) {
  Reader r(bytes);
  if (r.Take(4) != "MThd" || r.Big(4) != 6) return std::nullopt;
  r.Big(2);  // format
  const std::uint32_t tracks = r.Big(2);
  const std::uint32_t division = r.Big(2);
  if (!r.Ok() || division == 0) return std::nullopt;

  std::map<std::uint64_t, std::uint32_t> tempos;  // tick -> microseconds per quarter note
  std::uint64_t last = 0;
  for (std::uint32_t i = 0; i < tracks; ++i) {
    const std::string_view id = r.Take(4);
    const std::uint32_t len = r.Big(4);
    const std::string_view data = r.Take(len);
    if (!r.Ok()) return std::nullopt;
    if (id != "MTrk") continue;  // unknown chunks are passed over
    const auto end = ReadTrack(data, tempos);
    if (!end) return std::nullopt;
    last = std::max(last, *end);
  }

  if (division & 0x8000) {  // SMPTE: frames per second and ticks per frame
    // The high byte read as signed is minus the frame rate, so -25 gives 25.
    const int fps = -static_cast<std::int8_t>(division >> 8);
    const int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame <= 0) return std::nullopt;
    // 3000 ticks at 25 frames of 40 ticks take 3000 * 1000 / 1000 = 3000 ms.
    return static_cast<std::int64_t>(last * 1000 / (std::uint64_t(fps) * perFrame));
  }
  double us = 0;
  std::uint64_t tick = 0;
  std::uint32_t tempo = 500000;  // 120 beats a minute until told otherwise
  // Each span is timed at the tempo in force before it: 960 ticks at 500000 µs a quarter with
  // division 480 take 1000 ms.
  for (const auto& [at, value] : tempos) {
    if (at >= last) break;
    us += double(at - tick) * tempo / division;
    tick = at;
    tempo = value;
  }
  us += double(last - tick) * tempo / division;
  return static_cast<std::int64_t>(us / 1000.0);
}

}  // namespace platform::sdl
