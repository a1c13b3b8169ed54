// A string that can be null as well as empty: the host tells the two apart.
// Text is UTF-8; equality compares the characters, so a null string equals "".
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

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

  Bstr(const Bstr& other) noexcept : tag_(other.tag_) {
    std::memcpy(data_, other.data_, sizeof data_);
    if (tag_ == kShared) Block()->refs.fetch_add(1, std::memory_order_relaxed);
  }
  Bstr(Bstr&& other) noexcept : tag_(std::exchange(other.tag_, kNull)) { std::memcpy(data_, other.data_, sizeof data_); }
  Bstr& operator=(const Bstr& other) noexcept {
    Bstr(other).Swap(*this);
    return *this;
  }
  Bstr& operator=(Bstr&& other) noexcept {
    Bstr(std::move(other)).Swap(*this);
    return *this;
  }
  ~Bstr() {
    if (tag_ == kShared) Release();
  }

  static Bstr Null() { return Bstr(); }

  bool IsNull() const { return tag_ == kNull; }
  bool Empty() const { return Length() == 0; }
  std::string_view View() const {
    if (tag_ <= kInline) return {data_, tag_};
    if (tag_ == kShared) return {TextOf(Block()), Block()->size};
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

 private:
  // Followed by its size's characters and a zero byte.
  struct Shared {
    std::atomic<std::uint32_t> refs;
    std::uint32_t size;
  };
  static char* TextOf(Shared* block) { return reinterpret_cast<char*>(block + 1); }
  static constexpr std::uint8_t kInline = 22;  // the longest text held in the object
  static constexpr std::uint8_t kShared = 0xFE;
  static constexpr std::uint8_t kNull = 0xFF;

  void Assign(std::string_view text) {
    if (text.size() <= kInline) {
      std::memcpy(data_, text.data(), text.size());
      data_[text.size()] = '\0';
      tag_ = static_cast<std::uint8_t>(text.size());
    } else {
      AssignShared(text);
    }
  }
  void AssignShared(std::string_view text);
  void Release();
  Shared* Block() const {
    Shared* block;
    std::memcpy(&block, data_, sizeof block);
    return block;
  }
  void Swap(Bstr& other) noexcept {
    char data[sizeof data_];
    std::memcpy(data, data_, sizeof data);
    std::memcpy(data_, other.data_, sizeof data);
    std::memcpy(other.data_, data, sizeof data);
    std::swap(tag_, other.tag_);
  }

  alignas(8) char data_[kInline + 1]{};  // the text, or where the shared block is
  std::uint8_t tag_ = kNull;             // the length of a text held here, kShared or kNull
};

// A quoted, escaped rendering for logs and transcripts; "null" for a null string.
std::string Quote(const Bstr& s);
// The same for a text that is never null.
std::string QuoteText(std::string_view text);

}  // namespace platform
