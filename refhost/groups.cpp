/*
 * Holds the members of a collection and lists of references to variables. Setters fill a member
 * field by field, and Add appends a counted pointer, so both lists keep the order of the calls.
 * Names turns the references into plain names for the host's own use, and Dump renders everything
 * as JSON.
 */
#include "refhost/groups.h"

#include <nlohmann/json.hpp>

#include "refhost/items.h"

namespace refhost {

HRESULT CollectionMember::SetName(Bstr Name) { return Set("SetName", name_, std::move(Name)); }

HRESULT CollectionMember::SetReference(host::IItemRef* Ref) { return Set("SetReference", reference_, Ref); }

HRESULT CollectionMember::SetDescription(Bstr Text) { return Set("SetDescription", description_, std::move(Text)); }

HRESULT CollectionMember::SetHelp(Bstr Text) { return Set("SetHelp", help_, std::move(Text)); }

json CollectionMember::Dump() const {
  // Null text becomes JSON null, so it differs from empty text in the dump.
  auto text = [](const Bstr& s) { return s.IsNull() ? json(nullptr) : json(s.Str()); };
  return json{{"Name", text(name_)},
              {"Reference", reference_ ? DumpObject(reference_.Get()) : json(nullptr)},
              {"Description", text(description_)},
              {"Help", text(help_)}};
}

HRESULT CollectionMemberList::Add(host::ICollectionMember** Member) {
  if (HRESULT hr = Op("Add", Member ? *Member : nullptr); platform::Failed(hr)) return hr;
  if (Member == nullptr) return platform::E_POINTER;
  members_.push_back(ComPtr<host::ICollectionMember>::Copy(*Member));
  return platform::S_OK;
}

json CollectionMemberList::Dump() const {
  json out = json::array();
  for (const auto& m : members_) out.push_back(DumpObject(m.Get()));
  return out;
}

HRESULT VarRefList::Add(host::IItemRef** Ref) {
  if (HRESULT hr = Op("Add", Ref ? *Ref : nullptr); platform::Failed(hr)) return hr;
  if (Ref == nullptr) return platform::E_POINTER;
  refs_.push_back(ComPtr<host::IItemRef>::Copy(*Ref));
  return platform::S_OK;
}

std::vector<std::string> VarRefList::Names() const {
  std::vector<std::string> names;
  for (const auto& r : refs_) {
    const auto* ref = Impl<ItemRef>(r.Get());
    // A reference that is not an ItemRef gives an empty name instead of being skipped, so names[i]
    // always belongs to refs_[i].
    names.push_back(ref != nullptr ? ref->Name().Str() : std::string());
  }
  return names;
}

json VarRefList::Dump() const {
  json out = json::array();
  for (const auto& r : refs_) out.push_back(DumpObject(r.Get()));
  return out;
}

}  // namespace refhost
