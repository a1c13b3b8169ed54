// The catalogues: every item of the device description by kind, in device-description order, each
// name with its data. Registration and dispatch walk the same lists.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "items/engines.h"

namespace items {

template <class Data>
struct Entry {
  std::string_view name;
  const Data* data;
};

std::span<const Entry<vars::Definition>> Variables();
std::span<const Entry<cmds::Command>> Commands();
std::span<const Entry<menus::Menu>> Menus();
std::span<const Entry<methods::Method>> Methods();
std::span<const Entry<groups::UnitRelation>> UnitRelations();
std::span<const Entry<groups::RefreshRelation>> RefreshRelations();
std::span<const Entry<groups::ItemArray>> ItemArrays();
std::span<const Entry<groups::Collection>> Collections();

// Positions in a catalogue sorted by name, sorted when the server is compiled; of equal names the
// first in the catalogue comes first. A request finds its item by binary search.
template <class Data>
std::span<const std::uint16_t> ByName();
template <> std::span<const std::uint16_t> ByName<vars::Definition>();
template <> std::span<const std::uint16_t> ByName<cmds::Command>();
template <> std::span<const std::uint16_t> ByName<menus::Menu>();
template <> std::span<const std::uint16_t> ByName<methods::Method>();
template <> std::span<const std::uint16_t> ByName<groups::UnitRelation>();
template <> std::span<const std::uint16_t> ByName<groups::RefreshRelation>();
template <> std::span<const std::uint16_t> ByName<groups::ItemArray>();
template <> std::span<const std::uint16_t> ByName<groups::Collection>();

}  // namespace items
