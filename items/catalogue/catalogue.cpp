/*
 * Builds the item catalogue from the .def lists. Each list is expanded into a constant array of
 * names and data pointers, hashed into a slot table when the server is compiled, and turned into
 * host strings on first request. The accessors hand out views of these, and position i means the
 * same item in the entries, the name texts, the method texts and the slots, which store it as i +
 * 1. Reordering a .def list therefore moves all of them together.
 */
#include "items/catalogue.h"

#include <array>
#include <vector>

#include "items/catalogue/commands.h"
#include "items/catalogue/groups.h"
#include "items/catalogue/menus.h"
#include "items/catalogue/methods.h"
#include "items/catalogue/variables.h"

namespace items {

namespace {

// ITEM is redefined for each list because only the namespace of the data differs. ITEM(abc)
// becomes {"abc", &vars::item::abc}, so the text and the C++ name cannot drift apart.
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

// One definition serves four lists, since their data shares the namespace groups::item. A name can
// therefore stand in only one of the four.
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

// Five entries, for example, give bit_ceil(10) = 16 slots. At least half the slots stay 0, so the
// probe for an unknown name comes to an end.
constexpr auto kVariablesByHash = HashByName(kVariables);
constexpr auto kCommandsByHash = HashByName(kCommands);
constexpr auto kMenusByHash = HashByName(kMenus);
constexpr auto kMethodsByHash = HashByName(kMethods);
constexpr auto kUnitRelationsByHash = HashByName(kUnitRelations);
constexpr auto kRefreshRelationsByHash = HashByName(kRefreshRelations);
constexpr auto kItemArraysByHash = HashByName(kItemArrays);
constexpr auto kCollectionsByHash = HashByName(kCollections);

// The static belongs to the instantiation, that is to Data and N, not to the array passed in. This
// holds because each Data type has one catalogue; a second array of the same type and size would
// get the first one's texts.
template <class Data, std::size_t N>
std::span<const platform::Bstr> ReadyNames(const Entry<Data> (&entries)[N]) {
  // The language runs this initializer once, even when first calls coincide.
  static const std::vector<platform::Bstr> texts = [&entries] {
    std::vector<platform::Bstr> made;
    made.reserve(N);
    for (const auto& entry : entries) made.emplace_back(entry.name);
    return made;
  }();
  return texts;
}

}  // namespace

template <> std::span<const platform::Bstr> NameTexts<vars::Definition>() { return ReadyNames(kVariables); }
template <> std::span<const platform::Bstr> NameTexts<cmds::Command>() { return ReadyNames(kCommands); }
template <> std::span<const platform::Bstr> NameTexts<menus::Menu>() { return ReadyNames(kMenus); }
template <> std::span<const platform::Bstr> NameTexts<methods::Method>() { return ReadyNames(kMethods); }
template <> std::span<const platform::Bstr> NameTexts<groups::UnitRelation>() { return ReadyNames(kUnitRelations); }
template <> std::span<const platform::Bstr> NameTexts<groups::RefreshRelation>() { return ReadyNames(kRefreshRelations); }
template <> std::span<const platform::Bstr> NameTexts<groups::ItemArray>() { return ReadyNames(kItemArrays); }
template <> std::span<const platform::Bstr> NameTexts<groups::Collection>() { return ReadyNames(kCollections); }

// The span carries the table's size, a power of two, from which a lookup gets its mask, size - 1.
template <> NameTable ByHash<vars::Definition>() { return {kVariablesByHash}; }
template <> NameTable ByHash<cmds::Command>() { return {kCommandsByHash}; }
template <> NameTable ByHash<menus::Menu>() { return {kMenusByHash}; }
template <> NameTable ByHash<methods::Method>() { return {kMethodsByHash}; }
template <> NameTable ByHash<groups::UnitRelation>() { return {kUnitRelationsByHash}; }
template <> NameTable ByHash<groups::RefreshRelation>() { return {kRefreshRelationsByHash}; }
template <> NameTable ByHash<groups::ItemArray>() { return {kItemArraysByHash}; }
template <> NameTable ByHash<groups::Collection>() { return {kCollectionsByHash}; }

std::span<const Entry<vars::Definition>> Variables() { return kVariables; }
std::span<const Entry<cmds::Command>> Commands() { return kCommands; }
std::span<const Entry<menus::Menu>> Menus() { return kMenus; }
std::span<const Entry<methods::Method>> Methods() { return kMethods; }
std::span<const methods::MethodTexts> MethodAttrTexts() {
  // Text i belongs to Methods()[i]; skipping an entry would give the later methods their
  // neighbour's label and help.
  static const std::vector<methods::MethodTexts> texts = [] {
    std::vector<methods::MethodTexts> made;
    made.reserve(std::size(kMethods));
    for (const auto& entry : kMethods) {
      made.push_back({platform::Bstr(entry.data->attrs.label), platform::Bstr(entry.data->attrs.help)});
    }
    return made;
  }();
  return texts;
}
std::span<const Entry<groups::UnitRelation>> UnitRelations() { return kUnitRelations; }
std::span<const Entry<groups::RefreshRelation>> RefreshRelations() { return kRefreshRelations; }
std::span<const Entry<groups::ItemArray>> ItemArrays() { return kItemArrays; }
std::span<const Entry<groups::Collection>> Collections() { return kCollections; }

}  // namespace items
