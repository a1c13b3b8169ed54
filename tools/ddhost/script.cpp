/*
 * Turns a script's JSON text into a Script and stops with a UsageError at the first thing of the
 * wrong shape. ParseScript hands each top-level key to its own reader, which fills the matching
 * fields. For values in device replies the reader records what was written and its position,
 * leaving an empty slot that RunMethod fills once a host can tell the variable's type. Whether the
 * named items and variables exist is also checked there, not here.
 */
#include "tools/ddhost/script.h"

#include <charconv>
#include <limits>

#include "tools/ddhost/json_file.h"

namespace ddhost {

namespace {

using refhost::Answer;

// A whole number of the script within [min, max], checked before anything narrows it.
std::optional<std::int64_t> Whole(const json& j, std::int64_t min, std::int64_t max) {
  // -0, kept as written, is 0.
  if (IsMarked(j, Mark::Number) && NumberText(j) == "-0") return Whole(json(0), min, max);
  // Unsigned numbers are taken first because is_number_integer holds for them too, and one above
  // the signed 64-bit maximum would change its value if read as signed.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    // A negative max is refused before its cast, which would make it a huge limit; v is known to
    // be at most max before its own cast to signed, so that cast keeps the value.
    if (max < 0 || v > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(v) < min) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < min || v > max) return std::nullopt;
    return v;
  }
  // Fractions and other kinds of JSON value end here, so 3.5 is refused whatever the range.
  return std::nullopt;
}

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

// Values entered and values replied are not echoed in messages: one may be the password.
Answer AnswerOf(const json& j, std::size_t n, const std::string& file) {
  const std::string which = "answer " + std::to_string(n);
  if (j == "ack") return Answer{};
  if (j == "abort") return Answer{Answer::Kind::Abort, 0, {}};
  // Exactly one key is allowed, so an object with both choose and enter falls through to the last
  // message.
  if (j.is_object() && j.size() == 1 && j.contains("choose")) {
    const auto choice = Whole(j["choose"], kMin32, kMax32);
    if (!choice) BadScript(file, which + ": a choice is a whole number of 32 bits");
    return Answer{Answer::Kind::Choose, static_cast<std::int32_t>(*choice), {}};
  }
  if (j.is_object() && j.size() == 1 && j.contains("enter")) {
    const auto& v = j["enter"];
    if (v.is_string()) return Answer{Answer::Kind::Enter, 0, v.get<std::string>()};
    // A number is entered as written, as if typed.
    if (v.is_number()) return Answer{Answer::Kind::Enter, 0, v.dump()};
    if (IsMarked(v, Mark::Number)) return Answer{Answer::Kind::Enter, 0, NumberText(v)};
    if (IsMarked(v, Mark::OutOfRange)) BadScript(file, which + ": the number entered is beyond the range of a double");
    BadScript(file, which + ": a value entered is a text or a number");
  }
  BadScript(file, which + " is none of \"ack\", \"abort\", {\"choose\": N}, {\"enter\": VALUE}");
}

std::uint8_t Byte(const json& j, const std::string& what, const std::string& file) {
  const auto v = Whole(j, 0, 255);
  if (!v) BadScript(file, what + " is a whole number from 0 to 255");
  return static_cast<std::uint8_t>(*v);
}

// The keys of "device": "40", or "40.1" for a transaction, written as the host writes the command
// it sends (a command and a transaction are numbers of 16 bits, 0 to 65535, as HART numbers them).
void CheckDeviceKey(const std::string& key, const std::string& file) {
  auto part = [](std::string_view text) {
    std::uint16_t n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars fails on an empty text and on 65536, the end check refuses 40x, and writing the
    // number back refuses 040, so each number has one spelling.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::to_string(n) == text;
  };
  const auto dot = key.find('.');
  const std::string_view k(key);
  // Without a dot, substr takes the whole key and the second test is skipped; "40." fails on its
  // empty transaction, and "40.1.2" because reading "1.2" stops at the dot.
  if (!part(k.substr(0, dot)) || (dot != std::string::npos && !part(k.substr(dot + 1)))) {
    BadScript(file, "the device key \"" + Named(key) +
                        "\" is a command number, or a number and a transaction (\"40\", \"40.1\"), each from 0 to 65535");
  }
}

void ReadUser(Script& script, const json& value) {
  if (!value.is_array()) BadScript(script.file, "\"user\" is a list of answers");
  std::vector<Answer> answers;
  // The size before the push makes the first answer number 1, matching the count ScriptUser
  // reports when an answer is refused.
  for (const auto& a : value) answers.push_back(AnswerOf(a, answers.size() + 1, script.file));
  // Even an empty list sets user, so RunMethod then takes a script user without answers and not
  // the terminal.
  script.user = std::move(answers);
}

