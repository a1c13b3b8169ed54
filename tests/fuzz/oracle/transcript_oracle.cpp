/*
 * Scans a transcript line once from left to right, passing over quoted text, to note whether a
 * digit follows the first arrow and to collect the name before each mark that ends a value.
 */
#include "tests/fuzz/oracle/transcript_oracle.h"

#include <cstddef>

namespace oracle {

namespace {

bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

Exchange ReadExchange(std::string_view line) {
  constexpr std::string_view kMark = " not carried";
  constexpr std::string_view kArrow = " -> ";
  Exchange exchange;
  bool arrow = false;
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
    } else if (!arrow && line.substr(i).starts_with(kArrow)) {
      arrow = true;
      const std::size_t code = i + kArrow.size();
      // Words after the arrow, as in "-> not sent", or nothing at all, leave this false.
      exchange.replied = code < line.size() && line[code] >= '0' && line[code] <= '9';
    } else if (line.substr(i).starts_with(kMark)) {
      const std::size_t after = i + kMark.size();
      if (after >= line.size() || (line[after] != ',' && line[after] != ']')) continue;
      // The name before the mark, where a value of the list starts.
      std::size_t start = i;
      while (start > 0 && NameCharacter(line[start - 1])) --start;
      // After tag="a" the quote is no name character, so start stays at i and nothing is taken.
      if (start == i || start == 0 || (line[start - 1] != '[' && line[start - 1] != ' ')) continue;
      exchange.notCarried.emplace_back(line.substr(start, i - start));
    }
  }
  return exchange;
}

}  // namespace oracle
