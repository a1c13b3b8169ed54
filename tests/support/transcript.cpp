/*
 * Rewrites each name#number in the lines as name@rank, the rank being the order in which that
 * name's numbers first appear; the map outlives the loop, so ranks carry over from line to line.
 */
#include "tests/support/transcript.h"

#include <map>
#include <regex>

namespace testing_support {

std::vector<std::string> Relative(const std::vector<std::string>& lines) {
  static const std::regex name(R"(([A-Za-z]+)#(\d+))");
  std::map<std::string, std::map<std::string, int>> seen;
  std::vector<std::string> out;
  for (const auto& line : lines) {
    std::string result;
    auto begin = std::sregex_iterator(line.begin(), line.end(), name);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
      const auto& m = *it;
      auto& numbers = seen[m[1].str()];
      // A number already seen keeps its rank, as emplace leaves it alone: "A#7 B#9 A#3 A#7" gives
      // "A@1 B@1 A@2 A@1".
      auto [pos, inserted] = numbers.emplace(m[2].str(), static_cast<int>(numbers.size()) + 1);
      result += line.substr(last, static_cast<std::size_t>(m.position()) - last);
      result += m[1].str() + "@" + std::to_string(pos->second);
      last = static_cast<std::size_t>(m.position() + m.length());
    }
    result += line.substr(last);
    out.push_back(result);
  }
  return out;
}

}  // namespace testing_support
