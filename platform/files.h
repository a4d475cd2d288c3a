// Reading the program's data files. Only regular files are read, links followed, and opening
// never blocks: a named pipe or a device left where a data file should be is refused at once.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

namespace platform {

// Why a file could not be read: the step that failed ("open" or "read") and an errno value,
// EINVAL standing for "not a regular file".
class FileError : public Failure {
 public:
  FileError(std::string step, int err);
  const std::string& Step() const { return step_; }
  int Errno() const { return errno_; }

 private:
  std::string step_;
  int errno_;
};

// The words for an errno value, "not a regular file" for EINVAL.
std::string FileCause(int err);

// Up to `limit` bytes from the start of the regular file at `path`; throws FileError.
std::string ReadRegularFile(const std::string& path, std::size_t limit);

}  // namespace platform
