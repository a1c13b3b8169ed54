// What every code table shares: class LOCAL alone, ENUMERATED, its size and largest value, then
// its entries; and the four closing codes several tables carry.
#pragma once

#include <array>
#include <cstddef>

#include "items/catalogue/variables.h"

namespace items::vars {

template <std::size_t N>
constexpr std::array<Op, N + 4> CodeTable(std::int16_t size, std::int32_t largest, const Op (&entries)[N]) {
  std::array<Op, N + 4> out{Classes<VarClass::LOCAL>, TypeCode(VarTypeCode::ENUMERATED), Size(size),
                            LargestEnum(largest)};
  for (std::size_t i = 0; i < N; ++i) out[4 + i] = entries[i];
  return out;
}

inline constexpr Op kNotUsed250 = Entry(250, "Not used|fr|Non utilis?|de|Nicht verwendet|kt|siyousinai", "");
inline constexpr Op kNone251 = Entry(251, "None|fr|N?ant|de|Kein|kt|nasi", "");
inline constexpr Op kUnknown252 = Entry(252, "Unknown|fr|Inconnu|de|Unbekannt|kt|mikakuninn", "");
inline constexpr Op kSpecial253 = Entry(253, "Spcl|fr|Sp?cial|de|Sonder|kt|supesyaru", "");

}  // namespace items::vars

// A code-table variable of the catalogue: size, largest value, then the entries. Used inside
// namespace items::vars.
#define DD_CODE_TABLE(name, size, largest, ...)                       \
  constexpr auto name##_ops = CodeTable(size, largest, {__VA_ARGS__}); \
  const Definition item::name { name##_ops }
