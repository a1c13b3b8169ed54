#include "items/catalogue.h"

#include "items/catalogue/commands.h"
#include "items/catalogue/groups.h"
#include "items/catalogue/menus.h"
#include "items/catalogue/methods.h"
#include "items/catalogue/variables.h"

namespace items {

namespace {

#define PENDING(name) {#name, nullptr},

#define ITEM(name) {#name, &vars::item::name},
constexpr Entry<vars::Definition> kVariables[] = {
#include "items/catalogue/variables.def"
};
#undef ITEM

#define ITEM(name) {#name, &cmds::item::name},
constexpr Entry<cmds::Command> kCommands[] = {
#include "items/catalogue/commands.def"
};
#undef ITEM

#define ITEM(name) {#name, &menus::item::name},
constexpr Entry<menus::Menu> kMenus[] = {
#include "items/catalogue/menus.def"
};
#undef ITEM

#define ITEM(name) {#name, &methods::item::name},
constexpr Entry<methods::Method> kMethods[] = {
#include "items/catalogue/methods.def"
};
#undef ITEM

#define ITEM(name) {#name, &groups::item::name},
constexpr Entry<groups::UnitRelation> kUnitRelations[] = {
#include "items/catalogue/unit_relations.def"
};
constexpr Entry<groups::RefreshRelation> kRefreshRelations[] = {
#include "items/catalogue/refresh_relations.def"
};
constexpr Entry<groups::ItemArray> kItemArrays[] = {
#include "items/catalogue/item_arrays.def"
};
constexpr Entry<groups::Collection> kCollections[] = {
#include "items/catalogue/collections.def"
};
#undef ITEM

#undef PENDING

}  // namespace

std::span<const Entry<vars::Definition>> Variables() { return kVariables; }
std::span<const Entry<cmds::Command>> Commands() { return kCommands; }
std::span<const Entry<menus::Menu>> Menus() { return kMenus; }
std::span<const Entry<methods::Method>> Methods() { return kMethods; }
std::span<const Entry<groups::UnitRelation>> UnitRelations() { return kUnitRelations; }
std::span<const Entry<groups::RefreshRelation>> RefreshRelations() { return kRefreshRelations; }
std::span<const Entry<groups::ItemArray>> ItemArrays() { return kItemArrays; }
std::span<const Entry<groups::Collection>> Collections() { return kCollections; }

}  // namespace items
