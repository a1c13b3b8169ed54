// 128-bit class and interface identifiers, written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  // Compared as two 64-bit words outside constant evaluation: identifiers are compared on every
  // object creation and interface query.
  constexpr bool operator==(const Guid& other) const {
    if (std::is_constant_evaluated()) {
      return data1 == other.data1 && data2 == other.data2 && data3 == other.data3 && data4 == other.data4;
    }
    std::uint64_t a[2];
    std::uint64_t b[2];
    std::memcpy(a, this, sizeof a);
    std::memcpy(b, &other, sizeof b);
    return ((a[0] ^ b[0]) | (a[1] ^ b[1])) == 0;
  }

  // Parses the braced form; nullopt on any deviation from it.
  static constexpr std::optional<Guid> TryParse(std::string_view text);
  // For identifiers written in the source: a malformed literal does not compile.
  static consteval Guid Parse(std::string_view text) {
    auto g = TryParse(text);
    if (!g) throw "malformed GUID literal";
    return *g;
  }

  // Upper-case braced form.
  std::string ToString() const;
  // The 16 bytes as stored in memory on a little-endian machine.
  std::array<std::uint8_t, 16> Bytes() const;
};
static_assert(sizeof(Guid) == 16, "a Guid is compared as its 16 bytes");

constexpr std::optional<Guid> Guid::TryParse(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  constexpr std::size_t dashes[] = {9, 14, 19, 24};
  for (std::size_t d : dashes) {
    if (text[d] != '-') return std::nullopt;
  }
  std::uint8_t bytes[16]{};
  std::size_t n = 0;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (i == 9 || i == 14 || i == 19 || i == 24) continue;
    const int hi = hex(text[i]);
    const int lo = hex(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
    ++i;
  }
  Guid g;
  g.data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
            (std::uint32_t{bytes[2]} << 8) | bytes[3];
  g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  for (std::size_t i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
  return g;
}

}  // namespace platform
