// The data of the catalogue's variables. Each variable listed as ITEM is defined once, in the file
// of its subsystem, with DD_VARIABLE (its operations in the item's order) or DD_CODE_TABLE; a
// name the catalogue does not list does not compile, a listed one without data does not link.
#pragma once

#include "items/engines.h"

namespace items::vars::item {
#define ITEM(name) extern const Definition name;
#include "items/catalogue/variables.def"
#undef ITEM
}  // namespace items::vars::item

// Used inside namespace items::vars.
#define DD_VARIABLE(name, ...)                      \
  constexpr Op name##_ops[] = {__VA_ARGS__};        \
  const Definition item::name { name##_ops }
