#include "refhost/object.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace refhost {

std::string Describe(Recorder& rec, const Variant& v) {
  return v.Describe([&rec](plat::IUnknown* p) { return rec.NameOf(p); });
}

HRESULT InsertPosition(std::size_t size, std::int32_t before, std::int32_t after, std::size_t& at) {
  const auto count = static_cast<std::int32_t>(size);
  at = size;
  if (before != 0 && after != 0) return plat::E_INVALIDARG;
  if (before != 0) {
    if (before < 1 || before > std::max(count, 1)) return plat::DISP_E_BADINDEX;
    at = static_cast<std::size_t>(before - 1);
  } else if (after != 0) {
    if (after < 1 || after > count) return plat::DISP_E_BADINDEX;
    at = static_cast<std::size_t>(after);
  }
  return plat::S_OK;
}

json DumpObject(plat::IUnknown* object) {
  if (object == nullptr) return nullptr;
  ComPtr<IHostObject> host;
  if (plat::Failed(object->QueryInterface(IHostObject::iid, reinterpret_cast<void**>(host.Put())))) {
    return "object";
  }
  return host->Dump();
}

json ToJson(const Variant& value) {
  const Variant v = value.Deref();
  switch (v.Vt()) {
    case plat::VT_I2: return v.GetI2();
    case plat::VT_I4: return v.GetI4();
    case plat::VT_UI1: return v.GetUI1();
    case plat::VT_R4: return v.GetR4();
    case plat::VT_R8: return v.GetR8();
    case plat::VT_BOOL: return v.GetBool() != 0;
    case plat::VT_BSTR: return v.GetStr().IsNull() ? json(nullptr) : json(v.GetStr().Str());
    case plat::VT_DISPATCH: return DumpObject(v.GetDispatch());
    case plat::VT_UNKNOWN: return DumpObject(v.GetUnknown());
    case plat::VT_ARRAY | plat::VT_I4: return v.GetArrayI4();
    default: return nullptr;
  }
}

}  // namespace refhost
