// The script of `ddhost run`: a JSON file with the user's answers, the device's replies, the
// builtin calls at which the user cancels, and the items the kernel resolves to Nothing. Every part is checked as it is read; a script of
// the wrong shape is bad input (UsageError).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "refhost/device.h"
#include "refhost/user.h"
#include "tools/ddhost/names.h"
#include "tools/ddhost/usage_error.h"
#include "tools/ddhost/written.h"

namespace ddhost {

struct Script {
  std::string file;
  std::optional<std::vector<refhost::Answer>> user;
  // The device's replies by key, in the script's order. A value a reply writes stands empty in
  // its reply until its variable's type is known; then the replies go to `device`.
  std::vector<std::pair<std::string, std::vector<refhost::DeviceReply>>> replies;
  refhost::Device device;
  // Each value a reply writes, as written, with its place in `replies` (list, reply, value), which
  // names its variable and says where the script gives it: a script may hold a million of them.
  struct ReplyValue {
    Written value;
    std::size_t list = 0;
    std::size_t reply = 0;
    std::size_t index = 0;
  };
  std::vector<ReplyValue> replyValues;
  // The variable a reply's value is for, and "the value of NAME in reply 2 to 40".
  const std::string& VariableOf(const ReplyValue& value) const;
  std::string Where(const ReplyValue& value) const;
  std::map<std::string, std::set<std::uint64_t>, std::less<>> cancelAt;
  std::vector<std::string> nothing;
};

// Reads and checks the script file; an empty name gives an empty script.
Script LoadScript(const std::string& file);
// The same for a script's content; `file` names it in messages.
Script ParseScript(const std::string& file, std::string_view content);

// "bad script 'FILE': WHY", as UsageError.
[[noreturn]] void BadScript(const std::string& file, const std::string& why);

}  // namespace ddhost
