#include "engines/refs.h"

#include <cstdint>

namespace engines {

ComPtr<host::IItemRef> NewRef(std::string_view name, host::ItemKind kind) {
  auto ref = engines::Create<host::IItemRef>(host::CLSID_ItemRef);
  // Init takes the text by reference and may write to it: a text of this call's own, which holds a
  // name of up to 22 characters in itself, so that most references allocate nothing for it.
  platform::Bstr text(name);
  std::int32_t code = host::Code(kind);
  Check(ref->Init(text, code));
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
