#include "tools/ddhost/script.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <unordered_set>

#include <nlohmann/json.hpp>


namespace ddhost {

namespace {

using json = nlohmann::ordered_json;  // the script's own order, for what is reported
using refhost::Answer;

// A number with a fraction or an exponent, or a whole number beyond 64 bits, is kept as written:
// what it stands for depends on the variable it is for (the nearest single of the number as
// written, not of a double read first). A number beyond a double's range is refused wherever it
// stands. JSON text gives no binary data, so the document keeps both as such.
enum class Mark : std::uint8_t { Number = 1, OutOfRange = 2 };
bool IsMarked(const json& j, Mark mark) {
  return j.is_binary() && j.get_binary().subtype() == static_cast<std::uint8_t>(mark);
}
// The text of a number kept as written.
std::string NumberText(const json& j) {
  const auto& bytes = j.get_binary();
  return {bytes.begin(), bytes.end()};
}

// What a device image's value is.
constexpr const char* kImageValue = "is a number, a text, true/false or null";

// The JSON files ddhost reads.
enum class FileOf : std::uint8_t { Script, Image };

// Builds the document as the parser reads it, refusing what the checks below could not see once
// it is built: nesting deeper than any script needs (the document and its messages are walked
// recursively) and a key that stands twice (the library would keep the last one only); and
// keeping a number as written where the library would read it into a double. Each step takes the
// same time however large the document grows: the keys of each open object are found through a hash
// set of their places in it (no copy of a key),
// and a value is appended to its object without the object's own look-up, which is linear.
class Builder final : public nlohmann::json_sax<json> {
 public:
  Builder(json& root, FileOf of) : root_(root), of_(of) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  // Only a number written with a minus comes as a signed one: 0 so is -0, which a FLOAT holds as
  // written.
  bool number_integer(number_integer_t value) override {
    if (value == 0) return Put(json::binary({'-', '0'}, static_cast<std::uint8_t>(Mark::Number)));
    return Put(value);
  }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t /*value*/, const string_t& text) override {
    // 1e-999 would be read as 0; 1e999 the library refuses itself (parse_error).
    double checked = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), checked).ec != std::errc()) {
      return Put(json::binary({}, static_cast<std::uint8_t>(Mark::OutOfRange)));
    }
    json::binary_t::container_type written(text.begin(), text.end());
    return Put(json::binary(std::move(written), static_cast<std::uint8_t>(Mark::Number)));
  }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& /*value*/) override { return Fail("binary data"); }
  bool start_object(std::size_t /*elements*/) override { return Open(json::object()); }
  bool key(string_t& key) override {
    if (stack_.back().keys->contains(std::string_view(key))) {
      return Fail("the key \"" + Named(key) + "\" stands twice in one object");
    }
    if (stack_.size() == 1) variable_ = key;
    key_ = std::move(key);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t /*elements*/) override { return Open(json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& /*last*/, const json::exception& e) override {
    // A number beyond a double's range the library would not even read: in an image, the value of
    // the variable it stands in, as every other refusal of its values says; elsewhere by its place.
    if (dynamic_cast<const json::out_of_range*>(&e) != nullptr) {
      if (of_ == FileOf::Image && !stack_.empty() && stack_.front().container->is_object()) {
        return Fail("the value of '" + Named(variable_) + "' " +
                    (stack_.size() == 1 ? "is a number beyond the range of a double" : kImageValue));
      }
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
  // The members of an open object by their places in it, hashed and compared by their keys, and
  // found by a key: a set of numbers, where a set of the keys would hold each key twice.
  struct ByKey {
    using is_transparent = void;
    const json::object_t::Container* members;
    std::string_view Key(std::size_t at) const { return (*members)[at].first; }
    std::string_view Key(std::string_view key) const { return key; }
    std::size_t operator()(auto k) const { return std::hash<std::string_view>{}(Key(k)); }
    bool operator()(auto a, auto b) const { return Key(a) == Key(b); }
  };
  using Keys = std::unordered_set<std::size_t, ByKey, ByKey>;
  // An open array or object; an object with the places of its keys.
  struct Level {
    json* container;
    std::unique_ptr<Keys> keys;
  };

  json* Place(json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& top = *stack_.back().container;
    if (top.is_array()) {
      top.push_back(std::move(value));
      return &top.back();
    }
    // The key is new to the object (key() saw to it): appended where the object's own insert
    // would first look for it.
    auto& members = static_cast<json::object_t::Container&>(top.get_ref<json::object_t&>());
    members.emplace_back(std::move(key_), std::move(value));
    stack_.back().keys->insert(members.size() - 1);
    return &members.back().second;
  }
  // Each value the document holds costs far more than its bytes in the file (a reply `{}` of
  // three bytes some 150 in all it makes): their count bounds what a file makes ddhost hold.
  bool Counted() {
    if (++values_ <= kMaxFileValues) return true;
    return Fail("more than " + std::to_string(kMaxFileValues) +
                " values (numbers, texts, true, false, null, lists and objects), the most ddhost reads");
  }
  bool Put(json value) {
    if (!Counted()) return false;
    Place(std::move(value));
    return true;
  }
  bool Open(json container) {
    if (stack_.size() == kMaxScriptDepth) {
      return Fail("nested deeper than " + std::to_string(kMaxScriptDepth) + " levels");
    }
    if (!Counted()) return false;
    json* placed = Place(std::move(container));
    std::unique_ptr<Keys> keys;
    if (placed->is_object()) {
      const ByKey byKey{&static_cast<const json::object_t::Container&>(placed->get_ref<const json::object_t&>())};
      keys = std::make_unique<Keys>(0, byKey, byKey);
    }
    stack_.push_back({placed, std::move(keys)});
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
  FileOf of_;
  std::size_t values_ = 0;
  std::vector<Level> stack_;
  // The key of the outermost object the parser is in: an image's variable.
  std::string variable_;
  std::string key_;
  std::string error_;
};

[[noreturn]] void Bad(FileOf of, const std::string& file, const std::string& why) {
  if (of == FileOf::Script) BadScript(file, why);
  BadImage(file, why);
}

// An open file, closed however its reading ends.
class OpenFile {
 public:
  explicit OpenFile(const std::string& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// The whole file, read until its end but never beyond kMaxFileBytes: a file that never ends
// (/dev/zero) or a larger one is refused as it is read, holding no more than the limit. A pipe
// is read as a file is.
std::string ReadFile(const std::string& file, FileOf of) {
  const std::string cannot = std::string("cannot read ") + (of == FileOf::Script ? "script" : "device image") + " '" +
                             file + "': ";
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) throw UsageError(cannot + "no such file");
  if (std::filesystem::is_directory(status)) throw UsageError(cannot + "it is a folder");
  const OpenFile in(file);
  if (in.Fd() < 0) throw UsageError(cannot + std::strerror(errno));
  std::string text;
  std::array<char, 1 << 16> chunk;
  for (;;) {
    const ssize_t n = ::read(in.Fd(), chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw UsageError(cannot + std::strerror(errno));
    if (n == 0) return text;
    const auto got = static_cast<std::size_t>(n);
    if (got > kMaxFileBytes - text.size()) {
      throw UsageError(cannot + "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, the most ddhost reads");
    }
    // Grown as the text grows, but never past the limit.
    if (text.size() + got > text.capacity()) {
      text.reserve(std::min(kMaxFileBytes, std::max(text.size() + got, 2 * text.capacity())));
    }
    text.append(chunk.data(), got);
  }
}

// A JSON document ddhost reads, checked as it is read.
json Parse(const std::string& file, std::string_view content, FileOf of) {
  auto bad = [&](const std::string& why) { Bad(of, file, why); };
  // The parser would stop at a NUL byte and take what stood before it.
  if (const auto nul = content.find('\0'); nul != std::string::npos) {
    bad("a NUL byte at byte " + std::to_string(nul + 1));
  }
  json document;
  Builder builder(document, of);
  if (!json::sax_parse(content, &builder)) bad(builder.Error());
  return document;
}

// A whole number of the script within [min, max], checked before anything narrows it.
std::optional<std::int64_t> Whole(const json& j, std::int64_t min, std::int64_t max) {
  // -0, kept as written, is 0.
  if (IsMarked(j, Mark::Number) && NumberText(j) == "-0") return Whole(json(0), min, max);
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
    // A number is entered as written, as if typed.
    if (v.is_number()) return Answer{Answer::Kind::Enter, 0, v.dump()};
    if (IsMarked(v, Mark::Number)) return Answer{Answer::Kind::Enter, 0, NumberText(v)};
    if (IsMarked(v, Mark::OutOfRange)) BadScript(file, which + ": the number entered is beyond the range of a double");
    BadScript(file, which + ": a value entered is a text or a number");
  }
  BadScript(file, which + " is none of \"ack\", \"abort\", {\"choose\": N}, {\"enter\": VALUE}");
}

// A value as written (a reply's; a device image's, which may be null); what it stands for is read
// once its variable's type is known.
Written WrittenOf(const json& j, const std::string& where, const std::string& file, FileOf of = FileOf::Script) {
  if (j.is_number_integer()) return {Written::Kind::Number, j.dump()};
  if (IsMarked(j, Mark::Number)) return {Written::Kind::Number, NumberText(j)};
  if (IsMarked(j, Mark::OutOfRange)) Bad(of, file, where + " is a number beyond the range of a double");
  if (j.is_string()) return {Written::Kind::Text, j.get<std::string>()};
  if (j.is_boolean()) return {Written::Kind::Boolean, j.get<bool>() ? "true" : "false"};
  // An image says of a variable that the device holds no value in it; a reply gives a value.
  if (j.is_null() && of == FileOf::Image) return {Written::Kind::Null, {}};
  Bad(of, file, where + (of == FileOf::Image ? std::string(" ") + kImageValue : " is a number, a text or true/false"));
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
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::to_string(n) == text;
  };
  const auto dot = key.find('.');
  const std::string_view k(key);
  if (!part(k.substr(0, dot)) || (dot != std::string::npos && !part(k.substr(dot + 1)))) {
    BadScript(file, "the device key \"" + Named(key) +
                        "\" is a command number, or a number and a transaction (\"40\", \"40.1\"), each from 0 to 65535");
  }
}

void ReadUser(Script& script, const json& value) {
  if (!value.is_array()) BadScript(script.file, "\"user\" is a list of answers");
  std::vector<Answer> answers;
  for (const auto& a : value) answers.push_back(AnswerOf(a, answers.size() + 1, script.file));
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

const std::string& Script::VariableOf(const ReplyValue& value) const {
  return replies.at(value.list).second.at(value.reply).values.at(value.index).first;
}

std::string Script::Where(const ReplyValue& value) const {
  return ValueWhere(VariableOf(value), ReplyWhich(value.reply + 1, replies.at(value.list).first));
}

void BadScript(const std::string& file, const std::string& why) {
  throw UsageError("bad script '" + file + "': " + why);
}

void BadImage(const std::string& file, const std::string& why) {
  throw UsageError("bad device image '" + file + "': " + why);
}

Script LoadScript(const std::string& file) {
  if (file.empty()) return Script{};
  return ParseScript(file, ReadFile(file, FileOf::Script));
}

Script ParseScript(const std::string& file, std::string_view content) {
  Script script;
  script.file = file;
  const json j = Parse(file, content, FileOf::Script);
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
      BadScript(file, "unknown part \"" + Named(key) + "\"");
    }
  }
  return script;
}

DeviceImage LoadDeviceImage(const std::string& file) {
  if (file.empty()) return DeviceImage{file, {}};
  return ParseDeviceImage(file, ReadFile(file, FileOf::Image));
}

DeviceImage ParseDeviceImage(const std::string& file, std::string_view content) {
  DeviceImage image;
  image.file = file;
  const json j = Parse(file, content, FileOf::Image);
  if (!j.is_object()) BadImage(file, "not a JSON object from variable names to values");
  for (const auto& [name, value] : j.items()) {
    image.values.emplace_back(name, WrittenOf(value, "the value of '" + Named(name) + "'", file, FileOf::Image));
  }
  return image;
}

}  // namespace ddhost
