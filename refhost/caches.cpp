/*
 * Reads the switch once, so later changes to the environment have no effect; only exactly "off"
 * disables.
 */
#include "refhost/caches.h"

#include <cstdlib>
#include <string_view>

namespace refhost {

bool Caching() {
  static const bool on = [] {
    const char* set = std::getenv("REFHOST_CACHES");
    return set == nullptr || std::string_view(set) != "off";
  }();
  return on;
}

}  // namespace refhost
