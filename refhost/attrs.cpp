#include "refhost/attrs.h"

#include "server/host/codes.h"

namespace refhost {

VarAttrs::VarAttrs(std::shared_ptr<Recorder> rec)
    : AttrsObject(rec, "VarAttrs", host::ItemKind::VARIABLE),
      classes_(plat::Make<ClassSet>(rec, "ClassSet", host::kVarClassCount)) {}

HRESULT VarAttrs::GetClassSet(host::IClassSet** Set) {
  if (HRESULT hr = Op("GetClassSet"); plat::Failed(hr)) return hr;
  return Give(classes_, Set);
}

HRESULT VarAttrs::SetHandling(std::int32_t& Flag, VbBool Value) {
  if (HRESULT hr = Op("SetHandling", Flag, BoolArg{Value}); plat::Failed(hr)) return hr;
  if (Flag != host::Code(host::HandlingFlag::WRITE) && Flag != host::Code(host::HandlingFlag::READ)) {
    return plat::E_INVALIDARG;
  }
  handling_[static_cast<std::size_t>(Flag)] = Value != 0;
  return plat::S_OK;
}

HRESULT VarAttrs::GetValue(Variant* Value) {
  if (HRESULT hr = Op("GetValue"); plat::Failed(hr)) return hr;
  if (Value == nullptr) return plat::E_POINTER;
  *Value = value_;
  return plat::S_OK;
}

void VarAttrs::DumpOwn(json& out) const {
  if (Classes().Touched()) out["ClassSet"] = Classes().Dump();
  if (handling_[0] || handling_[1]) {
    json h = json::object();
    h["WRITE"] = handling_[0] ? json(*handling_[0]) : json(nullptr);
    h["READ"] = handling_[1] ? json(*handling_[1]) : json(nullptr);
    out["Handling"] = h;
  }
  if (!value_.IsEmpty()) out["Value"] = ToJson(value_);
}

MethodAttrs::MethodAttrs(std::shared_ptr<Recorder> rec)
    : AttrsObject(rec, "MethodAttrs", host::ItemKind::METHOD),
      classes_(plat::Make<MethodClassSet>(rec, "MethodClassSet", host::kMethodClassCount)) {}

HRESULT MethodAttrs::GetClassSet(host::IMethodClassSet** Set) {
  if (HRESULT hr = Op("GetClassSet"); plat::Failed(hr)) return hr;
  return Give(classes_, Set);
}

void MethodAttrs::DumpOwn(json& out) const {
  if (Classes().Touched()) out["ClassSet"] = Classes().Dump();
}

}  // namespace refhost
