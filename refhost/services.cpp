#include "refhost/services.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace refhost {

// Grows items_ and hostItems_ in step, so that one position serves both. An object that is not the
// host's own gets a null in hostItems_ and no entry in byName_, so it is kept but no lookup by
// name finds it.
HRESULT ItemCollection::Add(host::IItem** Item) {
  if (HRESULT hr = Op("Add", Item ? *Item : nullptr); platform::Failed(hr)) return hr;
  if (Item == nullptr || *Item == nullptr) return platform::E_POINTER;
  const std::size_t at = items_.size();
  items_.push_back(ComPtr<host::IItem>::Copy(*Item));
  auto* item = static_cast<platform::IUnknown*>(*Item);
  HostItem* known = Impl<HostItem>(item);
  hostItems_.push_back(known);
  if (known == nullptr) return platform::S_OK;
  const auto k = known->Kind();
  const Bstr itemName = known->ItemName();
  // Views the text of itemName, which has to outlive it.
  const std::string_view name = itemName.View();
  auto found = byName_.find(name);
  if (found == byName_.end()) found = byName_.emplace(std::string(name), std::vector<Named>{}).first;
  auto& kinds = found->second;
  auto it = std::find_if(kinds.begin(), kinds.end(), [k](const Named& e) { return e.kind == k; });
  if (it == kinds.end()) {
    // Kinds stay in order of first registration and only `latest` moves: a variable, a method and
    // again a variable of one name at positions 0, 1 and 2 leave {VARIABLE, 2}, {METHOD, 1}.
    kinds.push_back({k, at});
  } else {
    it->latest = at;
  }
  if (auto* var = known->AsVariable()) {
    variables_.push_back(var);
    // A name keeps its first id although variables_ grows again: variables a, b, a give a the id 1
    // and b the id 2. The size is read after the push, which makes ids 1-based.
    if (!variableIds_.contains(name)) {
      variableIds_.emplace(std::string(name), static_cast<std::int16_t>(variables_.size()));
    }
  }
  if (auto* cmd = known->AsCommand()) commands_.push_back(cmd);
  return platform::S_OK;
}

HRESULT ItemCollection::FindItem(host::IItemRef** Ref, host::IItem** Item) {
  if (HRESULT hr = Op("FindItem", Ref ? *Ref : nullptr); platform::Failed(hr)) return hr;
  if (Ref == nullptr || Item == nullptr) return platform::E_POINTER;
  *Item = nullptr;
  const auto* ref = Impl<ItemRef>(*Ref);
  if (ref == nullptr || !ref->Kind()) return platform::S_OK;
  *Item = Find(ref->Name().View(), static_cast<host::ItemKind>(*ref->Kind())).Detach();
  return platform::S_OK;
}

ComPtr<host::IItem> ItemCollection::Find(std::string_view name, host::ItemKind kind) const {
  const auto found = byName_.find(name);
  if (found == byName_.end()) return {};
  for (const auto& e : found->second) {
    if (e.kind == kind) return items_[e.latest];
  }
  return {};
}

// Reads the same position as Find, so both give the same object; the reference in items_ is what
// keeps the pointer valid.
HostItem* ItemCollection::FindHost(std::string_view name, host::ItemKind kind) const {
  const auto found = byName_.find(name);
  if (found == byName_.end()) return nullptr;
  for (const auto& e : found->second) {
    if (e.kind == kind) return hostItems_[e.latest];
  }
  return nullptr;
}

std::optional<host::ItemKind> ItemCollection::KindOf(std::string_view name) const {
  const auto found = byName_.find(name);
  if (found == byName_.end() || found->second.empty()) return std::nullopt;
  return found->second.front().kind;
}

std::optional<std::int16_t> ItemCollection::VariableId(std::string_view name) const {
  const auto found = variableIds_.find(name);
  if (found == variableIds_.end()) return std::nullopt;
  return found->second;
}

json ItemCollection::Dump() const {
  json out = json::array();
  for (const auto& item : items_) out.push_back(DumpObject(item.Get()));
  return out;
}

HRESULT ErrorLog::AddError(Bstr& Message) {
  if (HRESULT hr = Op("AddError", Message); platform::Failed(hr)) return hr;
  messages_.push_back(Message.Str());
  return platform::S_OK;
}

HRESULT ComponentModel::GetItems(host::IItemCollection** Items) { return Get("GetItems", items_, Items); }

HRESULT ComponentModel::GetErrorLog(host::IErrorLog** Log) { return Get("GetErrorLog", log_, Log); }

HRESULT ComponentModel::GetMethodContext(std::int32_t Obj, Bstr& Name, platform::IDispatch** Context) {
  if (HRESULT hr = Op("GetMethodContext", Obj, Name); platform::Failed(hr)) return hr;
  if (Context == nullptr) return platform::E_POINTER;
  // Without a run source the answer is the same as for an unknown handle: E_INVALIDARG.
  auto run = runs_ ? runs_(Obj, Name) : ComPtr<platform::IDispatch>();
  if (!run) return platform::E_INVALIDARG;
  *Context = run.Detach();
  return platform::S_OK;
}

json ComponentModel::Dump() const {
  return json{{"Items", DumpObject(items_.Get())}, {"ErrorLog", DumpObject(log_.Get())}};
}

