// Fixtures: registered items filled by hand, to give a test its own data.
#include "refhost/host.h"

namespace refhost {

namespace {

// Finds an item by name and kind as its implementing class and marks it computed before the caller
// puts data in. Gives null, with nothing marked, if there is no such object; the fixtures then
// return false.
template <class T>
T* Registered(const ItemCollection& items, std::string_view name, host::ItemKind kind) {
  auto* object = Impl<T>(static_cast<platform::IUnknown*>(items.Find(name, kind).Get()));
  if (object != nullptr) object->MarkComputed();
  return object;
}

}  // namespace

bool Host::FixEnumeration(std::string_view variable, const std::vector<FixedEntry>& entries) {
  // Comes before the lookup, here and in the other fixtures, so it happens even when the name is
  // unknown.
  ForgetKept();
  auto* var = Registered<VarAttrs>(Items(), variable, host::ItemKind::VARIABLE);
  if (var == nullptr) return false;
  for (const auto& e : entries) {
    auto entry = platform::Make<EnumEntry>(RecPtr());
    entry->Assign(static_cast<std::int16_t>(e.value), Bstr(e.description), Bstr(e.help));
    var->Type().PutEnumEntry(e.value, entry);
  }
  return true;
}

// The common end of the array fixtures. It builds a new list in the order given and sets it as a
// whole, so the elements of one call are not added to those of an earlier one.
bool Host::FixArrayItems(std::string_view array, const std::vector<ComPtr<platform::IDispatch>>& items) {
  ForgetKept();
  auto* attrs = Registered<ArrayAttrs>(Items(), array, host::ItemKind::ITEM_ARRAY);
  if (attrs == nullptr) return false;
  auto list = platform::Make<ArrayElementList>(RecPtr());
  for (const auto& item : items) list->Append(item);
  attrs->SetElementList(list);
  return true;
}

bool Host::FixArray(std::string_view array, const std::vector<std::int16_t>& indexes) {
  std::vector<ComPtr<platform::IDispatch>> items;
  // These elements have an index and no target: indexes 1 and 3 give two elements that refer to
  // nothing.
  for (const auto index : indexes) {
    auto element = platform::Make<ArrayElement>(RecPtr());
    element->Assign(index);
    items.push_back(ComPtr<platform::IDispatch>(ComPtr<host::IArrayElement>(element)));
  }
  return FixArrayItems(array, items);
}

bool Host::FixArrayElements(std::string_view array, const std::vector<FixedElement>& elements) {
  std::vector<ComPtr<platform::IDispatch>> items;
  for (const auto& e : elements) {
    auto element = platform::Make<ArrayElement>(RecPtr());
    element->Assign(e.index);
    // Unlike FixArray, this gives each element a reference to a named item, made from its name and
    // kind.
    element->SetTarget(NewRef(e.item, e.kind));
    items.push_back(ComPtr<platform::IDispatch>(ComPtr<host::IArrayElement>(element)));
  }
  return FixArrayItems(array, items);
}

bool Host::FixCollection(std::string_view collection, const std::vector<FixedMember>& members) {
  ForgetKept();
  auto* attrs = Registered<CollectionAttrs>(Items(), collection, host::ItemKind::COLLECTION);
  if (attrs == nullptr) return false;
  std::vector<CollectionAttrs::Member> list;
  for (const auto& m : members) list.push_back({m.name, NewRef(m.item, m.kind)});
  // The members replace the list in one step, after all their references are made.
  attrs->SetMembers(std::move(list));
  return true;
}

bool Host::ResolveToNothing(std::string_view name) {
  ForgetKept();
  // Only a name registered under some kind can be hidden. Hiding goes by name alone and does not
  // mark the item computed.
  if (!Items().KindOf(name)) return false;
  objects_.Resolver().Hide(std::string(name));
  return true;
}

// Marks an item computed without giving it data, so what it holds stays as it is.
bool Host::MarkFilled(std::string_view name, host::ItemKind kind) {
  ForgetKept();
  auto* item = Impl<HostItem>(static_cast<platform::IUnknown*>(Items().Find(name, kind).Get()));
  if (item == nullptr) return false;
  item->MarkComputed();
  return true;
}

}  // namespace refhost
