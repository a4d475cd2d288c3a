/*
 * Loads a sound file of at most kLongestFile bytes and finds its format and its samples. ReadWav
 * turns file errors into Failure and passes the bytes to Parse. Parse walks the RIFF chunks and
 * takes the fields of each usable fmt chunk. It returns at the first data chunk that follows one,
 * once the format and the length pass.
 */
#include "platform/wav.h"

#include <algorithm>
#include <string_view>

#include "platform/files.h"
#include "platform/types.h"

namespace platform {
namespace {

// Longer than a minute of 16-bit stereo sound at any usual rate.
constexpr std::size_t kLongestFile = std::size_t{64} << 20;
constexpr std::uint64_t kLongestSeconds = 60;

std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

WavInfo Parse(const std::string& bytes, const std::string& path) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::string_view all(bytes);
  // Compares n with size - pos so that pos + n cannot overflow, which needs pos <= all.size().
  const auto fits = [&](std::size_t pos, std::size_t n) { return n <= all.size() - pos; };
  if (!fits(0, 12) || all.substr(0, 4) != "RIFF" || all.substr(8, 4) != "WAVE")
    throw Failure("not a WAV file: " + path);
  WavInfo info;
  bool haveFormat = false;
  // pos <= all.size() is tested first because a large skipped size can carry pos past the end.
  for (std::size_t pos = 12; pos <= all.size() && fits(pos, 8);) {
    const std::string_view id = all.substr(pos, 4);
    const std::uint32_t size = Le32(p + pos + 4);
    pos += 8;
    if (id == "fmt " && size >= 16 && fits(pos, size)) {
      const unsigned char* f = p + pos;
      // Tag 1 is PCM; channels sit at offset 2, the rate at 4 and the bits per sample at 14.
      if ((f[0] | (f[1] << 8)) != 1) throw Failure("not PCM: " + path);
      info.channels = f[2] | (f[3] << 8);
      info.sampleRate = static_cast<int>(Le32(f + 4));
      info.bitsPerSample = f[14] | (f[15] << 8);
      haveFormat = true;
    } else if (id == "data" && haveFormat) {
      if (info.channels < 1 || info.channels > 2 || info.sampleRate <= 0 ||
          (info.bitsPerSample != 8 && info.bitsPerSample != 16))
        throw Failure("unsupported WAV format: " + path);
      // A data chunk cut short, or declared with a placeholder size, holds what is there.
      info.dataBytes = static_cast<std::uint32_t>(std::min<std::size_t>(size, all.size() - pos));
      // Bytes per frame are 1, 2 or 4 once the check above passes; for stereo 16-bit, 1,000,000
      // bytes are 250,000 frames.
      const std::uint64_t frames = info.dataBytes / (info.channels * info.bitsPerSample / 8);
      if (frames > kLongestSeconds * std::uint64_t(info.sampleRate))
        throw Failure("sound effect longer than a minute: " + path);
      return info;
    }
    // Chunks are padded to an even size, so a 17-byte chunk moves pos by 8 + 18.
    pos += std::size_t{size} + (size & 1);
  }
  throw Failure("damaged WAV file: " + path);
}

}  // namespace

WavFile ReadWav(const std::string& path) {
  WavFile wav;
  try {
    wav.bytes = ReadRegularFile(path, kLongestFile + 1);
  } catch (const FileError& e) {
    throw Failure("cannot " + e.Step() + " sound file " + path + ": " + e.what());
  }
  if (wav.bytes.size() > kLongestFile) throw Failure("sound file too long: " + path);
  wav.info = Parse(wav.bytes, path);
  return wav;
}

}  // namespace platform
