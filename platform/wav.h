// Reads a PCM WAV file and its format.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct WavInfo {
  int channels = 0, sampleRate = 0, bitsPerSample = 0;
  std::uint32_t dataBytes = 0;  // the samples the file holds, a cut-short data chunk cut too
  std::int32_t DurationMs() const {
    const std::uint64_t perSecond = std::uint64_t(sampleRate) * channels * (bitsPerSample / 8);
    return perSecond ? static_cast<std::int32_t>(std::uint64_t(dataBytes) * 1000 / perSecond) : 0;
  }
};

struct WavFile {
  WavInfo info;
  std::string bytes;  // the whole file
};

// The whole file and its format. Throws Failure naming the file when it is missing, not a
// regular file, not a PCM WAV file, or longer than a minute of sound: a header that declares
// an absurd rate must not turn a small file into a huge buffer.
WavFile ReadWav(const std::string& path);

}  // namespace platform
