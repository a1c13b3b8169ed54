/*
 * Menu items and their list are filled through calls that go on record first, then read back by
 * the host or dumped as JSON, an item as an object, the list as an array in order.
 */
#include "refhost/menus.h"

#include <nlohmann/json.hpp>

namespace refhost {

HRESULT MenuItem::SetReference(host::IItemRef* Ref) { return Set("SetReference", reference_, Ref); }

HRESULT MenuItem::SetQualifier(std::int32_t& Qualifier, VariantBool Flag) {
  return SetAt("SetQualifier", qualifiers_, Qualifier, Flag);
}

// An item with nothing set dumps as an empty object, while a qualifier set to false is written as
// false.
json MenuItem::Dump() const {
  json out = json::object();
  if (reference_.set) out["Reference"] = DumpObject(reference_.value.Get());
  if (qualifiers_[0]) out["DISPLAY_VALUE"] = *qualifiers_[0];
  if (qualifiers_[1]) out["READ_ONLY"] = *qualifiers_[1];
  return out;
}

HRESULT MenuItemList::Add(host::IMenuItem** Item, std::int32_t& Before, std::int32_t& After) {
  if (HRESULT hr = Op("Add", Item ? *Item : nullptr, Before, After); platform::Failed(hr)) return hr;
  if (Item == nullptr || *Item == nullptr) return platform::E_POINTER;
  std::size_t at = 0;
  // Checked before the insertion, so a refused position leaves the list as it was.
  if (HRESULT hr = InsertPosition(items_.size(), Before, After, at); platform::Failed(hr)) return hr;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), ComPtr<host::IMenuItem>::Copy(*Item));
  return platform::S_OK;
}

json MenuItemList::Dump() const {
  json out = json::array();
  for (const auto& i : items_) out.push_back(DumpObject(i.Get()));
  return out;
}

}  // namespace refhost