ComPtr<host::IItem> Kernel::Lookup(std::string_view name, host::ItemKind kind) {
  const auto* items = Impl<ItemCollection>(items_.Get());
  if (items == nullptr || hidden_.contains(name)) return {};
  auto item = items->Find(name, kind);
  auto* known = items->FindHost(name, kind);
  if (known != nullptr && !known->Computed() && standIn_) return standIn_(kind, name);
  if (known != nullptr && !known->Computed() && fill_) {
    // Marked before the fill runs, so that a lookup of the same item from within the fill returns
    // it as it stands instead of starting another fill without end.
    known->MarkComputed();
    fill_(kind, name, item.Get());
  }
  return item;
}

ComPtr<host::IItem> Kernel::Lookup(host::IItemRef* ref) {
  const auto* r = Impl<ItemRef>(ref);
  if (r == nullptr || !r->Kind()) return {};
  return Lookup(r->Name().View(), static_cast<host::ItemKind>(*r->Kind()));
}

// Looks the name up under the kind of the calling method and ignores the kind in the reference,
// unlike Lookup(ref), which goes by the reference's own. Detach passes the reference held by
// `found` to the caller.
template <class I>
HRESULT Kernel::Resolve(platform::Literal op, host::IItemRef** Ref, host::ItemKind kind, I** out) {
  if (HRESULT hr = Op(op, Ref ? *Ref : nullptr); platform::Failed(hr)) return hr;
  if (Ref == nullptr || out == nullptr) return platform::E_POINTER;
  *out = nullptr;
  const auto* ref = Impl<ItemRef>(*Ref);
  if (ref == nullptr) return platform::S_OK;
  if (const auto item = Lookup(ref->Name().View(), kind)) {
    ComPtr<I> found;
    (void)item.As(found);
    *out = found.Detach();
  }
  return platform::S_OK;
}

HRESULT Kernel::ResolveVariable(host::IItemRef** Ref, host::IVarAttrs** Var) {
  return Resolve("ResolveVariable", Ref, host::ItemKind::VARIABLE, Var);
}

HRESULT Kernel::ResolveItemArray(host::IItemRef** Ref, host::IArrayAttrs** Array) {
  return Resolve("ResolveItemArray", Ref, host::ItemKind::ITEM_ARRAY, Array);
}

HRESULT Kernel::ResolveMethod(host::IItemRef** Ref, host::IMethodAttrs** Method) {
  return Resolve("ResolveMethod", Ref, host::ItemKind::METHOD, Method);
}

namespace {

// An element's index matches a whole number of any numeric type; other values match nothing.
bool IndexOf(const Variant& value, std::int32_t& index) {
  const Variant v = value.Deref();
  switch (v.Vt()) {
    case platform::VT_I2: case platform::VT_I4: case platform::VT_UI1: case platform::VT_R4: case platform::VT_R8: break;
    default: return false;
  }
  double d = 0;
  // Comparing both conversions rejects fractions however ToI4 rounds: 2.0 gives 2 and matches, 2.5
  // gives a whole number that differs from it. `index` may be written even when the result is
  // false.
  if (platform::Failed(platform::ToR8(v, d)) || platform::Failed(platform::ToI4(v, index))) return false;
  return d == static_cast<double>(index);
}

}  // namespace

HRESULT Kernel::ResolveElement(host::IArrayAttrs** Array, Variant& Index, host::IItem** Element) {
  if (HRESULT hr = Op("ResolveElement", Array ? *Array : nullptr, Index); platform::Failed(hr)) return hr;
  if (Array == nullptr || Element == nullptr) return platform::E_POINTER;
  *Element = nullptr;
  const auto* array = Impl<ArrayAttrs>(*Array);
  std::int32_t wanted = 0;
  if (array == nullptr || !IndexOf(Index, wanted)) return platform::S_OK;
  const auto* list = Impl<ArrayElementList>(array->Elements().Get());
  if (list == nullptr) return platform::S_OK;
  // The first element with the wanted index decides, even if its target is not registered and the
  // result stays null.
  for (const auto& entry : list->Items()) {
    const auto* element = Impl<ArrayElement>(entry.Get());
    if (element != nullptr && element->Index() == wanted) {
      *Element = Lookup(element->Target().Get()).Detach();
      return platform::S_OK;
    }
  }
  return platform::S_OK;
}

HRESULT Kernel::ResolveMember(host::ICollectionAttrs** Collection, Variant& Member, host::IItem** Item) {
  if (HRESULT hr = Op("ResolveMember", Collection ? *Collection : nullptr, Member); platform::Failed(hr)) return hr;
  if (Collection == nullptr || Item == nullptr) return platform::E_POINTER;
  *Item = nullptr;
  const auto* collection = Impl<CollectionAttrs>(*Collection);
  const Variant name = Member.Deref();
  // Members are chosen by name alone: a number finds nothing.
  if (collection == nullptr || name.Vt() != platform::VT_BSTR) return platform::S_OK;
  if (const auto* member = collection->FindMember(name.GetStr().View())) *Item = Lookup(member->Reference().Get()).Detach();
  return platform::S_OK;
}

}  // namespace refhost

namespace refhost {

json ErrorLog::Dump() const { return messages_; }
json Kernel::Dump() const { return json::object(); }

}  // namespace refhost
