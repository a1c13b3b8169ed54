#include "refhost/host.h"

#include "platform/registry.h"
#include "server/host/classes.h"

namespace refhost {

namespace {

using MakeFn = ComPtr<plat::IUnknown> (*)(const std::shared_ptr<Recorder>&);

template <class T>
ComPtr<plat::IUnknown> MakeObject(const std::shared_ptr<Recorder>& rec) {
  auto object = plat::Make<T>(rec);
  ComPtr<plat::IUnknown> unknown;
  (void)object.As(unknown);
  return unknown;
}

struct HostClass {
  Guid clsid;
  std::string_view name;
  MakeFn make;
};

const HostClass kClasses[] = {
    {host::CLSID_VarAttrs, "VarAttrs", &MakeObject<VarAttrs>},
    {host::CLSID_CmdAttrs, "CmdAttrs", &MakeObject<CmdAttrs>},
    {host::CLSID_MenuAttrs, "MenuAttrs", &MakeObject<MenuAttrs>},
    {host::CLSID_MethodAttrs, "MethodAttrs", &MakeObject<MethodAttrs>},
    {host::CLSID_UnitSpecifier, "UnitSpecifier", &MakeObject<UnitSpecifier>},
    {host::CLSID_RefreshSpecifier, "RefreshSpecifier", &MakeObject<RefreshSpecifier>},
    {host::CLSID_ArrayAttrs, "ArrayAttrs", &MakeObject<ArrayAttrs>},
    {host::CLSID_CollectionAttrs, "CollectionAttrs", &MakeObject<CollectionAttrs>},
    {host::CLSID_ItemRef, "ItemRef", &MakeObject<ItemRef>},
    {host::CLSID_ItemRefList, "ItemRefList", &MakeObject<ItemRefList>},
    {host::CLSID_VarType, "VarType", &MakeObject<VarType>},
    {host::CLSID_EnumEntry, "EnumEntry", &MakeObject<EnumEntry>},
    {host::CLSID_BitEnumEntry, "BitEnumEntry", &MakeObject<BitEnumEntry>},
    {host::CLSID_BitEnumStatus, "BitEnumStatus", &MakeObject<BitEnumStatus>},
    {host::CLSID_OutputClassList, "OutputClassList", &MakeObject<OutputClassList>},
    {host::CLSID_OutputClass, "OutputClass", &MakeObject<OutputClass>},
    {host::CLSID_ValueList, "ValueList", &MakeObject<ValueList>},
    {host::CLSID_Transaction, "Transaction", &MakeObject<Transaction>},
    {host::CLSID_DataItemList, "DataItemList", &MakeObject<DataItemList>},
    {host::CLSID_DataItem, "DataItem", &MakeObject<DataItem>},
    {host::CLSID_ResponseCodeList, "ResponseCodeList", &MakeObject<ResponseCodeList>},
    {host::CLSID_ResponseCode, "ResponseCode", &MakeObject<ResponseCode>},
    {host::CLSID_MenuItemList, "MenuItemList", &MakeObject<MenuItemList>},
    {host::CLSID_MenuItem, "MenuItem", &MakeObject<MenuItem>},
};

const HostClass* ClassOfKind(host::ItemKind kind) {
  switch (kind) {
    case host::ItemKind::VARIABLE: return &kClasses[0];
    case host::ItemKind::COMMAND: return &kClasses[1];
    case host::ItemKind::MENU: return &kClasses[2];
    case host::ItemKind::METHOD: return &kClasses[3];
    case host::ItemKind::UNIT: return &kClasses[4];
    case host::ItemKind::REFRESH: return &kClasses[5];
    case host::ItemKind::ITEM_ARRAY: return &kClasses[6];
    case host::ItemKind::COLLECTION: return &kClasses[7];
    default: return nullptr;
  }
}

// Runs one Compute* operation with the object as the host's Obj variable.
template <class Attrs, class Op>
Outcome Run(Op op, ComPtr<plat::IUnknown> obj, plat::Bstr& name, host::IKernel* kernel,
            host::IComponentModel* model) {
  ComPtr<Attrs> var = obj.TryAs<Attrs>();
  ComPtr<Attrs> result;
  Outcome out;
  out.status = op(kernel, model, name, var.Ref(), result.Put());
  (void)var.As(out.obj);
  (void)result.As(out.result);
  return out;
}

}  // namespace

Host::Host() : rec_(std::make_shared<Recorder>()) {
  items_ = plat::Make<ItemCollection>(rec_);
  log_ = plat::Make<ErrorLog>(rec_);
  model_ = plat::Make<ComponentModel>(rec_, items_, log_);
  kernel_ = plat::Make<Kernel>(rec_, items_);
  commands_ = plat::Make<ItemRefList>(rec_);
  relations_ = plat::Make<ItemRefList>(rec_);
  for (const auto& cls : kClasses) {
    auto factory = plat::Make<plat::FunctionFactory>(
        [rec = rec_, &cls](const Guid& riid, void** object) -> HRESULT {
          if (HRESULT hr = rec->Enter("", "new", {std::string(cls.name)}); plat::Failed(hr)) return hr;
          auto made = cls.make(rec);
          rec->ReplaceLastArgs({rec->NameOf(made.Get())});
          return made->QueryInterface(riid, object);
        });
    std::uint32_t cookie = 0;
    if (plat::Succeeded(plat::RegisterClassObject(cls.clsid, factory.Get(), &cookie))) cookies_.push_back(cookie);
  }
}

Host::~Host() {
  Impl<Kernel>(kernel_.Get())->OnFirstResolve({});
  fillModel_.Reset();
  for (const auto cookie : cookies_) (void)plat::RevokeClassObject(cookie);
}

void Host::FillOnDemand(host::IDDDataModel* model) {
  fillModel_ = ComPtr<host::IDDDataModel>::Copy(model);
  Impl<Kernel>(kernel_.Get())->OnFirstResolve([this](host::ItemKind kind, std::string_view name, plat::IUnknown* object) {
    Recorder::Pause pause(*rec_);
    (void)Compute(fillModel_.Get(), kind, name, ComPtr<plat::IUnknown>::Copy(object));
  });
}

namespace {

template <class T>
T* Registered(const ItemCollection& items, std::string_view name, host::ItemKind kind) {
  auto* object = Impl<T>(static_cast<plat::IUnknown*>(items.Find(name, kind).Get()));
  if (object != nullptr) object->MarkComputed();
  return object;
}

}  // namespace

bool Host::FixEnumeration(std::string_view variable, const std::vector<FixedEntry>& entries) {
  auto* var = Registered<VarAttrs>(Items(), variable, host::ItemKind::VARIABLE);
  if (var == nullptr) return false;
  for (const auto& e : entries) {
    auto entry = plat::Make<EnumEntry>(rec_);
    entry->Assign(static_cast<std::int16_t>(e.value), Bstr(e.description), Bstr(e.help));
    var->Type().PutEnumEntry(e.value, entry);
  }
  return true;
}

bool Host::FixArrayItems(std::string_view array, const std::vector<ComPtr<plat::IDispatch>>& items) {
  auto* attrs = Registered<ArrayAttrs>(Items(), array, host::ItemKind::ITEM_ARRAY);
  if (attrs == nullptr) return false;
  auto list = plat::Make<ArrayElementList>(rec_);
  for (const auto& item : items) list->Append(item);
  attrs->SetElementList(list);
  return true;
}

bool Host::FixArray(std::string_view array, const std::vector<std::int16_t>& indexes) {
  std::vector<ComPtr<plat::IDispatch>> items;
  for (const auto index : indexes) {
    auto element = plat::Make<ArrayElement>(rec_);
    element->Assign(index);
    items.push_back(ComPtr<plat::IDispatch>(ComPtr<host::IArrayElement>(element)));
  }
  return FixArrayItems(array, items);
}

namespace {

ComPtr<host::IItemRef> HostRef(const std::shared_ptr<Recorder>& rec, std::string_view name, host::ItemKind kind) {
  auto ref = plat::Make<ItemRef>(rec);
  ref->Assign(Bstr(name), host::Code(kind));
  return ComPtr<host::IItemRef>(ref);
}

}  // namespace

bool Host::FixArrayElements(std::string_view array, const std::vector<FixedElement>& elements) {
  std::vector<ComPtr<plat::IDispatch>> items;
  for (const auto& e : elements) {
    auto element = plat::Make<ArrayElement>(rec_);
    element->Assign(e.index);
    element->SetTarget(HostRef(rec_, e.item, e.kind));
    items.push_back(ComPtr<plat::IDispatch>(ComPtr<host::IArrayElement>(element)));
  }
  return FixArrayItems(array, items);
}

bool Host::FixCollection(std::string_view collection, const std::vector<FixedMember>& members) {
  auto* attrs = Registered<CollectionAttrs>(Items(), collection, host::ItemKind::COLLECTION);
  if (attrs == nullptr) return false;
  std::vector<CollectionAttrs::Member> list;
  for (const auto& m : members) list.push_back({m.name, HostRef(rec_, m.item, m.kind)});
  attrs->SetMembers(std::move(list));
  return true;
}

bool Host::MarkFilled(std::string_view name, host::ItemKind kind) {
  auto* item = Impl<HostItem>(static_cast<plat::IUnknown*>(Items().Find(name, kind).Get()));
  if (item == nullptr) return false;
  item->MarkComputed();
  return true;
}

HRESULT Host::RegisterAll(host::IDDDataModel* model) {
  using Init = HRESULT (host::IDDDataModel::*)(host::IComponentModel*, host::IItemRefList*, host::IItemRefList*);
  constexpr Init kInits[] = {
      &host::IDDDataModel::InitVariables,    &host::IDDDataModel::InitCommands,
      &host::IDDDataModel::InitCollections,  &host::IDDDataModel::InitMenus,
      &host::IDDDataModel::InitEditDisplays, &host::IDDDataModel::InitMethods,
      &host::IDDDataModel::InitRelations,    &host::IDDDataModel::InitArrays,
  };
  for (const auto init : kInits) {
    if (HRESULT hr = (model->*init)(Model(), CommandList(), RelationList()); plat::Failed(hr)) return hr;
  }
  return plat::S_OK;
}

ComPtr<plat::IUnknown> Host::FreshAttrs(host::ItemKind kind, std::string_view name) {
  const HostClass* cls = ClassOfKind(kind);
  if (cls == nullptr) return {};
  auto object = cls->make(rec_);
  auto ref = plat::Make<ItemRef>(rec_);
  ref->Assign(Bstr(name), host::Code(kind));
  if (auto* item = Impl<HostItem>(object.Get())) item->AttachRef(ref);
  return object;
}

Outcome Host::Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name) {
  return Compute(model, kind, name, FreshAttrs(kind, name));
}

