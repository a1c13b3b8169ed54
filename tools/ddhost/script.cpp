#include "tools/ddhost/script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/ddhost/commands.h"

namespace ddhost {

namespace {

using json = nlohmann::ordered_json;  // the script's own order, for what is reported
using refhost::Answer;

// A number as written that no double holds: too large a whole number to hold exactly, or beyond a
// double's range. Kept in the document as binary data, which JSON text cannot give.
enum class Fault : std::uint8_t { Inexact = 1, OutOfRange = 2 };
json Unheld(Fault fault) { return json::binary({}, static_cast<std::uint8_t>(fault)); }
bool IsUnheld(const json& j) { return j.is_binary(); }
std::string UnheldWhy(const json& j) {
  return j.get_binary().subtype() == static_cast<std::uint8_t>(Fault::Inexact) ? "a whole number too large to hold exactly"
                                                                              : "a number beyond the range of a double";
}

// Builds the document as the parser reads it, refusing what the checks below could not see once
// it is built: nesting deeper than any script needs (the document and its messages are walked
// recursively) and a key that stands twice (the library would keep the last one only); and
// marking a number the library would round into another one.
class Builder final : public nlohmann::json_sax<json> {
 public:
  explicit Builder(json& root) : root_(root) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t& text) override {
    // A whole number beyond 64 bits stays a number only where a double holds it exactly; a number
    // beyond a double's range (1e999, 1e-999) is not rounded into one. Either is marked, to be
    // refused where the script gives it, which the message names in place of the number.
    if (text.find_first_of(".eE") == string_t::npos) {
      double exact = 0;
      return WholeAsDouble(text, exact) ? Put(exact) : Put(Unheld(Fault::Inexact));
    }
    double checked = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), checked).ec != std::errc()) {
      return Put(Unheld(Fault::OutOfRange));
    }
    return Put(value);
  }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& /*value*/) override { return Fail("binary data"); }
  bool start_object(std::size_t /*elements*/) override { return Open(json::object()); }
  bool key(string_t& key) override {
    if (stack_.back()->contains(key)) return Fail("the key \"" + key + "\" stands twice in one object");
    key_ = std::move(key);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t /*elements*/) override { return Open(json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& /*last*/, const json::exception& e) override {
    // A number beyond a double's range the library would not even read: said by its place.
    if (dynamic_cast<const json::out_of_range*>(&e) != nullptr) {
      return Fail("a number beyond the range of a double at byte " + std::to_string(position));
    }
    // "[json.exception.parse_error.101] parse error at line 1, column 9: ...; last read: '...'":
    // the position, without what was read there (it may be a value).
    std::string what = e.what();
    if (const auto bracket = what.find("] "); bracket != std::string::npos) what.erase(0, bracket + 2);
    if (const auto last = what.find("; last read:"); last != std::string::npos) what.erase(last);
    return Fail(what);
  }

  const std::string& Error() const { return error_; }

 private:
  json* Place(json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(value));
      return &top.back();
    }
    json& slot = top[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Put(json value) {
    Place(std::move(value));
    return true;
  }
  bool Open(json container) {
    if (stack_.size() == kMaxScriptDepth) {
      return Fail("nested deeper than " + std::to_string(kMaxScriptDepth) + " levels");
    }
    stack_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  json& root_;
  std::vector<json*> stack_;
  std::string key_;
  std::string error_;
};

json Parse(const std::string& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) throw UsageError("cannot read script '" + file + "': no such file");
  if (std::filesystem::is_directory(status)) throw UsageError("cannot read script '" + file + "': it is a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw UsageError("cannot read script '" + file + "': " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw UsageError("cannot read script '" + file + "': " + std::strerror(errno));
  const std::string content = text.str();
  // The parser would stop at a NUL byte and take what stood before it.
  if (const auto nul = content.find('\0'); nul != std::string::npos) {
    BadScript(file, "a NUL byte at byte " + std::to_string(nul + 1));
  }
  json document;
  Builder builder(document);
  if (!json::sax_parse(content, &builder)) BadScript(file, builder.Error());
  return document;
}

// A whole number of the script within [min, max], checked before anything narrows it.
std::optional<std::int64_t> Whole(const json& j, std::int64_t min, std::int64_t max) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (max < 0 || v > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(v) < min) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < min || v > max) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

// Values entered and values replied are not echoed in messages: one may be the password.
Answer AnswerOf(const json& j, std::size_t n, const std::string& file) {
  const std::string which = "answer " + std::to_string(n);
  if (j == "ack") return Answer{};
  if (j == "abort") return Answer{Answer::Kind::Abort, 0, {}};
  if (j.is_object() && j.size() == 1 && j.contains("choose")) {
    const auto choice = Whole(j["choose"], kMin32, kMax32);
    if (!choice) BadScript(file, which + ": a choice is a whole number of 32 bits");
    return Answer{Answer::Kind::Choose, static_cast<std::int32_t>(*choice), {}};
  }
  if (j.is_object() && j.size() == 1 && j.contains("enter")) {
    const auto& v = j["enter"];
    if (v.is_string()) return Answer{Answer::Kind::Enter, 0, v.get<std::string>()};
    if (v.is_number()) return Answer{Answer::Kind::Enter, 0, v.dump()};
    if (IsUnheld(v)) BadScript(file, which + ": the number entered is " + UnheldWhy(v));
    BadScript(file, which + ": a value entered is a text or a number");
  }
  BadScript(file, which + " is none of \"ack\", \"abort\", {\"choose\": N}, {\"enter\": VALUE}");
}

