#include "tools/ddhost/json_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include "tools/ddhost/names.h"
#include "tools/ddhost/usage_error.h"

namespace ddhost {

namespace {

// What a device image's value is.
constexpr const char* kImageValue = "is a number, a text, true/false or null";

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

}  // namespace

void Bad(FileOf of, const std::string& file, const std::string& why) {
  throw UsageError((of == FileOf::Script ? "bad script '" : "bad device image '") + file + "': " + why);
}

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
json ObjectOf(const std::string& file, std::string_view content, FileOf of, const std::string& notAnObject) {
  auto bad = [&](const std::string& why) { Bad(of, file, why); };
  // The parser would stop at a NUL byte and take what stood before it.
  if (const auto nul = content.find('\0'); nul != std::string::npos) {
    bad("a NUL byte at byte " + std::to_string(nul + 1));
  }
  json document;
  Builder builder(document, of);
  if (!json::sax_parse(content, &builder)) bad(builder.Error());
  if (!document.is_object()) bad(notAnObject);
  return document;
}

Written WrittenOf(const json& j, const std::string& where, const std::string& file, FileOf of) {
  if (j.is_number_integer()) return {Written::Kind::Number, j.dump()};
  if (IsMarked(j, Mark::Number)) return {Written::Kind::Number, NumberText(j)};
  if (IsMarked(j, Mark::OutOfRange)) Bad(of, file, where + " is a number beyond the range of a double");
  if (j.is_string()) return {Written::Kind::Text, j.get<std::string>()};
  if (j.is_boolean()) return {Written::Kind::Boolean, j.get<bool>() ? "true" : "false"};
  // An image says of a variable that the device holds no value in it; a reply gives a value.
  if (j.is_null() && of == FileOf::Image) return {Written::Kind::Null, {}};
  Bad(of, file, where + (of == FileOf::Image ? std::string(" ") + kImageValue : " is a number, a text or true/false"));
}

}  // namespace ddhost
