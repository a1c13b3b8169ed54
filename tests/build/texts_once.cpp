// Lists the device texts of 120 characters or more that the sources write more than once.
//   texts_once PATH...
// A PATH is a file or a folder (its .h, .cpp and .def files, all the way down). A text is what the
// compiler makes of adjacent string literals (comments and line continuations between them), with
// its escapes read; a multilingual text is also each of its languages' parts, so that a part
// written again in another text counts too. Each text written more than once is shown at every
// place, "file:line: beginning", then how many there are; the exit status is 1 when there is any,
// 2 when the paths hold no such text at all (a wrong path checks nothing).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/utf8.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongText = 120;

struct Place {
  std::string file;
  int line = 0;
  auto operator<=>(const Place&) const = default;
};

struct Text {
  std::string value;  // UTF-8, escapes read
  Place place;        // of its first literal
};

// Code points of a UTF-8 text.
std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The texts of one source file, in order.
class Scanner {
 public:
  Scanner(std::string source, std::string file) : s_(std::move(source)), file_(std::move(file)) {}

  std::vector<Text> Texts() {
    bool lineStart = true;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '\n') {
        ++line_;
        ++i_;
        lineStart = true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++i_;
        continue;
      }
      if (c == '\\' && Next(1) == '\n') {  // a line continued: the literals on both sides join
        ++line_;
        i_ += 2;
        continue;
      }
      if (c == '/' && Next(1) == '/') {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
        continue;
      }
      if (c == '/' && Next(1) == '*') {
        SkipBlockComment();
        continue;
      }
      const bool directive = lineStart && c == '#';
      lineStart = false;
      if (directive && IncludeDirective()) {
        End();
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
        continue;
      }
      if (c == '"') {
        Literal();
      } else if (IsIdentifierChar(c) && !(c >= '0' && c <= '9')) {
        Identifier();
      } else if ((c >= '0' && c <= '9') || (c == '.' && Next(1) >= '0' && Next(1) <= '9')) {
        End();
        Number();
      } else if (c == '\'') {
        End();
        CharLiteral();
      } else {
        End();
        ++i_;
      }
    }
    End();
    return std::move(texts_);
  }

 private:
  char Next(std::size_t k) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }

  void SkipBlockComment() {
    i_ += 2;
    while (i_ < s_.size() && !(s_[i_] == '*' && Next(1) == '/')) {
      if (s_[i_] == '\n') ++line_;
      ++i_;
    }
    i_ = std::min(i_ + 2, s_.size());
  }

  bool IncludeDirective() const {
    std::size_t k = i_ + 1;
    while (k < s_.size() && (s_[k] == ' ' || s_[k] == '\t')) ++k;
    return s_.compare(k, 7, "include") == 0;
  }

  // An identifier, or the encoding prefix of a literal that follows it.
  void Identifier() {
    const std::size_t start = i_;
    while (i_ < s_.size() && IsIdentifierChar(s_[i_])) ++i_;
    const std::string_view word(s_.data() + start, i_ - start);
    if (i_ < s_.size() && s_[i_] == '"') {
      if (word == "u8" || word == "u" || word == "U" || word == "L") {
        Literal();
        return;
      }
      if (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR") {
        RawLiteral();
        return;
      }
    }
    End();
  }

  void Number() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if ((c == '+' || c == '-') && i_ > 0 && (s_[i_ - 1] | 0x20) == 'e') {
        ++i_;
      } else if (IsIdentifierChar(c) || c == '.' || (c == '\'' && IsIdentifierChar(Next(1)))) {
        ++i_;
      } else {
        break;
      }
    }
  }

  void CharLiteral() {
    ++i_;
    while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
    ++i_;
  }

  void Begin() {
    if (!open_) {
      open_ = true;
      current_ = Text{{}, {file_, line_}};
    }
  }

  void End() {
    if (open_) texts_.push_back(std::move(current_));
    open_ = false;
  }

  void Literal() {
    Begin();
    ++i_;
    while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
      if (s_[i_] == '\\') {
        Escape();
      } else {
        current_.value += s_[i_++];
      }
    }
    ++i_;
  }

  void RawLiteral() {
    Begin();
    ++i_;
    const std::size_t open = s_.find('(', i_);
    if (open == std::string::npos) {
      i_ = s_.size();
      return;
    }
    const std::string close = ")" + s_.substr(i_, open - i_) + "\"";
    const std::size_t end = std::min(s_.find(close, open + 1), s_.size());
    const std::string body = s_.substr(open + 1, end - open - 1);
    line_ += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    current_.value += body;
    i_ = std::min(end + close.size(), s_.size());
  }

  void Escape() {
    ++i_;  // the backslash
    const char c = Next(0);
    ++i_;
    switch (c) {
      case 'n': current_.value += '\n'; return;
      case 't': current_.value += '\t'; return;
      case 'r': current_.value += '\r'; return;
      case 'v': current_.value += '\v'; return;
      case 'f': current_.value += '\f'; return;
      case 'a': current_.value += '\a'; return;
      case 'b': current_.value += '\b'; return;
      case 'x': {
        unsigned value = 0;
        while (i_ < s_.size() && IsHex(s_[i_])) value = value * 16 + static_cast<unsigned>(HexValue(s_[i_++]));
        current_.value += static_cast<char>(value & 0xFF);
        return;
      }
      case 'u':
      case 'U': {
        std::uint32_t cp = 0;
        for (int n = c == 'u' ? 4 : 8; n > 0 && i_ < s_.size() && IsHex(s_[i_]); --n) {
          cp = cp * 16 + static_cast<std::uint32_t>(HexValue(s_[i_++]));
        }
        test_support::AppendUtf8(current_.value, cp);
        return;
      }
      default:
        if (c >= '0' && c <= '7') {
          unsigned value = static_cast<unsigned>(c - '0');
          for (int n = 1; n < 3 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++n) {
            value = value * 8 + static_cast<unsigned>(s_[i_++] - '0');
          }
          current_.value += static_cast<char>(value & 0xFF);
        } else {
          current_.value += c;  // \\ \" \' \? and anything else as itself
        }
    }
  }

  std::string s_;
  std::string file_;
  std::size_t i_ = 0;
  int line_ = 1;
  bool open_ = false;
  Text current_;
  std::vector<Text> texts_;
};

