// The pictures of art/, built into the program.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace art {

struct EmbeddedFile {
  const char* name;  // file name without ".bmp"
  const unsigned char* data;
  std::size_t size;
};

std::span<const EmbeddedFile> EmbeddedFiles();
const EmbeddedFile* FindEmbedded(std::string_view name);  // nullptr if absent

}  // namespace art
