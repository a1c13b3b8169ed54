/*
 * Keeps an item's name and kind in a reference, orders references in lists, and turns both, as
 * well as flag sets, into JSON. The server's Init and Add pass through Op first and change nothing
 * when it fails. Dump and Names read the stored state directly, without Op.
 */
#include "refhost/items.h"

#include <nlohmann/json.hpp>

#include "host/codes.h"

namespace refhost {

HRESULT ItemRef::Init(Bstr& Name, std::int32_t& Kind) {
  if (HRESULT hr = Op("Init", Name, Kind); platform::Failed(hr)) return hr;
  Assign(Name, Kind);
  return platform::S_OK;
}

// A kind never assigned reads as -1 here, while Dump shows it as null.
HRESULT ItemRef::GetKind(std::int32_t* Kind) { return Get("GetKind", kind_.value_or(-1), Kind); }

HRESULT ItemRef::GetName(Bstr* Name) { return Get("GetName", name_, Name); }

json ItemRef::Dump() const {
  json out = json::object();
  out["Name"] = name_.IsNull() ? json(nullptr) : json(name_.Str());
  if (kind_) {
    const auto kindName = host::ItemKindName(*kind_);
    // A code without a known name is dumped as its number, so it stays visible.
    out["Kind"] = kindName.empty() ? json(*kind_) : json(std::string(kindName));
  } else {
    out["Kind"] = nullptr;
  }
  return out;
}

HRESULT ItemRefList::Add(host::IItemRef** Ref, std::int32_t& Before, std::int32_t& After) {
  if (HRESULT hr = Op("Add", Ref ? *Ref : nullptr, Before, After); platform::Failed(hr)) return hr;
  if (Ref == nullptr) return platform::E_POINTER;
  std::size_t at = 0;
  // With three references, Before 1 gives index 0, After 1 gives index 1, and both 0 give index 3,
  // the end.
  if (HRESULT hr = InsertPosition(refs_.size(), Before, After, at); platform::Failed(hr)) return hr;
  refs_.insert(refs_.begin() + static_cast<std::ptrdiff_t>(at), ComPtr<host::IItemRef>::Copy(*Ref));
  return platform::S_OK;
}

std::vector<std::string> ItemRefList::Names() const {
  std::vector<std::string> out;
  for (const auto& r : refs_) {
    const auto* ref = Impl<ItemRef>(r.Get());
    // An object that is not an ItemRef yields an empty string, which keeps the names aligned with
    // Refs() by index.
    out.push_back(ref ? ref->Name().Str() : std::string());
  }
  return out;
}

json ItemRefList::Dump() const {
  json out = json::array();
  for (const auto& r : refs_) out.push_back(DumpObject(r.Get()));
  return out;
}

}  // namespace refhost

namespace refhost {

template <class Interface>
json FlagSet<Interface>::Dump() const {
  json out = json::array();
  // Unset stays distinct from False: three entries with only the second set to False dump as
  // [null, false, null].
  for (const auto& e : entries_) out.push_back(e ? json(*e) : json(nullptr));
  return out;
}

template class FlagSet<host::IClassSet>;
template class FlagSet<host::IMethodClassSet>;

}  // namespace refhost