// A whole number beyond 32 bits becomes a double where the double holds it exactly.
platform::Variant ValueOf(const json& j, const std::string& where, const std::string& file) {
  if (const auto v = Whole(j, kMin32, kMax32)) return platform::Variant::I4(static_cast<std::int32_t>(*v));
  if (j.is_number_integer()) {
    double exact = 0;
    if (!WholeAsDouble(j.dump(), exact)) BadScript(file, where + " is a whole number too large to hold exactly");
    return platform::Variant::R8(exact);
  }
  if (IsUnheld(j)) BadScript(file, where + " is " + UnheldWhy(j));
  if (j.is_number()) return platform::Variant::R8(j.get<double>());
  if (j.is_string()) return platform::Variant::Str(platform::Bstr(j.get<std::string>()));
  if (j.is_boolean()) return platform::Variant::Bool(j.get<bool>());
  BadScript(file, where + " is a number, a text or true/false");
}

std::uint8_t Byte(const json& j, const std::string& what, const std::string& file) {
  const auto v = Whole(j, 0, 255);
  if (!v) BadScript(file, what + " is a whole number from 0 to 255");
  return static_cast<std::uint8_t>(*v);
}

// The keys of "device": "40", or "40.1" for a transaction, written as the host writes the command
// it sends (a command and a transaction are 16-bit, not negative).
void CheckDeviceKey(const std::string& key, const std::string& file) {
  auto part = [](std::string_view text) {
    std::int16_t n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && n >= 0 && std::to_string(n) == text;
  };
  const auto dot = key.find('.');
  const std::string_view k(key);
  if (!part(k.substr(0, dot)) || (dot != std::string::npos && !part(k.substr(dot + 1)))) {
    BadScript(file, "the device key \"" + key + "\" is a command number, or a number and a transaction (\"40\", \"40.1\")");
  }
}

void ReadUser(Script& script, const json& value) {
  if (!value.is_array()) BadScript(script.file, "\"user\" is a list of answers");
  std::vector<Answer> answers;
  for (const auto& a : value) answers.push_back(AnswerOf(a, answers.size() + 1, script.file));
  script.user = std::move(answers);
}

void ReadDevice(Script& script, const json& value) {
  const std::string& file = script.file;
  if (!value.is_object()) BadScript(file, "\"device\" maps commands to lists of replies");
  for (const auto& [command, replies] : value.items()) {
    CheckDeviceKey(command, file);
    if (!replies.is_array()) BadScript(file, "the replies to " + command + " are a list");
    std::vector<refhost::DeviceReply> list;
    for (const auto& r : replies) {
      const std::string which = "reply " + std::to_string(list.size() + 1) + " to " + command;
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
            const std::string where = "the value of " + name + " in " + which;
            reply.values.emplace_back(name, ValueOf(x, where, file));
            script.replyValues.push_back({name, reply.values.back().second, where});
          }
        } else if (field == "data") {
          if (!v.is_array()) BadScript(file, "the data of " + which + " is a list of bytes");
          for (const auto& b : v) reply.data.push_back(Byte(b, "a data byte of " + which, file));
        } else {
          BadScript(file, "a reply has code, status, values and data, not " + field);
        }
      }
      list.push_back(std::move(reply));
    }
    script.replies.emplace_back(command, list.size());
    script.device.Script(command, std::move(list));
  }
}

// The user cancels during the n-th call of a builtin: {"DELAY": 1, "send": [2, 3]}.
void ReadAbort(Script& script, const json& value) {
  const std::string& file = script.file;
  if (!value.is_object()) BadScript(file, "\"abort\" maps builtins to the calls at which the user cancels");
  for (const auto& [builtin, calls] : value.items()) {
    if (!refhost::IsBuiltin(builtin)) BadScript(file, "no builtin is named '" + builtin + "'");
    auto& at = script.cancelAt[builtin];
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

void ReadNothing(Script& script, const json& value) {
  if (!value.is_array()) BadScript(script.file, "\"nothing\" is a list of item names");
  for (const auto& name : value) {
    if (!name.is_string()) BadScript(script.file, "\"nothing\" is a list of item names");
    script.nothing.push_back(name.get<std::string>());
  }
}

}  // namespace

void BadScript(const std::string& file, const std::string& why) {
  throw UsageError("bad script '" + file + "': " + why);
}

Script LoadScript(const std::string& file) {
  Script script;
  script.file = file;
  if (file.empty()) return script;
  const json j = Parse(file);
  if (!j.is_object()) BadScript(file, "not a JSON object");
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
      BadScript(file, "unknown part \"" + key + "\"");
    }
  }
  return script;
}

}  // namespace ddhost
