// The data of the catalogue's menus: each menu listed as ITEM is defined once, as item::NAME, in
// the file of its group.
#pragma once

#include "items/engines.h"
#include "items/sources.h"

namespace items::menus::item {
#define ITEM(name) extern const Menu name;
#include "items/catalogue/menus.def"
#undef ITEM
}  // namespace items::menus::item