// A text and the parts of its languages ("|fr|" and the like begin one), each long one once.
std::vector<std::string> LongParts(const std::string& text) {
  std::vector<std::string> parts;
  auto keep = [&](std::string part) {
    if (Characters(part) >= kLongText && std::find(parts.begin(), parts.end(), part) == parts.end()) {
      parts.push_back(std::move(part));
    }
  };
  keep(text);
  std::size_t from = 0;
  for (std::size_t k = 0; k + 4 <= text.size(); ++k) {
    const bool marker = text[k] == '|' && text[k + 3] == '|' && text[k + 1] >= 'a' && text[k + 1] <= 'z' &&
                        text[k + 2] >= 'a' && text[k + 2] <= 'z';
    if (marker) {
      keep(text.substr(from, k - from));
      from = k + 4;
      k += 3;
    }
  }
  keep(text.substr(from));
  return parts;
}

// The beginning of a text on one line.
std::string Beginning(std::string_view text) {
  std::string out;
  std::size_t shown = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) != 0x80 && shown++ == 60) break;
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

std::vector<fs::path> Sources(const fs::path& path) {
  std::vector<fs::path> files;
  if (!fs::is_directory(path)) {
    files.push_back(path);
    return files;
  }
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".def")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: texts_once PATH...\n";
    return 2;
  }
  struct Seen {
    std::vector<Place> places;
    std::size_t order = 0;  // the part's position in the first text that holds it
  };
  std::map<std::string, Seen> seen;
  std::size_t longTexts = 0;
  for (int a = 1; a < argc; ++a) {
    if (!fs::exists(argv[a])) {
      std::cerr << "texts_once: no such file or folder: " << argv[a] << "\n";
      return 2;
    }
    for (const fs::path& file : Sources(argv[a])) {
      std::ifstream in(file, std::ios::binary);
      std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (const Text& text : Scanner(std::move(source), file.generic_string()).Texts()) {
        const std::vector<std::string> parts = LongParts(text.value);
        if (!parts.empty()) ++longTexts;
        for (std::size_t k = 0; k < parts.size(); ++k) {
          Seen& s = seen[parts[k]];
          if (s.places.empty()) s.order = k;
          s.places.push_back(text.place);
        }
      }
    }
  }
  if (longTexts == 0) {
    std::cerr << "texts_once: no text of " << kLongText << " characters or more in the paths given\n";
    return 2;
  }

  // The parts of one text written again stand at the same places: they are one finding, shown by
  // the part that comes first.
  std::map<std::vector<Place>, const std::pair<const std::string, Seen>*> findings;
  for (const auto& entry : seen) {
    if (entry.second.places.size() < 2) continue;
    auto& shown = findings[entry.second.places];
    if (shown == nullptr || entry.second.order < shown->second.order) shown = &entry;
  }
  for (const auto& [places, entry] : findings) {
    for (const Place& place : places) {
      std::cout << place.file << ":" << place.line << ": " << Beginning(entry->first) << "\n";
    }
  }
  std::cout << "device texts written twice: " << findings.size() << " (of " << longTexts << " texts of " << kLongText
            << " characters or more)\n";
  return findings.empty() ? 0 : 1;
}
