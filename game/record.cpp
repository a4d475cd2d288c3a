// The record file: 20 bytes, five little-endian signed 32-bit values, no header.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <utility>

#include "game/game.h"
#include "platform/files.h"
#include "platform/program_folder.h"

namespace game {

using platform::Failure;

namespace {

constexpr std::size_t kRecordBytes = 20;
// A save carries over whatever follows the 20 bytes, up to this much. A longer file is no
// record the game wrote: the save refuses it and leaves it as it is, rather than read it all.
constexpr std::size_t kLongestRecordFile = std::size_t{1} << 20;
using Bytes = std::string;

Failure FileFailure(const std::string& what, const std::string& path, const std::string& cause) {
  return Failure("cannot " + what + " the record file " + path + ": " + cause);
}
Failure FileFailure(const std::string& what, const std::string& path, int err) {
  return FileFailure(what, path, platform::FileCause(err));
}

// Up to `limit` bytes from the start of the file, or throws.
Bytes ReadUpTo(const std::string& path, std::size_t limit) {
  try {
    return platform::ReadRegularFile(path, limit);
  } catch (const platform::FileError& e) {
    throw FileFailure(e.Step(), path, e.Errno());
  }
}

Bytes Encode(const std::array<std::int32_t, 5>& record) {
  Bytes bytes(kRecordBytes, '\0');
  for (std::size_t slot = 0; slot < record.size(); ++slot) {
    const auto v = static_cast<std::uint32_t>(record[slot]);
    for (std::size_t b = 0; b < 4; ++b) bytes[slot * 4 + b] = static_cast<char>(v >> (8 * b));
  }
  return bytes;
}

// The file a save replaces: the record's path with its symbolic links followed to the end,
// so that a link stays a link and the file it leads to gets the new record. Throws an errno.
std::string FinalTarget(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path at = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at.string();
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) throw ec.value();
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  throw ELOOP;
}

std::string Folder(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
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

// A temporary file beside `target`, gone again unless it replaced the target. Throws an errno.
class TempFile {
 public:
  explicit TempFile(const std::string& target) : target_(target), name_(target + ".XXXXXX") {
    fd_ = ::mkstemp(name_.data());
    if (fd_ < 0) throw errno;
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!done_) ::unlink(name_.c_str());
  }
  // The whole content, on the disk before it takes the target's place.
  void Write(const Bytes& bytes, mode_t mode) {
    if (::fchmod(fd_, mode) != 0) throw errno;
    WriteAll(fd_, bytes);
    if (::fsync(fd_) != 0) throw errno;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw errno;
    if (::rename(name_.c_str(), target_.c_str()) != 0) throw errno;
    done_ = true;
  }

 private:
  std::string target_, name_;
  int fd_ = -1;
  bool done_ = false;
};

// The new 20 bytes, plus the old file's tail when it was longer, go to a temporary file
// beside it that then replaces it: a failure at any point leaves the old record whole.
void Replace(const std::string& path, Bytes bytes) {
  const std::string target = FinalTarget(path);
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (!existed && errno != ENOENT) throw errno;
  mode_t mode;
  if (existed) {
    // A record the user made read-only stays as it is.
    if (::access(path.c_str(), W_OK) != 0) throw errno;
    const Bytes oldBytes = ReadUpTo(path, kLongestRecordFile + 1);
    if (oldBytes.size() > kLongestRecordFile)
      throw FileFailure("write", path,
                        "longer than any record (over " + std::to_string(kLongestRecordFile) +
                            " bytes); left as it is");
    if (oldBytes.size() > kRecordBytes) bytes += oldBytes.substr(kRecordBytes);
    mode = old.st_mode & 07777;
  } else {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  }
  TempFile(target).Write(bytes, mode);
  // The rename itself should survive a power cut too; the record is already whole either way.
  const int dir = ::open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// Every failure, of whatever kind, becomes one Failure naming the record file.
void WriteRecord(const std::string& path, const std::array<std::int32_t, 5>& record) {
  try {
    Replace(path, Encode(record));
  } catch (const Failure&) {
    throw;
  } catch (int err) {
    throw FileFailure("write", path, err);
  } catch (const std::bad_alloc&) {
    throw FileFailure("write", path, "out of memory");
  } catch (const std::exception& e) {
    throw FileFailure("write", path, e.what());
  } catch (...) {
    throw FileFailure("write", path, "unknown failure");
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
  } catch (const std::bad_alloc&) {
    OrderlyEnd("out of memory");
  }
}

void Game::CompletionWrite() {
  Record = {0, 0, 0, 0, TotalTime < BestTime ? TotalTime : BestTime};
  WriteRecord(RecordPath(), Record);
}

}  // namespace game
