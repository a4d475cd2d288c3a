/*
 * Exposes the built-in picture table as a span and finds an entry by exact name with a linear
 * scan, returning null when absent.
 */
#include "art/embedded_art.h"

namespace art {

extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;

std::span<const EmbeddedFile> EmbeddedFiles() { return {kEmbeddedFiles, kEmbeddedFileCount}; }

const EmbeddedFile* FindEmbedded(std::string_view name) {
  for (const EmbeddedFile& f : EmbeddedFiles())
    if (name == f.name) return &f;
  return nullptr;
}

}  // namespace art
