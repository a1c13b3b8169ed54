#include "server/dispatch.h"

namespace server {

namespace {

// The group engines take the item last.
constexpr auto Group = [](const auto& data, host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                          auto& Obj) { return engines::groups::Build(Kernel, ComponentModel, Obj, data); };

}  // namespace

ComPtr<host::IVarAttrs> DispatchVarAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                         platform::Bstr& Name, ComPtr<host::IVarAttrs>& Obj) {
  return DispatchAttrs(items::Variables(), &engines::vars::Build, Kernel, ComponentModel, Name, Obj,
                       items::ByHash<engines::vars::Definition>());
}

ComPtr<host::ICmdAttrs> DispatchCmdAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                         platform::Bstr& Name, ComPtr<host::ICmdAttrs>& Obj) {
  return DispatchAttrs(items::Commands(), &engines::cmds::Build, Kernel, ComponentModel, Name, Obj,
                       items::ByHash<engines::cmds::Command>());
}

ComPtr<host::IMenuAttrs> DispatchMenuAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                           platform::Bstr& Name, ComPtr<host::IMenuAttrs>& Obj) {
  return DispatchAttrs(items::Menus(), &engines::menus::Build, Kernel, ComponentModel, Name, Obj,
                       items::ByHash<engines::menus::Menu>());
}

ComPtr<host::IMethodAttrs> DispatchMethodAttrs(host::IKernel* Kernel,
                                               host::IComponentModel* ComponentModel, platform::Bstr& Name,
                                               ComPtr<host::IMethodAttrs>& Obj) {
  // The method's texts are made once, at its place in the catalogue.
  const auto catalogue = items::Methods();
  const auto* entry = Lookup(catalogue, Name, items::ByHash<engines::methods::Method>());
  if (entry == nullptr) return Obj;
  const auto& texts = items::MethodAttrTexts()[static_cast<std::size_t>(entry - catalogue.data())];
  return Stored(engines::methods::Build(entry->data->attrs, texts, Kernel, ComponentModel, Obj), Obj);
}

ComPtr<host::IUnitSpecifier> DispatchUnitSpecifier(host::IKernel* Kernel,
                                                   host::IComponentModel* ComponentModel,
                                                   platform::Bstr& Name, ComPtr<host::IUnitSpecifier>& Obj) {
  return DispatchAttrs(items::UnitRelations(), Group, Kernel,
                       ComponentModel, Name, Obj,
                       items::ByHash<engines::groups::UnitRelation>());
}

ComPtr<host::IRefreshSpecifier> DispatchRefreshSpecifier(host::IKernel* Kernel,
                                                         host::IComponentModel* ComponentModel,
                                                         platform::Bstr& Name,
                                                         ComPtr<host::IRefreshSpecifier>& Obj) {
  return DispatchAttrs(items::RefreshRelations(), Group,
                       Kernel, ComponentModel, Name, Obj,
                       items::ByHash<engines::groups::RefreshRelation>());
}

ComPtr<host::IArrayAttrs> DispatchArrayAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                             platform::Bstr& Name, ComPtr<host::IArrayAttrs>& Obj) {
  return DispatchAttrs(items::ItemArrays(), Group, Kernel,
                       ComponentModel, Name, Obj,
                       items::ByHash<engines::groups::ItemArray>());
}

ComPtr<host::ICollectionAttrs> DispatchCollectionAttrs(host::IKernel* Kernel,
                                                       host::IComponentModel* ComponentModel,
                                                       platform::Bstr& Name,
                                                       ComPtr<host::ICollectionAttrs>& Obj) {
  return DispatchAttrs(items::Collections(), Group, Kernel,
                       ComponentModel, Name, Obj,
                       items::ByHash<engines::groups::Collection>());
}

ComPtr<platform::IDispatch> DispatchEditDisplayAttrs(host::IKernel*, host::IComponentModel*, platform::Bstr& Name,
                                                 ComPtr<platform::IDispatch>& Obj) {
  (void)Name;
  return Obj;
}

ComPtr<platform::IDispatch> DispatchWriteAsOneSpecifier(host::IKernel*, host::IComponentModel*,
                                                    platform::Bstr& Name, ComPtr<platform::IDispatch>& Obj) {
  (void)Name;
  return Obj;
}

void DispatchBody(std::span<const items::Entry<engines::methods::Method>> catalogue, host::IKernel* Kernel,
                  host::IComponentModel* ComponentModel, platform::Bstr& Name, std::int32_t Obj,
                  platform::VariantBool& InAbort, items::NameTable byHash) {
  const auto kernel = ComPtr<host::IKernel>::Copy(Kernel);
  const auto model = ComPtr<host::IComponentModel>::Copy(ComponentModel);
  const auto* entry = Lookup(catalogue, Name, byHash);
  if (entry == nullptr) return;
  engines::methods::RunFrame(entry->data->frame, &DispatchMethodBody, kernel.Get(), model.Get(), Name, Obj, InAbort);
}

void DispatchMethodBody(host::IKernel* Kernel, host::IComponentModel* ComponentModel, platform::Bstr& Name,
                        std::int32_t Obj, platform::VariantBool& InAbort) {
  DispatchBody(items::Methods(), Kernel, ComponentModel, Name, Obj, InAbort, items::ByHash<engines::methods::Method>());
}

}  // namespace server
