// The catalogue's methods: each method listed as ITEM is defined once, as item::NAME (attributes
// and body), in the file of its subsystem.
#pragma once

#include "items/engines.h"
#include "items/sources.h"

namespace items::methods::item {
#define ITEM(name) extern const Method name;
#include "items/catalogue/methods.def"
#undef ITEM
}  // namespace items::methods::item
