/*
 * Parses media control command strings and turns them into calls on one MidiPlayer. A command is
 * split into words, with quotes allowed around a word that holds blanks. "open" binds the player
 * to a lowercase alias. Every later command must name that alias, until "close" clears it. Results
 * are MCIERR codes, and "status mode" copies its answer into the caller's buffer.
 */
#include "platform/mci.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {
namespace {

std::string Lower(std::string s) {
  // The cast through unsigned char keeps tolower defined for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Words split at blanks; a double-quoted word may hold blanks. nullopt for an open quote.
std::optional<std::vector<std::string>> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    // A quoted word runs to the next quote without the quotes. So `open "a b.mid" alias Bgm` gives
    // four words, and "" gives an empty word.
    if (text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      if (end == std::string::npos) return std::nullopt;
      words.push_back(text.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

void Reply(char* reply, std::int32_t length, const char* text) {
  if (!reply || length <= 0) return;
  // The reply is cut to fit with its terminator. With a length of 5, "playing" becomes "play".
  const std::size_t n = std::min<std::size_t>(std::strlen(text), std::size_t(length) - 1);
  std::memcpy(reply, text, n);
  reply[n] = '\0';
}

}  // namespace

std::int32_t Winmm::mciSendStringA(const std::string& command, char* reply,
                                   std::int32_t replyLength, HWND /*callback*/) {
  const auto words = Words(command);
  if (!words || words->size() < 2) return MCIERR_UNRECOGNIZED_COMMAND;
  const std::string verb = Lower((*words)[0]);

  if (verb == "open") {
    // "open" needs exactly four words: the verb, the path, "alias" and the name. Only one device
    // may be open at a time.
    if (words->size() != 4 || Lower((*words)[2]) != "alias") return MCIERR_BAD_ARGUMENT;
    if (!alias_.empty()) return MCIERR_DEVICE_OPEN;
    if (!player_.Open((*words)[1])) return MCIERR_FILE_NOT_FOUND;
    // The alias is stored lowercase, so later commands match it whatever its case.
    alias_ = Lower((*words)[3]);
    return 0;
  }
  if (alias_.empty() || Lower((*words)[1]) != alias_) return MCIERR_INVALID_DEVICE_NAME;

  const std::size_t n = words->size();
  if (verb == "play" && n == 2) {
    player_.Play();
  } else if (verb == "stop" && n == 2) {
    player_.Stop();
  } else if (verb == "close" && n == 2) {
    player_.Close();
    alias_.clear();
  } else if (verb == "seek" && n == 4 && Lower((*words)[2]) == "to" && (*words)[3] == "0") {
    player_.Rewind();
  } else if (verb == "status" && n == 3 && Lower((*words)[2]) == "mode") {
    Reply(reply, replyLength, player_.IsPlaying() ? "playing" : "stopped");
  } else {
    return MCIERR_UNRECOGNIZED_COMMAND;
  }
  return 0;
}

}  // namespace platform
