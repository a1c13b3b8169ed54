// A string that can be null as well as empty: the host tells the two apart.
// Text is UTF-8; equality compares the characters, so a null string equals "".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Bstr {
 public:
  Bstr() = default;  // null
  Bstr(const char* text) : s_(text ? std::optional<std::string>(text) : std::nullopt) {}
  Bstr(std::string text) : s_(std::move(text)) {}
  Bstr(std::string_view text) : s_(std::string(text)) {}

  static Bstr Null() { return Bstr(); }

  bool IsNull() const { return !s_.has_value(); }
  bool Empty() const { return !s_ || s_->empty(); }
  std::string_view View() const { return s_ ? std::string_view(*s_) : std::string_view(); }
  std::string Str() const { return s_ ? *s_ : std::string(); }
  std::size_t Length() const { return s_ ? s_->size() : 0; }

  // Same length and the same characters: no case folding, no trimming.
  friend bool operator==(const Bstr& a, const Bstr& b) { return a.View() == b.View(); }
  friend bool operator==(const Bstr& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const Bstr& a, const char* b) { return a.View() == std::string_view(b); }
  friend bool operator==(const Bstr& a, const std::string& b) { return a.View() == b; }

  // Null and empty are distinct here.
  bool Identical(const Bstr& other) const { return s_ == other.s_; }

 private:
  std::optional<std::string> s_;
};

// A quoted, escaped rendering for logs and transcripts; "null" for a null string.
std::string Quote(const Bstr& s);
// The same for a text that is never null.
std::string QuoteText(std::string_view text);

}  // namespace platform
