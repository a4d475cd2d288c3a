// The media control command device: text commands to one MIDI device under an alias.
// The text is parsed, never executed: a path opens that file or fails.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"

namespace platform {

inline constexpr std::int32_t MCIERR_UNRECOGNIZED_COMMAND = 261;
inline constexpr std::int32_t MCIERR_INVALID_DEVICE_NAME = 263;
inline constexpr std::int32_t MCIERR_FILE_NOT_FOUND = 275;
inline constexpr std::int32_t MCIERR_DEVICE_OPEN = 263 + 1;  // alias already in use
inline constexpr std::int32_t MCIERR_BAD_ARGUMENT = 274;

class Winmm {
 public:
  explicit Winmm(MidiPlayer& player) : player_(player) {}
  // 0 on success; the reply, when asked for, fits in `replyLength` characters with its 0.
  std::int32_t mciSendStringA(const std::string& command, char* reply, std::int32_t replyLength,
                              HWND callback);

 private:
  MidiPlayer& player_;
  std::string alias_;  // empty while nothing is open
};

}  // namespace platform
