/*
 * Turns values and objects into text or JSON and works out where a list takes a new entry. ToJson
 * hands object values to DumpObject, which asks the object for its own dump.
 */
#include "refhost/object.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace refhost {

std::string Describe(Recorder& rec, const Variant& v) {
  return v.Describe([&rec](platform::IUnknown* p) { return rec.NameOf(p); });
}

HRESULT InsertPosition(std::size_t size, std::int32_t before, std::int32_t after, std::size_t& at) {
  const auto count = static_cast<std::int32_t>(size);
  at = size;
  if (before != 0 && after != 0) return platform::E_INVALIDARG;
  if (before != 0) {
    // The max lets Before 1 through on an empty list, giving 0; with three entries, Before 3 gives
    // 2 and After 3 gives 3, the end.
    if (before < 1 || before > std::max(count, 1)) return platform::DISP_E_BADINDEX;
    at = static_cast<std::size_t>(before - 1);
  } else if (after != 0) {
    if (after < 1 || after > count) return platform::DISP_E_BADINDEX;
    at = static_cast<std::size_t>(after);
  }
  return platform::S_OK;
}

json DumpObject(platform::IUnknown* object) {
  if (object == nullptr) return nullptr;
  ComPtr<IHostObject> host;
  // An object without the host interface still shows as present, unlike a null pointer.
  if (platform::Failed(object->QueryInterface(IHostObject::iid, reinterpret_cast<void**>(host.Put())))) {
    return "object";
  }
  return host->Dump();
}

json ToJson(const Variant& value) {
  // By-reference values then meet the same cases as direct ones.
  const Variant v = value.Deref();
  switch (v.Vt()) {
    case platform::VT_I2: return v.GetI2();
    case platform::VT_I4: return v.GetI4();
    case platform::VT_UI1: return v.GetUI1();
    case platform::VT_R4: return v.GetR4();
    case platform::VT_R8: return v.GetR8();
    case platform::VT_BOOL: return v.GetBool() != 0;
    case platform::VT_BSTR: return v.GetStr().IsNull() ? json(nullptr) : json(v.GetStr().Str());
    case platform::VT_DISPATCH: return DumpObject(v.GetDispatch());
    case platform::VT_UNKNOWN: return DumpObject(v.GetUnknown());
    case platform::VT_ARRAY | platform::VT_I4: return v.GetArrayI4();
    // A type without a case above looks just like Empty in the dump.
    default: return nullptr;
  }
}

}  // namespace refhost
