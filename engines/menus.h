// Menus as data: a label (none, fixed, or chosen by conditions on live values) and items in
// order, each a variable, menu or method, or a run-time reference, with its qualifiers; runs of
// items stand under conditions. The engine stores a new item list before the first item and
// appends every item to the list fetched anew.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engines/conditions.h"
#include "engines/resolver.h"
#include "engines/barrier.h"
#include "engines/context.h"
#include "host/attrs.h"

namespace engines::menus {

enum Qualifiers : std::uint8_t { NONE = 0, DISPLAY_VALUE = 1, READ_ONLY = 2 };
constexpr Qualifiers operator|(Qualifiers a, Qualifiers b) {
  return static_cast<Qualifiers>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

struct MenuOp {
  enum class Kind : std::uint8_t { Item, Indexed, If };
  Kind kind = Kind::Item;
  std::string_view name{};
  host::ItemKind itemKind = host::ItemKind::VARIABLE;
  Qualifiers qualifiers = NONE;
  Ref runtime{};
  Condition cond{};
  std::span<const MenuOp> then{};
  std::span<const MenuOp> otherwise{};
};

constexpr MenuOp Variable(std::string_view name, Qualifiers q = NONE) {
  return {.name = name, .itemKind = host::ItemKind::VARIABLE, .qualifiers = q};
}
constexpr MenuOp Submenu(std::string_view name) { return {.name = name, .itemKind = host::ItemKind::MENU}; }
constexpr MenuOp Method(std::string_view name) { return {.name = name, .itemKind = host::ItemKind::METHOD}; }
// array[index].MEMBER, found when the menu is built.
constexpr MenuOp Indexed(std::string_view array, std::string_view indexVariable, std::string_view member, SourcePos pos,
                         Qualifiers q = NONE) {
  return {.kind = MenuOp::Kind::Indexed,
          .qualifiers = q,
          .runtime = {.array = array, .indexVariable = indexVariable, .member = member, .pos = pos}};
}
constexpr MenuOp If(Condition cond, std::span<const MenuOp> then, std::span<const MenuOp> otherwise = {}) {
  return {.kind = MenuOp::Kind::If, .cond = cond, .then = then, .otherwise = otherwise};
}

// One case of a label chosen at run time; the last case has no condition.
struct LabelCase {
  Condition cond;
  std::string_view text;
};

struct Menu {
  enum class LabelKind : std::uint8_t { None, Fixed, Conditional };
  LabelKind labelKind;
  std::string_view label;
  std::span<const LabelCase> cases;
  std::span<const MenuOp> items;
};

constexpr Menu Fixed(std::string_view label, std::span<const MenuOp> items) {
  return {Menu::LabelKind::Fixed, label, {}, items};
}
constexpr Menu Unlabelled(std::span<const MenuOp> items) { return {Menu::LabelKind::None, {}, {}, items}; }
// SetLabel("") first, then the text of the first case that holds.
constexpr Menu Conditional(std::span<const LabelCase> cases, std::span<const MenuOp> items) {
  return {Menu::LabelKind::Conditional, {}, cases, items};
}

platform::ComPtr<host::IMenuAttrs> Build(const Menu& menu, Context context, platform::ComPtr<host::IMenuAttrs>& Obj);

using MenuBuilder = platform::ComPtr<host::IMenuAttrs>(Context context, platform::ComPtr<host::IMenuAttrs>& Obj);

}  // namespace engines::menus
