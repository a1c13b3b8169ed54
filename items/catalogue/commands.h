// The data of the catalogue's commands: each command listed as ITEM is defined once, as
// item::NAME, in the file of its subsystem.
#pragma once

#include "items/engines.h"
#include "items/sources.h"

namespace items::cmds::item {
#define ITEM(name) extern const Command name;
#include "items/catalogue/commands.def"
#undef ITEM
}  // namespace items::cmds::item
