// The items are written in their engines' terms: the namespace of each kind sees its engine's
// names, and every kind the names all engines share (conditions, references, the resolver).
#pragma once

#include "engines/commands.h"
#include "engines/conditions.h"
#include "engines/groups.h"
#include "engines/menus.h"
#include "engines/methods.h"
#include "engines/refs.h"
#include "engines/resolver.h"
#include "engines/variables.h"

namespace items {
using namespace engines;
}
namespace items::vars {
using namespace engines::vars;
}
namespace items::cmds {
using namespace engines::cmds;
}
namespace items::menus {
using namespace engines::menus;
}
namespace items::groups {
using namespace engines::groups;
}
namespace items::methods {
using namespace engines::methods;
}
