// The catalogues: every item of the device description by kind, in device-description order, each
// name with its data. Registration and dispatch walk the same lists.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "items/engines.h"

namespace items {

template <class Data>
struct Entry {
  std::string_view name;
  const Data* data;
};

std::span<const Entry<vars::Definition>> Variables();
std::span<const Entry<cmds::Command>> Commands();
std::span<const Entry<menus::Menu>> Menus();
std::span<const Entry<methods::Method>> Methods();
// The label and help of every method as host strings, in catalogue order, made once on first use.
std::span<const methods::MethodTexts> MethodAttrTexts();
std::span<const Entry<groups::UnitRelation>> UnitRelations();
std::span<const Entry<groups::RefreshRelation>> RefreshRelations();
std::span<const Entry<groups::ItemArray>> ItemArrays();
std::span<const Entry<groups::Collection>> Collections();

// The names of a catalogue as texts for the host, in catalogue order, made once on first use.
template <class Data>
std::span<const platform::Bstr> NameTexts();
template <> std::span<const platform::Bstr> NameTexts<vars::Definition>();
template <> std::span<const platform::Bstr> NameTexts<cmds::Command>();
template <> std::span<const platform::Bstr> NameTexts<menus::Menu>();
template <> std::span<const platform::Bstr> NameTexts<methods::Method>();
template <> std::span<const platform::Bstr> NameTexts<groups::UnitRelation>();
template <> std::span<const platform::Bstr> NameTexts<groups::RefreshRelation>();
template <> std::span<const platform::Bstr> NameTexts<groups::ItemArray>();
template <> std::span<const platform::Bstr> NameTexts<groups::Collection>();

// The hash of a name, the same when the server is compiled and when a request runs: its length,
// then its bytes eight at a time (little-endian, the last eight overlapping the word before),
// each word multiplied in.
constexpr std::uint64_t NameHash(std::string_view name) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15;
  const std::size_t size = name.size();
  auto byte = [&name](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(name[at])}; };
  auto word = [&name, &byte](std::size_t at) {
    std::uint64_t w = 0;
    if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
      std::memcpy(&w, name.data() + at, sizeof w);  // one load
      return w;
    }
    for (std::size_t i = 8; i-- > 0;) w = w << 8 | byte(at + i);
    return w;
  };
  auto mix = [](std::uint64_t h) {
    h *= kMul;
    return h ^ (h >> 32);
  };
  std::uint64_t h = mix(size);
  if (size < 8) {
    std::uint64_t shortWord = 0;
    for (std::size_t at = size; at-- > 0;) shortWord = shortWord << 8 | byte(at);
    return mix(h ^ shortWord);
  }
  for (std::size_t at = 0; at + 8 < size; at += 8) h = mix(h ^ word(at));
  return mix(h ^ word(size - 8));
}

// A catalogue's positions by the hash of their names, made when the server is compiled: a table
// of a power-of-two size at most half full, position + 1 at the slot of its name's hash or the
// next free one after it (0: free), entered in catalogue order so that of equal names the first
// is met first.
struct NameTable {
  std::span<const std::uint16_t> slots;
};
template <class Data, std::size_t N>
constexpr auto HashByName(const Entry<Data> (&entries)[N]) {
  constexpr std::size_t kSize = std::bit_ceil(2 * N);
  static_assert(N < 0xFFFF);
  std::array<std::uint16_t, kSize> slots{};
  for (std::size_t i = 0; i < N; ++i) {
    std::size_t at = NameHash(entries[i].name) & (kSize - 1);
    while (slots[at] != 0) at = (at + 1) & (kSize - 1);
    slots[at] = static_cast<std::uint16_t>(i + 1);
  }
  return slots;
}
template <class Data>
NameTable ByHash();
template <> NameTable ByHash<vars::Definition>();
template <> NameTable ByHash<cmds::Command>();
template <> NameTable ByHash<menus::Menu>();
template <> NameTable ByHash<methods::Method>();
template <> NameTable ByHash<groups::UnitRelation>();
template <> NameTable ByHash<groups::RefreshRelation>();
template <> NameTable ByHash<groups::ItemArray>();
template <> NameTable ByHash<groups::Collection>();

}  // namespace items
