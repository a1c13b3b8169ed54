// A bit of a bit enumeration as the host holds it: its mask, texts, status classes and output
// classes, for the suites that compare a variable's bits with a table.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "refhost/types.h"

namespace testing_support {

struct Bit {
  int mask;
  std::string description;
  std::string help;
  std::vector<std::string> statusClasses;  // as the host lists them, by code
  std::vector<std::string> outputClasses;  // "AO manual=1 bad=0"
  bool plain = false;                      // no status object

  friend bool operator==(const Bit&, const Bit&) = default;
};

inline void PrintTo(const Bit& b, std::ostream* os) {
  *os << b.mask << " \"" << b.description << "\" help \"" << b.help << "\"" << (b.plain ? " plain" : "");
  for (const auto& c : b.statusClasses) *os << " " << c;
  for (const auto& c : b.outputClasses) *os << " [" << c << "]";
}

// The bit's status and output classes, as the status object holds them.
inline void ReadClasses(const refhost::BitEnumStatus& status, Bit& bit) {
  const auto dump = status.Dump();
  for (const auto& c : dump["StatusClasses"]) bit.statusClasses.push_back(c.get<std::string>());
  for (const auto& o : dump["OutputClasses"]) {
    bit.outputClasses.push_back(o["Kind"].get<std::string>() + " manual=" + std::to_string(o["MANUAL"].get<bool>()) +
                                " bad=" + std::to_string(o["BAD"].get<bool>()));
  }
}

}  // namespace testing_support