Outcome Host::Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name,
                      ComPtr<plat::IUnknown> obj) {
  Bstr itemName(name);
  auto* k = KernelObject();
  auto* m = Model();
  auto call = [model](auto member) {
    return [model, member](auto... args) { return (model->*member)(args...); };
  };
  using DM = host::IDDDataModel;
  switch (kind) {
    case host::ItemKind::VARIABLE: return Run<host::IVarAttrs>(call(&DM::ComputeVarAttrs), obj, itemName, k, m);
    case host::ItemKind::COMMAND: return Run<host::ICmdAttrs>(call(&DM::ComputeCmdAttrs), obj, itemName, k, m);
    case host::ItemKind::MENU: return Run<host::IMenuAttrs>(call(&DM::ComputeMenuAttrs), obj, itemName, k, m);
    case host::ItemKind::METHOD:
      return Run<host::IMethodAttrs>(call(&DM::ComputeMethodAttrs), obj, itemName, k, m);
    case host::ItemKind::UNIT:
      return Run<host::IUnitSpecifier>(call(&DM::ComputeUnitSpecifier), obj, itemName, k, m);
    case host::ItemKind::REFRESH:
      return Run<host::IRefreshSpecifier>(call(&DM::ComputeRefreshSpecifier), obj, itemName, k, m);
    case host::ItemKind::ITEM_ARRAY:
      return Run<host::IArrayAttrs>(call(&DM::ComputeArrayAttrs), obj, itemName, k, m);
    case host::ItemKind::COLLECTION:
      return Run<host::ICollectionAttrs>(call(&DM::ComputeCollectionAttrs), obj, itemName, k, m);
    case host::ItemKind::EDIT_DISPLAY:
      return Run<plat::IDispatch>(call(&DM::ComputeEditDisplayAttrs), obj, itemName, k, m);
    case host::ItemKind::WRITE_AS_ONE:
      return Run<plat::IDispatch>(call(&DM::ComputeWriteAsOneSpecifier), obj, itemName, k, m);
  }
  return Outcome{plat::E_INVALIDARG, {}, {}};
}

bool Host::SetValue(std::string_view variable, Variant value) {
  auto* var = Impl<VarAttrs>(Items().Find(variable, host::ItemKind::VARIABLE).Get());
  if (var == nullptr) return false;
  var->SetCurrentValue(std::move(value));
  return true;
}

}  // namespace refhost
