// The playing time of a standard MIDI file, from its tempo map.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::sdl {

// Milliseconds from the start to the last event of any track; nullopt for a file that is
// not a readable standard MIDI file.
std::optional<std::int64_t> MidiLengthMs(std::string_view bytes);

}  // namespace platform::sdl
