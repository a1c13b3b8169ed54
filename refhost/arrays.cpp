/*
 * Keeps the entries of an item array in order and hands them to a caller through an enumerator.
 * The list takes entries at a requested position, and NewEnum passes a copy of its pointers to a
 * new enumerator, which walks them with its own position. Every interface call goes through Op,
 * Get or Set first, and in the bodies written out here a failure from Op ends the call before
 * anything changes. Dump turns elements and list into JSON without going through those helpers.
 */
#include "refhost/arrays.h"

#include <nlohmann/json.hpp>

namespace refhost {

// An index that was never set reads as 0 here, while Dump writes null for it, so only the host
// side can tell the two apart.
HRESULT ArrayElement::GetIndex(std::int16_t* Index) { return Get("GetIndex", index_.value_or(0), Index); }

HRESULT ArrayElement::SetIndex(std::int16_t Index) { return Set("SetIndex", index_, Index); }

HRESULT ArrayElement::SetReference(host::IItemRef* Ref) { return Set("SetReference", target_, Ref); }

HRESULT ArrayElement::SetDescription(Bstr Text) { return Set("SetDescription", description_, std::move(Text)); }

HRESULT ArrayElement::SetHelp(Bstr Text) { return Set("SetHelp", help_, std::move(Text)); }

json ArrayElement::Dump() const {
  json out{{"Index", index_ ? json(*index_) : json(nullptr)}};
  if (target_) out["Reference"] = DumpObject(target_.Get());
  if (!description_.IsNull()) out["Description"] = description_.Str();
  if (!help_.IsNull()) out["Help"] = help_.Str();
  return out;
}

HRESULT ElementEnumerator::Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) {
  if (HRESULT hr = Op("Next", static_cast<std::int32_t>(count)); platform::Failed(hr)) return hr;
  // A null array passes only with a count of 0, where the loop writes nothing.
  if (items == nullptr && count > 0) return platform::E_POINTER;
  // With three entries, next_ at 2 and a count of 2, one entry is written, n ends at 1, next_ at
  // 3, and the result is S_FALSE.
  std::uint32_t n = 0;
  while (n < count && next_ < items_.size()) items[n++] = Variant::Dispatch(items_[next_++].Get());
  if (fetched != nullptr) *fetched = n;
  return n == count ? platform::S_OK : platform::S_FALSE;
}

HRESULT ElementEnumerator::Skip(std::uint32_t count) {
  if (HRESULT hr = Op("Skip", static_cast<std::int32_t>(count)); platform::Failed(hr)) return hr;
  // next_ cannot pass the size, so this does not wrap. With five entries and next_ at 3, Skip(4)
  // finds 2 left, stops at 5 and returns S_FALSE.
  const std::size_t left = items_.size() - next_;
  next_ += std::min<std::size_t>(count, left);
  return count <= left ? platform::S_OK : platform::S_FALSE;
}

HRESULT ElementEnumerator::Reset() {
  if (HRESULT hr = Op("Reset"); platform::Failed(hr)) return hr;
  next_ = 0;
  return platform::S_OK;
}

HRESULT ElementEnumerator::Clone(platform::IEnumVariant** copy) {
  if (HRESULT hr = Op("Clone"); platform::Failed(hr)) return hr;
  if (copy == nullptr) return platform::E_POINTER;
  auto clone = platform::Make<ElementEnumerator>(RecPtr(), items_);
  // The copy starts where this one stands; afterwards the two advance independently.
  clone->next_ = next_;
  *copy = clone.Detach();
  return platform::S_OK;
}

HRESULT ArrayElementList::NewEnum(platform::IEnumVariant** Items) {
  if (HRESULT hr = Op("NewEnum"); platform::Failed(hr)) return hr;
  if (Items == nullptr) return platform::E_POINTER;
  *Items = platform::Make<ElementEnumerator>(RecPtr(), items_).Detach();
  return platform::S_OK;
}

HRESULT ArrayElementList::Add(host::IArrayElement** Element, std::int32_t& Before, std::int32_t& After) {
  // The call is recorded before the pointers are checked, so Element must be tested before it is
  // dereferenced here.
  if (HRESULT hr = Op("Add", Element ? *Element : nullptr, Before, After); platform::Failed(hr)) return hr;
  if (Element == nullptr || *Element == nullptr) return platform::E_POINTER;
  std::size_t at = 0;
  // A position that is refused leaves the list as it was.
  if (HRESULT hr = InsertPosition(items_.size(), Before, After, at); platform::Failed(hr)) return hr;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at),
                ComPtr<platform::IDispatch>(ComPtr<host::IArrayElement>::Copy(*Element)));
  return platform::S_OK;
}

json ArrayElementList::Dump() const {
  json out = json::array();
  for (const auto& item : items_) out.push_back(DumpObject(item.Get()));
  return out;
}

}  // namespace refhost

namespace refhost {

json ElementEnumerator::Dump() const { return json::object(); }

}  // namespace refhost
