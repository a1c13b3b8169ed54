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

#include "refhost/host.h"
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

// The device as a host holds it after reading it: a value for each variable, in the file's order.
// The file is a JSON object from variable name to value (a number, a text, true/false, or null
// for no value); what the names and values must be is checked against the server when applied.
struct DeviceImage {
  std::string file;
  std::vector<std::pair<std::string, Written>> values;
};

// The most ddhost reads of a script or a device image: far more than the largest real script,
// and a bound on what a file that never ends (/dev/zero) can make it hold.
inline constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
// The most values (numbers, texts, true, false, null, lists, objects) such a file holds: far more
// than the largest real script, and a bound on the memory a file can make its reading take, which
// grows with its values more than with its bytes.
inline constexpr std::size_t kMaxFileValues = 1'000'000;

// Reads the device image file; an empty name gives an empty image.
DeviceImage LoadDeviceImage(const std::string& file);
// The same for an image's content; `file` names it in messages.
DeviceImage ParseDeviceImage(const std::string& file, std::string_view content);

// "bad device image 'FILE': WHY", as UsageError.
[[noreturn]] void BadImage(const std::string& file, const std::string& why);

// How deep a script may nest; the deepest part of a sound script (a reply's values or data)
// stands five deep.
inline constexpr std::size_t kMaxScriptDepth = 32;

// Reads and checks the script file; an empty name gives an empty script.
Script LoadScript(const std::string& file);
// The same for a script's content; `file` names it in messages.
Script ParseScript(const std::string& file, std::string_view content);

// "bad script 'FILE': WHY", as UsageError.
[[noreturn]] void BadScript(const std::string& file, const std::string& why);

}  // namespace ddhost
