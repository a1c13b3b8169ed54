// How a method run's transcript line of a command shows the device's reply, read by the line's
// own form, for the method run's fuzz target.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace oracle {

// A command's line: whether the device replied (a response code after the arrow; a request not
// sent says so there), and the values of the reply's bracketed list marked " not carried", by
// name in their order. Read outside the quotes of text values (a text the device sent may hold
// the words), where a value of the list ends.
struct Exchange {
  bool replied = false;
  std::vector<std::string> notCarried;
};
Exchange ReadExchange(std::string_view line);

}  // namespace oracle
