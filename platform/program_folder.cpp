/*
 * Finds the running executable's folder through /proc/self/exe, falling back to the working
 * directory, and tests whether a path exists, with errors read as absent.
 */
#include "platform/program_folder.h"

#include <filesystem>

namespace platform {

std::string ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path().string();
  return exe.parent_path().string();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace platform
