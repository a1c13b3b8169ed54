// Flags of a variable as the host holds them: the class entries set True, and handling as
// {WRITE, READ}.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "refhost/attrs.h"

namespace testing_support {

// The class entries set True; every entry must have been cleared first.
inline std::vector<int> TrueClasses(const refhost::VarAttrs& v) {
  std::vector<int> out;
  const auto& entries = v.Classes().Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_TRUE(entries[i].has_value()) << "class entry " << i << " was not cleared";
    if (entries[i].value_or(false)) out.push_back(static_cast<int>(i));
  }
  return out;
}

using Handling = std::optional<std::pair<bool, bool>>;  // WRITE, READ; nullopt: never touched
inline Handling HandlingOf(const refhost::VarAttrs& v) {
  const auto& h = v.Handling();
  if (!h[0] && !h[1]) return std::nullopt;
  return std::make_pair(h[0].value_or(false), h[1].value_or(false));
}

}  // namespace testing_support
