#include "engines/methods.h"

#include "host/flags.h"

namespace engines::methods {

using host::Check;
using host::Need;

platform::ComPtr<host::IMethodAttrs> Build(const MethodAttrs& attrs, host::IKernel* Kernel,
                                       host::IComponentModel* ComponentModel, platform::ComPtr<host::IMethodAttrs>& Obj) {
  using enum MethodAttrs::Order;
  if (attrs.order == HelpThenLabel) Check(Need(Obj)->SetHelp(Bstr(attrs.help)));
  Check(Need(Obj)->SetLabel(Bstr(attrs.label)));
  if (attrs.order == LabelThenHelp) Check(Obj->SetHelp(Bstr(attrs.help)));
  if (!attrs.classes.empty()) {
    ComPtr<host::IMethodClassSet> classes;
    Check(Obj->GetClassSet(classes.Put()));
    host::ResetMethodClassSet(Kernel, ComponentModel, classes);
    for (std::int32_t entry : attrs.classes) {
      classes.Reset();
      Check(Obj->GetClassSet(classes.Put()));
      Check(Need(classes)->SetClass(entry, platform::VB_TRUE));
    }
  }
  return Obj;
}

}  // namespace engines::methods
