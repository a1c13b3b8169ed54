/*
 * Builds and frees the shared blocks behind texts too long for the string object, and renders text
 * quoted and escaped for logs. A block is a count and a size followed by the characters; it is
 * made with one reference, copies add theirs in the header, and the last one dropped gives the
 * block back. The quoting functions all end in AppendQuoted, which copies plain stretches whole
 * and stops only at characters that need an escape.
 */
#include "platform/bstr.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/blocks.h"

namespace platform {

// Reached from Assign for texts over 22 bytes. A text of 30 takes 8 + 30 + 1 = 39 bytes: header,
// characters and zero byte.
void Bstr::AssignShared(std::string_view text) {
  auto* block = new (TakeBlock(sizeof(Shared) + text.size() + 1)) Shared{1, static_cast<std::uint32_t>(text.size())};
  std::memcpy(TextOf(block), text.data(), text.size());
  TextOf(block)[text.size()] = '\0';
  // The block's address goes into the first bytes of raw_ and the tag into the last, so neither
  // overwrites the other.
  std::memcpy(raw_, &block, sizeof block);
  raw_[kTag] = kShared;
}

void Bstr::Release() {
  Shared* block = Block();
  // fetch_sub gives the count before the subtraction, so 1 means this was the last owner. The
  // acquire and release order makes the other owners' use of the block happen before it is freed.
  if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    // GiveBlock needs the size the block was taken with, so this sum must match the one in
    // AssignShared. It is read before the header is destroyed.
    const std::size_t size = sizeof(Shared) + block->size + 1;
    block->~Shared();
    GiveBlock(block, size);
  }
}

namespace {

// Whether any of eight bytes needs escaping: below 0x20, 0x7F, '"' or '\\'. Prompts run to
// hundreds of characters, nearly all of them plain.
bool AnyEscaped(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  auto anyZero = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHigh) != 0; };
  // A byte below 0x20 borrows into its high bit: 0x0A - 0x20 gives 0xEA. Masking with ~w leaves
  // out bytes from 0x80 up, so UTF-8 text passes as plain. The other tests turn the sought byte
  // into zero by XOR and look for a zero byte.
  return ((w - 0x20 * kOnes) & ~w & kHigh) != 0 || anyZero(w ^ (0x7F * kOnes)) || anyZero(w ^ ('"' * kOnes)) ||
         anyZero(w ^ ('\\' * kOnes));
}

}  // namespace

std::string QuoteText(std::string_view text) {
  std::string out;
  AppendQuoted(out, text);
  return out;
}

// The text must not be a view into `out`, whose characters may move when it grows.
void AppendQuoted(std::string& out, std::string_view text) {
  // Room for the quotes and a few escapes: prompts hold a line break or two.
  out.reserve(out.size() + text.size() + 2 + 16);
  out += '"';
  std::size_t plain = 0;  // start of the characters not yet copied
  for (std::size_t i = 0; i < text.size();) {
    if (text.size() - i >= 8) {
      std::uint64_t w;
      std::memcpy(&w, text.data() + i, sizeof w);
      if (!AnyEscaped(w)) {
        i += 8;
        continue;
      }
    }
    // Only the eight bytes that hold a hit, or the short tail, are walked singly; then the word
    // test resumes.
    for (const std::size_t end = std::min(i + 8, text.size()); i < end; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x20 && c != 0x7F && c != '"' && c != '\\') continue;
      // For a"b the hit at 1 copies a, moves `plain` to 2 and adds the escape; b follows with the
      // final append.
      out.append(text, plain, i - plain);
      plain = i + 1;
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04X", c);
          out += buf;
        }
      }
    }
  }
  out.append(text, plain, text.size() - plain);
  out += '"';
}

// A null string gives the bare word, while a string holding that word gets quotes, so a log tells
// them apart.
std::string Quote(const Bstr& s) { return s.IsNull() ? std::string("null") : QuoteText(s.View()); }

}  // namespace platform
