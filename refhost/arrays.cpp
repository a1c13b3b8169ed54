#include "refhost/arrays.h"

#include <nlohmann/json.hpp>

namespace refhost {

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
  if (HRESULT hr = Op("Next", static_cast<std::int32_t>(count)); plat::Failed(hr)) return hr;
  if (items == nullptr && count > 0) return plat::E_POINTER;
  std::uint32_t n = 0;
  while (n < count && next_ < items_.size()) items[n++] = Variant::Dispatch(items_[next_++].Get());
  if (fetched != nullptr) *fetched = n;
  return n == count ? plat::S_OK : plat::S_FALSE;
}

HRESULT ElementEnumerator::Skip(std::uint32_t count) {
  if (HRESULT hr = Op("Skip", static_cast<std::int32_t>(count)); plat::Failed(hr)) return hr;
  const std::size_t left = items_.size() - next_;
  next_ += std::min<std::size_t>(count, left);
  return count <= left ? plat::S_OK : plat::S_FALSE;
}

HRESULT ElementEnumerator::Reset() {
  if (HRESULT hr = Op("Reset"); plat::Failed(hr)) return hr;
  next_ = 0;
  return plat::S_OK;
}

HRESULT ElementEnumerator::Clone(plat::IEnumVariant** copy) {
  if (HRESULT hr = Op("Clone"); plat::Failed(hr)) return hr;
  if (copy == nullptr) return plat::E_POINTER;
  auto clone = plat::Make<ElementEnumerator>(RecPtr(), items_);
  clone->next_ = next_;
  *copy = clone.Detach();
  return plat::S_OK;
}

HRESULT ArrayElementList::NewEnum(plat::IEnumVariant** Items) {
  if (HRESULT hr = Op("NewEnum"); plat::Failed(hr)) return hr;
  if (Items == nullptr) return plat::E_POINTER;
  *Items = plat::Make<ElementEnumerator>(RecPtr(), items_).Detach();
  return plat::S_OK;
}

HRESULT ArrayElementList::Add(host::IArrayElement** Element, std::int32_t& Before, std::int32_t& After) {
  if (HRESULT hr = Op("Add", Element ? *Element : nullptr, Before, After); plat::Failed(hr)) return hr;
  if (Element == nullptr || *Element == nullptr) return plat::E_POINTER;
  std::size_t at = 0;
  if (HRESULT hr = InsertPosition(items_.size(), Before, After, at); plat::Failed(hr)) return hr;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at),
                ComPtr<plat::IDispatch>(ComPtr<host::IArrayElement>::Copy(*Element)));
  return plat::S_OK;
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
