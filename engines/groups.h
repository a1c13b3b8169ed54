// Collections, item arrays, unit relations and refresh relations as data. Each engine makes the
// host calls of its kind in one order: label and help where there are any, a new list stored on
// the attribute object before its first entry, then each entry made whole and added to the list
// fetched anew. Run-time references go through the one resolver, with the kind's own policy.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engines/resolver.h"
#include "engines/barrier.h"
#include "engines/context.h"
#include "host/attrs.h"

namespace engines::groups {

using platform::ComPtr;

// A member or element names a fixed item, or what a run-time reference reaches.
struct Target {
  std::string_view item{};
  host::ItemKind kind = host::ItemKind::VARIABLE;
  const Ref* runtime = nullptr;
};
constexpr Target Item(std::string_view item, host::ItemKind kind = host::ItemKind::VARIABLE) {
  return {item, kind, nullptr};
}
constexpr Target Runtime(const Ref& ref) { return {{}, host::ItemKind::VARIABLE, &ref}; }

// Label and help: an empty text is none, and makes no call, unless the item sets its texts
// always, empty ones included.
struct Texts {
  std::string_view label{};
  std::string_view help{};
  bool helpFirst = false;
  bool always = false;
};

struct Member {
  std::string_view name;
  Target target;
  std::string_view description{};
  std::string_view help{};
};

struct Collection {
  Texts texts;
  std::span<const Member> members;
};

struct Element {
  std::int16_t index;
  std::string_view item;
  host::ItemKind kind;
  std::string_view description{};
  std::string_view help{};
};

struct ItemArray {
  Texts texts;
  std::span<const Element> elements;  // in the array's own order, which need not be the indexes'
};

struct UnitRelation {
  Target unitVariable;  // a variable; a run-time one must reach a variable
  std::span<const std::string_view> dependents;
};

// An entry of a refresh list: a variable by name, or a run-time reference to one.
using RefreshEntry = Target;
struct RefreshRelation {
  std::span<const RefreshEntry> update;
  std::span<const RefreshEntry> watch;
};

ComPtr<host::ICollectionAttrs> Build(Context context,
                                     ComPtr<host::ICollectionAttrs>& Obj, const Collection& collection);
ComPtr<host::IArrayAttrs> Build(Context context, ComPtr<host::IArrayAttrs>& Obj, const ItemArray& array);
ComPtr<host::IUnitSpecifier> Build(Context context, ComPtr<host::IUnitSpecifier>& Obj, const UnitRelation& relation);
ComPtr<host::IRefreshSpecifier> Build(Context context,
                                      ComPtr<host::IRefreshSpecifier>& Obj, const RefreshRelation& relation);

template <class Attrs>
using GroupBuilder = ComPtr<Attrs>(Context context, ComPtr<Attrs>& Obj);
using CollectionBuilder = GroupBuilder<host::ICollectionAttrs>;
using ArrayBuilder = GroupBuilder<host::IArrayAttrs>;
using UnitBuilder = GroupBuilder<host::IUnitSpecifier>;
using RefreshBuilder = GroupBuilder<host::IRefreshSpecifier>;

}  // namespace engines::groups
