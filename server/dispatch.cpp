#include "server/dispatch.h"

namespace server {

ComPtr<host::IVarAttrs> DispatchVarAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                         plat::Bstr& Name, ComPtr<host::IVarAttrs>& Obj) {
  return DispatchAttrs(Variables(), Kernel, ComponentModel, Name, Obj);
}

ComPtr<host::ICmdAttrs> DispatchCmdAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                         plat::Bstr& Name, ComPtr<host::ICmdAttrs>& Obj) {
  return DispatchAttrs(Commands(), Kernel, ComponentModel, Name, Obj);
}

ComPtr<host::IMenuAttrs> DispatchMenuAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                           plat::Bstr& Name, ComPtr<host::IMenuAttrs>& Obj) {
  return DispatchAttrs(Menus(), Kernel, ComponentModel, Name, Obj);
}

ComPtr<host::IMethodAttrs> DispatchMethodAttrs(host::IKernel* Kernel,
                                               host::IComponentModel* ComponentModel, plat::Bstr& Name,
                                               ComPtr<host::IMethodAttrs>& Obj) {
  return DispatchAttrs(Methods(), &MethodEntry::attrs, Kernel, ComponentModel, Name, Obj);
}

ComPtr<host::IUnitSpecifier> DispatchUnitSpecifier(host::IKernel* Kernel,
                                                   host::IComponentModel* ComponentModel,
                                                   plat::Bstr& Name, ComPtr<host::IUnitSpecifier>& Obj) {
  return DispatchAttrs(UnitRelations(), Kernel, ComponentModel, Name, Obj);
}

ComPtr<host::IRefreshSpecifier> DispatchRefreshSpecifier(host::IKernel* Kernel,
                                                         host::IComponentModel* ComponentModel,
                                                         plat::Bstr& Name,
                                                         ComPtr<host::IRefreshSpecifier>& Obj) {
  return DispatchAttrs(RefreshRelations(), Kernel, ComponentModel, Name, Obj);
}

ComPtr<host::IArrayAttrs> DispatchArrayAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                             plat::Bstr& Name, ComPtr<host::IArrayAttrs>& Obj) {
  return DispatchAttrs(ItemArrays(), Kernel, ComponentModel, Name, Obj);
}

ComPtr<host::ICollectionAttrs> DispatchCollectionAttrs(host::IKernel* Kernel,
                                                       host::IComponentModel* ComponentModel,
                                                       plat::Bstr& Name,
                                                       ComPtr<host::ICollectionAttrs>& Obj) {
  return DispatchAttrs(Collections(), Kernel, ComponentModel, Name, Obj);
}

ComPtr<plat::IDispatch> DispatchEditDisplayAttrs(host::IKernel*, host::IComponentModel*, plat::Bstr& Name,
                                                 ComPtr<plat::IDispatch>& Obj) {
  const plat::Bstr name = Name;
  (void)name;
  return Obj;
}

ComPtr<plat::IDispatch> DispatchWriteAsOneSpecifier(host::IKernel*, host::IComponentModel*,
                                                    plat::Bstr& Name, ComPtr<plat::IDispatch>& Obj) {
  const plat::Bstr name = Name;
  (void)name;
  return Obj;
}

void DispatchBody(std::span<const MethodEntry> catalogue, host::IKernel* Kernel,
                  host::IComponentModel* ComponentModel, plat::Bstr& Name, std::int32_t Obj,
                  plat::VbBool& InAbort) {
  const auto kernel = ComPtr<host::IKernel>::Copy(Kernel);
  const auto model = ComPtr<host::IComponentModel>::Copy(ComponentModel);
  if (const MethodEntry* entry = Lookup(catalogue, Name)) entry->body(kernel.Get(), model.Get(), Name, Obj, InAbort);
}

void DispatchMethodBody(host::IKernel* Kernel, host::IComponentModel* ComponentModel, plat::Bstr& Name,
                        std::int32_t Obj, plat::VbBool& InAbort) {
  DispatchBody(Methods(), Kernel, ComponentModel, Name, Obj, InAbort);
}

}  // namespace server
