// How a method run's transcript line marks a reply's value, read by the line's own form, for the
// method run's fuzz target.
#pragma once

#include <string_view>

namespace oracle {

// A value of the line's bracketed list marked " not carried": the words outside the quotes of a
// text value (a text the device sent may hold them), where a value of the list ends.
bool NotCarriedMark(std::string_view line);

}  // namespace oracle
