#include "tests/fuzz/oracle/transcript_oracle.h"

#include <cstddef>

namespace oracle {

bool NotCarriedMark(std::string_view line) {
  constexpr std::string_view kMark = " not carried";
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\') {
        ++i;  // an escaped character, a quote among them
      } else if (c == '"') {
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (line.substr(i).starts_with(kMark)) {
      const std::size_t after = i + kMark.size();
      if (after < line.size() && (line[after] == ',' || line[after] == ']')) return true;
    }
  }
  return false;
}

}  // namespace oracle
