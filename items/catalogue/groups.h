// The data of the catalogue's unit and refresh relations, item arrays and collections: each one
// listed as ITEM is defined once, as item::NAME, in the file of its subsystem.
#pragma once

#include "items/engines.h"
#include "items/sources.h"

namespace items::groups::item {
#define ITEM(name) extern const UnitRelation name;
#include "items/catalogue/unit_relations.def"
#undef ITEM
#define ITEM(name) extern const RefreshRelation name;
#include "items/catalogue/refresh_relations.def"
#undef ITEM
#define ITEM(name) extern const ItemArray name;
#include "items/catalogue/item_arrays.def"
#undef ITEM
#define ITEM(name) extern const Collection name;
#include "items/catalogue/collections.def"
#undef ITEM
}  // namespace items::groups::item
