// Bad input: what ddhost was given and cannot take, told as it stands, with exit status 2.
#pragma once

#include <stdexcept>

namespace ddhost {

// Bad input from the command line or a file it names: reported as given, with a non-zero exit.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace ddhost
