#include "server/host/codes.h"

namespace host {

namespace {
constexpr std::string_view kKindNames[] = {"VARIABLE", "COMMAND",  "MENU",         "EDIT_DISPLAY",
                                           "METHOD",   "REFRESH",  "UNIT",         "WRITE_AS_ONE",
                                           "ITEM_ARRAY", "COLLECTION"};
}

std::string_view ItemKindName(std::int32_t kind) {
  if (kind < 0 || kind >= static_cast<std::int32_t>(std::size(kKindNames))) return {};
  return kKindNames[kind];
}

std::optional<ItemKind> ItemKindFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kKindNames); ++i) {
    if (kKindNames[i] == name) return static_cast<ItemKind>(i);
  }
  return std::nullopt;
}

}  // namespace host
