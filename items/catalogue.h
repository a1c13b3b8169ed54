// The catalogues: every item of the device description by kind, in device-description order, each
// name with its data, or none while they are not written (the item is registered and answered
// unchanged). Registration and dispatch walk the same lists.
#pragma once

#include <span>
#include <string_view>

#include "engines/commands.h"
#include "engines/groups.h"
#include "engines/menus.h"
#include "engines/methods.h"
#include "engines/variables.h"

namespace items {

template <class Data>
struct Entry {
  std::string_view name;
  const Data* data;  // null: not written yet
};

std::span<const Entry<vars::Definition>> Variables();
std::span<const Entry<cmds::Command>> Commands();
std::span<const Entry<menus::Menu>> Menus();
std::span<const Entry<methods::Method>> Methods();
std::span<const Entry<groups::UnitRelation>> UnitRelations();
std::span<const Entry<groups::RefreshRelation>> RefreshRelations();
std::span<const Entry<groups::ItemArray>> ItemArrays();
std::span<const Entry<groups::Collection>> Collections();

}  // namespace items