std::string ReplyWhich(std::size_t reply, std::string_view command) {
  return "reply " + std::to_string(reply) + " to " + std::string(command);
}
std::string ValueWhere(std::string_view variable, const std::string& which) {
  return "the value of " + Named(variable) + " in " + which;
}

void ReadDevice(Script& script, const json& value) {
  const std::string& file = script.file;
  if (!value.is_object()) BadScript(file, "\"device\" maps commands to lists of replies");
  for (const auto& [command, replies] : value.items()) {
    CheckDeviceKey(command, file);
    if (!replies.is_array()) BadScript(file, "the replies to " + command + " are a list");
    // The index this command's list gets when it is appended after the loop; the positions
    // recorded meanwhile depend on it.
    const std::size_t at = script.replies.size();
    std::vector<refhost::DeviceReply> list;
    for (const auto& r : replies) {
      const std::string which = ReplyWhich(list.size() + 1, command);
      if (!r.is_object()) BadScript(file, which + " is an object");
      refhost::DeviceReply reply;
      for (const auto& [field, v] : r.items()) {
        if (field == "code") {
          reply.code = Byte(v, "the code of " + which, file);
        } else if (field == "status") {
          reply.status = Byte(v, "the status of " + which, file);
        } else if (field == "values") {
          if (!v.is_object()) BadScript(file, "the values of " + which + " map variables to values");
          for (const auto& [name, x] : v.items()) {
            Written written = WrittenOf(x, ValueWhere(name, which), file);
            // Both sizes are read before the reply and its value are appended, so they are the
            // indexes these will get: the first value of the second reply in the first list is
            // stored as 0, 1, 0.
            script.replyValues.push_back({std::move(written), at, list.size(), reply.values.size()});
            reply.values.emplace_back(name, platform::Variant());
          }
        } else if (field == "data") {
          if (!v.is_array()) BadScript(file, "the data of " + which + " is a list of bytes");
          for (const auto& b : v) reply.data.push_back(Byte(b, "a data byte of " + which, file));
        } else {
          BadScript(file, "a reply has code, status, values and data, not " + Named(field));
        }
      }
      list.push_back(std::move(reply));
    }
    script.replies.emplace_back(command, std::move(list));
  }
}

// The user cancels during the n-th call of a builtin: {"DELAY": 1, "send": [2, 3]}.
void ReadAbort(Script& script, const json& value) {
  const std::string& file = script.file;
  if (!value.is_object()) BadScript(file, "\"abort\" maps builtins to the calls at which the user cancels");
  for (const auto& [builtin, calls] : value.items()) {
    if (!refhost::IsBuiltin(builtin)) BadScript(file, "no builtin is named '" + Named(builtin) + "'");
    auto& at = script.cancelAt[builtin];
    // A lone number is wrapped in a list, so that 1 and [1] take the same path.
    for (const auto& n : calls.is_array() ? calls : json::array({calls})) {
      if (!n.is_number_unsigned() || n.get<std::uint64_t>() < 1) {
        BadScript(file, "the calls of " + builtin + " to abort at are whole numbers counted from 1");
      }
      if (!at.insert(n.get<std::uint64_t>()).second) {
        BadScript(file, "call " + n.dump() + " of " + builtin + " to abort at stands twice");
      }
    }
  }
}

// Checks only that the names are texts; CheckScriptNames later asks the host whether such items
// exist.
void ReadNothing(Script& script, const json& value) {
  if (!value.is_array()) BadScript(script.file, "\"nothing\" is a list of item names");
  for (const auto& name : value) {
    if (!name.is_string()) BadScript(script.file, "\"nothing\" is a list of item names");
    script.nothing.push_back(name.get<std::string>());
  }
}

}  // namespace

// The reference points into replies, so it holds only while those lists stay unchanged.
const std::string& Script::VariableOf(const ReplyValue& value) const {
  return replies.at(value.list).second.at(value.reply).values.at(value.index).first;
}

// The stored reply index counts from 0 and the message from 1, so index 1 reads as reply 2.
std::string Script::Where(const ReplyValue& value) const {
  return ValueWhere(VariableOf(value), ReplyWhich(value.reply + 1, replies.at(value.list).first));
}

void BadScript(const std::string& file, const std::string& why) { Bad(FileOf::Script, file, why); }

Script LoadScript(const std::string& file) { return Load(file, FileOf::Script, &ParseScript); }

Script ParseScript(const std::string& file, std::string_view content) {
  Script script;
  script.file = file;
  const json j = ObjectOf(file, content, FileOf::Script, "not a JSON object");
  for (const auto& [key, value] : j.items()) {
    if (key == "user") {
      ReadUser(script, value);
    } else if (key == "device") {
      ReadDevice(script, value);
    } else if (key == "abort") {
      ReadAbort(script, value);
    } else if (key == "nothing") {
      ReadNothing(script, value);
    } else {
      BadScript(file, "unknown part \"" + Named(key) + "\"");
    }
  }
  return script;
}

}  // namespace ddhost
