// A string that can be null as well as empty: the host tells the two apart.
// Text is UTF-8; equality compares the characters, so a null string equals "".
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// Short texts are held in the object itself; longer ones in one block that copies share, so that
// copying a string, or a variant that holds one, never copies its characters. The text is never
// changed once made, and always followed by a zero byte.
class Bstr {
 public:
  Bstr() = default;  // null
  Bstr(const char* text) {
    if (text != nullptr) Assign(std::string_view(text));
  }
  Bstr(const std::string& text) { Assign(text); }
  Bstr(std::string_view text) { Assign(text); }

  // The object is copied whole, the text's block (if any) shared.
  Bstr(const Bstr& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    Share();
  }
  Bstr(Bstr&& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    other.raw_[kTag] = kNull;
  }
  Bstr& operator=(const Bstr& other) noexcept {
    if (this != &other) {
      other.Share();
      Drop();
      std::memcpy(raw_, other.raw_, sizeof raw_);
    }
    return *this;
  }
  Bstr& operator=(Bstr&& other) noexcept {
    if (this != &other) {
      Drop();
      std::memcpy(raw_, other.raw_, sizeof raw_);
      other.raw_[kTag] = kNull;
    }
    return *this;
  }
  ~Bstr() { Drop(); }

  static Bstr Null() { return Bstr(); }

  bool IsNull() const { return raw_[kTag] == kNull; }
  bool Empty() const { return Length() == 0; }
  std::string_view View() const {
    const std::uint8_t tag = raw_[kTag];
    if (tag <= kInline) return {reinterpret_cast<const char*>(raw_), tag};
    if (tag == kShared) return {TextOf(Block()), Block()->size};
    return {};
  }
  std::string Str() const { return std::string(View()); }
  std::size_t Length() const { return View().size(); }

  // Same length and the same characters: no case folding, no trimming.
  friend bool operator==(const Bstr& a, const Bstr& b) { return a.View() == b.View(); }
  friend bool operator==(const Bstr& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const Bstr& a, const char* b) { return a.View() == std::string_view(b); }
  friend bool operator==(const Bstr& a, const std::string& b) { return a.View() == b; }

  // Null and empty are distinct here.
  bool Identical(const Bstr& other) const { return IsNull() == other.IsNull() && View() == other.View(); }
  // Held alike, byte for byte (the same short text, or the same shared block): Identical then.
  // A false answer says nothing.
  bool SameBytes(const Bstr& other) const { return std::memcmp(raw_, other.raw_, sizeof raw_) == 0; }

 private:
  // Followed by its size's characters and a zero byte.
  struct Shared {
    std::atomic<std::uint32_t> refs;
    std::uint32_t size;
  };
  static char* TextOf(Shared* block) { return reinterpret_cast<char*>(block + 1); }
  static constexpr std::size_t kTag = 23;       // the last byte says what the others hold
  static constexpr std::uint8_t kInline = 22;  // the longest text held in the object
  static constexpr std::uint8_t kShared = 0xFE;
  static constexpr std::uint8_t kNull = 0xFF;

  void Assign(std::string_view text) {
    if (text.size() <= kInline) {
      // An empty view may have no data at all, and memcpy takes no null pointer.
      if (!text.empty()) std::memcpy(raw_, text.data(), text.size());
      raw_[text.size()] = 0;
      raw_[kTag] = static_cast<std::uint8_t>(text.size());
    } else {
      AssignShared(text);
    }
  }
  void AssignShared(std::string_view text);
  void Release();
  Shared* Block() const {
    Shared* block;
    std::memcpy(&block, raw_, sizeof block);
    return block;
  }
  void Share() const {
    if (raw_[kTag] == kShared) Block()->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void Drop() {
    if (raw_[kTag] == kShared) Release();
  }

  // The text and its zero byte, or where the shared block is; the tag last: the text's length,
  // kShared or kNull.
  alignas(8) std::uint8_t raw_[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNull};
};
static_assert(sizeof(Bstr) == 24, "a string is copied as its 24 bytes");

// A quoted, escaped rendering for logs and transcripts; "null" for a null string.
std::string Quote(const Bstr& s);
// The same for a text that is never null.
std::string QuoteText(std::string_view text);
// The same rendering, at the end of `out`.
void AppendQuoted(std::string& out, std::string_view text);

}  // namespace platform
