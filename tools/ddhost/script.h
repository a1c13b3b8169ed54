// The script of `ddhost run`: a JSON file with the user's answers, the device's replies, the
// builtin calls at which the user cancels, and the items the kernel resolves to Nothing. Every part is checked as it is read; a script of
// the wrong shape is bad input (UsageError).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "refhost/host.h"

namespace ddhost {

struct Script {
  std::string file;
  std::optional<std::vector<refhost::Answer>> user;
  refhost::Device device;
  // The keys of `device` with the number of replies each, and each value a reply writes, with the
  // words that say where the script gives it.
  std::vector<std::pair<std::string, std::size_t>> replies;
  struct ReplyValue {
    std::string variable;
    platform::Variant value;
    std::string where;
  };
  std::vector<ReplyValue> replyValues;
  std::map<std::string, std::set<std::uint64_t>, std::less<>> cancelAt;
  std::vector<std::string> nothing;
};

// How deep a script may nest; the deepest part of a sound script (a reply's values or data)
// stands five deep.
inline constexpr std::size_t kMaxScriptDepth = 32;

// Reads and checks the script file; an empty name gives an empty script.
Script LoadScript(const std::string& file);

// "bad script 'FILE': WHY", as UsageError.
[[noreturn]] void BadScript(const std::string& file, const std::string& why);

}  // namespace ddhost
