#include "server/dispatch.h"

namespace server {

namespace {

// The group engines take the item last.
constexpr auto Group = [](const auto& data, Context context, auto& Obj) {
  return engines::groups::Build(context, Obj, data);
};

}  // namespace

ComPtr<host::IVarAttrs> DispatchVarAttrs(Context context, platform::Bstr& Name, ComPtr<host::IVarAttrs>& Obj) {
  return DispatchAttrs(items::Variables(), &engines::vars::Build, context, Name, Obj,
                       items::ByHash<engines::vars::Definition>());
}

ComPtr<host::ICmdAttrs> DispatchCmdAttrs(Context context, platform::Bstr& Name, ComPtr<host::ICmdAttrs>& Obj) {
  return DispatchAttrs(items::Commands(), &engines::cmds::Build, context, Name, Obj,
                       items::ByHash<engines::cmds::Command>());
}

ComPtr<host::IMenuAttrs> DispatchMenuAttrs(Context context, platform::Bstr& Name, ComPtr<host::IMenuAttrs>& Obj) {
  return DispatchAttrs(items::Menus(), &engines::menus::Build, context, Name, Obj,
                       items::ByHash<engines::menus::Menu>());
}

ComPtr<host::IMethodAttrs> DispatchMethodAttrs(Context context, platform::Bstr& Name,
                                               ComPtr<host::IMethodAttrs>& Obj) {
  // The method's texts are made once, at its place in the catalogue.
  const auto catalogue = items::Methods();
  const auto* entry = Lookup(catalogue, Name, items::ByHash<engines::methods::Method>());
  if (entry == nullptr) return Obj;
  const auto& texts = items::MethodAttrTexts()[static_cast<std::size_t>(entry - catalogue.data())];
  return Stored(engines::methods::Build(entry->data->attrs, texts, context, Obj), Obj);
}

ComPtr<host::IUnitSpecifier> DispatchUnitSpecifier(Context context, platform::Bstr& Name,
                                                   ComPtr<host::IUnitSpecifier>& Obj) {
  return DispatchAttrs(items::UnitRelations(), Group, context, Name, Obj,
                       items::ByHash<engines::groups::UnitRelation>());
}

ComPtr<host::IRefreshSpecifier> DispatchRefreshSpecifier(Context context, platform::Bstr& Name,
                                                         ComPtr<host::IRefreshSpecifier>& Obj) {
  return DispatchAttrs(items::RefreshRelations(), Group, context, Name, Obj,
                       items::ByHash<engines::groups::RefreshRelation>());
}

ComPtr<host::IArrayAttrs> DispatchArrayAttrs(Context context, platform::Bstr& Name, ComPtr<host::IArrayAttrs>& Obj) {
  return DispatchAttrs(items::ItemArrays(), Group, context, Name, Obj,
                       items::ByHash<engines::groups::ItemArray>());
}

ComPtr<host::ICollectionAttrs> DispatchCollectionAttrs(Context context, platform::Bstr& Name,
                                                       ComPtr<host::ICollectionAttrs>& Obj) {
  return DispatchAttrs(items::Collections(), Group, context, Name, Obj,
                       items::ByHash<engines::groups::Collection>());
}

ComPtr<platform::IDispatch> DispatchEditDisplayAttrs(Context, platform::Bstr& Name,
                                                     ComPtr<platform::IDispatch>& Obj) {
  (void)Name;
  return Obj;
}

ComPtr<platform::IDispatch> DispatchWriteAsOneSpecifier(Context, platform::Bstr& Name,
                                                        ComPtr<platform::IDispatch>& Obj) {
  (void)Name;
  return Obj;
}

void DispatchBody(std::span<const items::Entry<engines::methods::Method>> catalogue, const BodyCall& call,
                  items::NameTable byHash) {
  const auto kernel = ComPtr<host::IKernel>::Copy(call.context.Kernel);
  const auto model = ComPtr<host::IComponentModel>::Copy(call.context.ComponentModel);
  const auto* entry = Lookup(catalogue, call.Name, byHash);
  if (entry == nullptr) return;
  engines::methods::RunFrame(entry->data->frame, &DispatchMethodBody,
                             {{kernel.Get(), model.Get()}, call.Name, call.Obj, call.InAbort});
}

void DispatchMethodBody(const BodyCall& call) {
  DispatchBody(items::Methods(), call, items::ByHash<engines::methods::Method>());
}

}  // namespace server
