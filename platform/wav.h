// Reads the format of a PCM WAV file.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct WavInfo {
  int channels = 0, sampleRate = 0, bitsPerSample = 0;
  std::uint32_t dataBytes = 0;
  std::int32_t DurationMs() const {
    const std::uint64_t perSecond = std::uint64_t(sampleRate) * channels * (bitsPerSample / 8);
    return perSecond ? static_cast<std::int32_t>(std::uint64_t(dataBytes) * 1000 / perSecond) : 0;
  }
};

// Throws Failure naming the file when it is missing or not a PCM WAV file.
WavInfo ReadWavInfo(const std::string& path);

}  // namespace platform
