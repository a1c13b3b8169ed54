#include "engines/refs.h"

namespace engines {

ComPtr<host::IItemRef> NewRef(std::string_view name, host::ItemKind kind) {
  auto ref = host::Create<host::IItemRef>(host::CLSID_ItemRef);
  platform::Bstr itemName(name);
  std::int32_t code = host::Code(kind);
  Check(ref->Init(itemName, code));
  return ref;
}

ComPtr<host::IVarAttrs> ResolveVariable(host::IKernel* Kernel, std::string_view name) {
  auto ref = NewRef(name, host::ItemKind::VARIABLE);
  ComPtr<host::IVarAttrs> var;
  Check(Need(Kernel)->ResolveVariable(ref.Ref(), var.Put()));
  Need(var);
  return var;
}

platform::Variant ReadVariable(host::IKernel* Kernel, std::string_view name) {
  auto var = ResolveVariable(Kernel, name);
  platform::Variant value;
  Check(var->GetValue(&value));
  return value;
}

}  // namespace engines
