// Expected lines built from blocks: blocks joined in order, a line repeated over a range, and a
// prompt as a method run's transcript shows it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using Lines = std::vector<std::string>;

inline Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

template <class T>
std::vector<T> Concat(std::initializer_list<std::vector<T>> parts) {
  std::vector<T> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The pattern once for each number from `from` to `to`, the number in place of its "{}".
inline Lines Repeat(const std::string& pattern, int from, int to) {
  Lines out;
  for (int i = from; i <= to; ++i) {
    std::string line = pattern;
    line.replace(line.find("{}"), 2, std::to_string(i));
    out.push_back(line);
  }
  return out;
}

// An acknowledged prompt as the transcript shows it (line breaks escaped: "\\r\\n").
inline std::string Shown(std::string_view prompt) { return "ACKNOWLEDGE \"" + std::string(prompt) + "\""; }
// A prompt's line as it shows the user's abort there.
inline std::string AbortedAt(const std::string& line) { return line + " -> abort"; }
// Lines that end at a prompt where the user aborts: the abort on the prompt's line, then the run
// marked aborted.
inline Lines AbortedAtLast(Lines lines) {
  lines.back() = AbortedAt(lines.back());
  lines.push_back("user aborted");
  return lines;
}

}  // namespace testing_support
