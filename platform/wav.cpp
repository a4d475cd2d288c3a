#include "platform/wav.h"

#include <fstream>
#include <vector>

#include "platform/types.h"

namespace platform {
namespace {

std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

}  // namespace

WavInfo ReadWavInfo(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot open sound file " + path);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::string(riff, riff + 4) != "RIFF" ||
      std::string(riff + 8, riff + 12) != "WAVE")
    throw Failure("not a WAV file: " + path);
  WavInfo info;
  bool haveFormat = false;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const std::string id(chunk, chunk + 4);
    const std::uint32_t size = Le32(chunk + 4);
    if (id == "fmt " && size >= 16 && size < 1024) {
      std::vector<unsigned char> f(size);
      if (!in.read(reinterpret_cast<char*>(f.data()), size)) break;
      if ((f[0] | (f[1] << 8)) != 1) throw Failure("not PCM: " + path);
      info.channels = f[2] | (f[3] << 8);
      info.sampleRate = static_cast<int>(Le32(&f[4]));
      info.bitsPerSample = f[14] | (f[15] << 8);
      haveFormat = true;
      if (size & 1) in.ignore(1);
    } else if (id == "data" && haveFormat) {
      info.dataBytes = size;
      if (info.channels < 1 || info.channels > 2 || info.sampleRate <= 0 ||
          (info.bitsPerSample != 8 && info.bitsPerSample != 16))
        throw Failure("unsupported WAV format: " + path);
      return info;
    } else {
      in.ignore(size + (size & 1));
    }
  }
  throw Failure("damaged WAV file: " + path);
}

}  // namespace platform
