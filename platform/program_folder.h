// Where the running program lies, and file existence.
#pragma once

#include <string>

namespace platform {

// The folder of the running executable, without a trailing separator.
std::string ExecutableFolder();
bool FileExists(const std::string& path);

}  // namespace platform
