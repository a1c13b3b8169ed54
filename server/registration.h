// Registration: each Init* announces the items of one kind to the host, by name and kind only.
#pragma once

#include <span>
#include <string_view>

#include "engines/barrier.h"
#include "items/catalogue.h"
#include "host/classes.h"
#include "host/codes.h"

namespace server {

using engines::Check;
using platform::ComPtr;
using engines::Create;
using engines::Need;

// Which host list an item's reference also goes to.
enum class ListStep { None, CommandList, RelationList };

template <class Attrs>
struct KindTraits {
  platform::Guid clsid;
  host::ItemKind kind;
  ListStep list;
};

// One item: a new attribute object and a new reference named after it (Init gets `itemName`, the
// caller's copy of the name); for commands and relations the reference goes to the list before
// it is attached; then the object's generic item goes to the item collection, which is fetched
// anew for every item.
template <class Attrs>
void RegisterItem(const KindTraits<Attrs>& traits, host::IComponentModel* ComponentModel,
                  host::IItemRefList* list, platform::Bstr& itemName) {
  auto attrs = Create<Attrs>(traits.clsid);
  auto ref = Create<host::IItemRef>(host::CLSID_ItemRef);
  std::int32_t kind = host::Code(traits.kind);
  Check(ref->Init(itemName, kind));
  if (traits.list != ListStep::None) {
    std::int32_t before = 0;
    std::int32_t after = 0;
    Check(Need(list)->Add(ref.Ref(), before, after));
  }
  Check(attrs->SetItemRef(ref.Ref()));
  ComPtr<host::IItemCollection> items;
  Check(Need(ComponentModel)->GetItems(items.Put()));
  ComPtr<host::IItem> item;
  Check(attrs->GetItem(item.Put()));
  Need(item);
  Check(Need(items)->Add(item.Ref()));
}

// Calls `each` with a copy of every name of a catalogue (its texts, `items::NameTexts`), in order.
// The copies are written into one text, which keeps its room from name to name.
template <class Each>
void ForEachNameCopy(std::span<const platform::Bstr> names, Each each) {
  platform::Bstr copy;
  for (const auto& name : names) {
    copy = name;
    each(copy);
  }
}

template <class Attrs>
void RegisterCatalogue(std::span<const platform::Bstr> names, const KindTraits<Attrs>& traits,
                       host::IComponentModel* ComponentModel, host::IItemRefList* list) {
  ForEachNameCopy(names, [&](platform::Bstr& name) { RegisterItem(traits, ComponentModel, list, name); });
}

// `Name` is the caller's copy of the variable's name.
void RegisterVariable(host::IComponentModel* ComponentModel, platform::Bstr& Name);

void RegisterVariables(host::IComponentModel* ComponentModel, host::IItemRefList* CommandList,
                       host::IItemRefList* RelationList);
void RegisterCommands(host::IComponentModel* ComponentModel, host::IItemRefList* CommandList,
                      host::IItemRefList* RelationList);
void RegisterMenus(host::IComponentModel* ComponentModel, host::IItemRefList* CommandList,
                   host::IItemRefList* RelationList);
void RegisterEditDisplays(host::IComponentModel* ComponentModel, host::IItemRefList* CommandList,
                          host::IItemRefList* RelationList);
void RegisterMethods(host::IComponentModel* ComponentModel, host::IItemRefList* CommandList,
                     host::IItemRefList* RelationList);
void RegisterRelations(host::IComponentModel* ComponentModel, host::IItemRefList* CommandList,
                       host::IItemRefList* RelationList);
void RegisterArrays(host::IComponentModel* ComponentModel, host::IItemRefList* CommandList,
                    host::IItemRefList* RelationList);
void RegisterCollections(host::IComponentModel* ComponentModel, host::IItemRefList* CommandList,
                         host::IItemRefList* RelationList);

}  // namespace server
