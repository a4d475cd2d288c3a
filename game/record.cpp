// The record file: 20 bytes, five little-endian signed 32-bit values, no header.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/game.h"
#include "platform/files.h"
#include "platform/program_folder.h"

namespace game {

using platform::Failure;

namespace {

constexpr std::size_t kRecordBytes = 20;
using Bytes = std::string;

Failure FileFailure(const std::string& what, const std::string& path, int err) {
  return Failure("cannot " + what + " the record file " + path + ": " + platform::FileCause(err));
}

// Up to `limit` bytes from the start of the file, or throws.
Bytes ReadUpTo(const std::string& path, std::size_t limit) {
  try {
    return platform::ReadRegularFile(path, limit);
  } catch (const platform::FileError& e) {
    throw FileFailure(e.Step(), path, e.Errno());
  }
}

void WriteAll(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw n < 0 ? errno : ENOSPC;
    done += std::size_t(n);
  }
}

std::string Folder(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// The new 20 bytes, plus the old file's tail when it was longer, go to a temporary file
// beside it that then replaces it: a failure at any point leaves the old record whole.
void WriteRecord(const std::string& path, const std::array<std::int32_t, 5>& record) {
  Bytes bytes(kRecordBytes, '\0');
  for (std::size_t slot = 0; slot < record.size(); ++slot) {
    const auto v = static_cast<std::uint32_t>(record[slot]);
    for (std::size_t b = 0; b < 4; ++b) bytes[slot * 4 + b] = static_cast<char>(v >> (8 * b));
  }
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (!existed && errno != ENOENT) throw FileFailure("write", path, errno);
  mode_t mode;
  if (existed) {
    // A record the user made read-only stays as it is.
    if (::access(path.c_str(), W_OK) != 0) throw FileFailure("write", path, errno);
    const Bytes oldBytes = ReadUpTo(path, SIZE_MAX);
    if (oldBytes.size() > kRecordBytes) bytes += oldBytes.substr(kRecordBytes);
    mode = old.st_mode & 07777;
  } else {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  }

  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw FileFailure("write", path, errno);
  try {
    if (::fchmod(fd, mode) != 0) throw errno;
    WriteAll(fd, bytes);
    if (::fsync(fd) != 0) throw errno;
  } catch (int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw FileFailure("write", path, err);
  }
  if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw FileFailure("write", path, err);
  }
  // The rename itself should survive a power cut too; the record is already whole either way.
  const int dir = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

void Game::ReadRecordAtStart() {
  const std::string path = RecordPath();
  if (!platform::FileExists(path)) {
    BestTime = kNoBestTime;
    return;
  }
  // Bytes missing from a short file read as 0; anything past the 20th is not ours.
  Bytes bytes = ReadUpTo(path, kRecordBytes);
  bytes.resize(kRecordBytes, '\0');
  for (std::size_t slot = 0; slot < Record.size(); ++slot) {
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < 4; ++b)
      v |= std::uint32_t(static_cast<unsigned char>(bytes[slot * 4 + b])) << (8 * b);
    Record[slot] = static_cast<std::int32_t>(v);
  }
  BestTime = RecBest();
}

void Game::SaveRecord() {
  // In the ending the completion write has already stored the finished game, with its
  // best time; saving over it would only lose that.
  if (Stage == 3 && Cleared == kTrue) return;
  RecStage() = Cleared == kTrue ? Stage + 1 : Stage;
  RecTime1() = StageTime[1];
  RecTime2() = StageTime[2];
  RecBest() = BestTime;
  try {
    WriteRecord(RecordPath(), Record);
  } catch (const Failure& e) {
    OrderlyEnd(e.what());  // the player was quitting anyway: music off, display back
  }
}

void Game::CompletionWrite() {
  Record = {0, 0, 0, 0, TotalTime < BestTime ? TotalTime : BestTime};
  WriteRecord(RecordPath(), Record);
}

}  // namespace game
