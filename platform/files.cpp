/*
 * Reads the start of a regular file into a string, with errors carried by FileError as the failed
 * step plus an errno value. ReadRegularFile opens without blocking, refuses anything but a regular
 * file, then reads in chunks until end of file or `limit` bytes.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
// EINVAL is given its own wording because ReadRegularFile uses it for a path that opened but is
// not a regular file.
std::string FileCause(int err) {
  return err == EINVAL ? "not a regular file" : std::strerror(err);
}

FileError::FileError(std::string step, int err)
    : Failure(FileCause(err)), step_(std::move(step)), errno_(err) {}

std::string ReadRegularFile(const std::string& path, std::size_t limit) {
  // O_NONBLOCK keeps the open of a named pipe from waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw FileError("open", errno);
  struct stat st {};
  // Takes fstat's errno on failure, otherwise EINVAL for a non-regular file, otherwise 0.
  const int err = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
  if (err != 0) {
    ::close(fd);
    throw FileError("open", err);
  }
  std::string bytes;
  bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), limit));
  char buf[8192];
  while (bytes.size() < limit) {
    // Each read asks for at most what is left under `limit`. With a limit of 10000, the reads ask
    // for 8192 bytes and then 1808. A limit of 0 reads nothing and returns an empty string.
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - bytes.size()));
    if (n == 0) break;
    if (n < 0) {
      // A read interrupted by a signal is simply retried.
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw FileError("read", err);
    }
    bytes.append(buf, std::size_t(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace platform
