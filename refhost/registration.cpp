/*
 * Lets the server create the host's classes through the platform and puts each such creation in
 * the record. One table ties a class id and a name to two ways of making the object: directly for
 * the host, or on the server's request. Register sets up a factory for each row, and a request
 * then passes through EnterCreation, which may refuse it, to CreateObject, which makes the object
 * and names it in the record. The cookies from registration are kept in cookies_ until Revoke
 * gives them back.
 */
#include "refhost/registration.h"

#include "platform/registry.h"
#include "refhost/locals.h"
#include "host/classes.h"
#include "host/methods.h"

namespace refhost {

namespace {

using MakeFn = ComPtr<platform::IUnknown> (*)(const std::shared_ptr<Recorder>&);
using CreateFn = HRESULT (*)(const std::shared_ptr<Recorder>&, const Guid& riid, void** object);

// Makes an object for the host itself: no creation is recorded, so a failure rule does not count
// it either.
template <class T>
ComPtr<platform::IUnknown> MakeObject(const std::shared_ptr<Recorder>& rec) {
  auto object = platform::Make<T>(rec);
  ComPtr<platform::IUnknown> unknown;
  (void)object.As(unknown);
  return unknown;
}

// An object the server creates: named in the record by the serial it was made with.
template <class T>
HRESULT CreateObject(const std::shared_ptr<Recorder>& rec, const Guid& riid, void** object) {
  auto made = platform::Make<T>(rec);
  // The serial is known only once the object exists, and the entry to name is the one
  // EnterCreation has just opened. Naming comes before QueryInterface, so the record shows the
  // object even if the interface asked for is refused.
  rec->NameCreated(made->ObjectSerial());
  return made->QueryInterface(riid, object);
}

// The function pointers hide the concrete type, so that classes with nothing else in common fit in
// one table. The name is what the record shows, and it need not be that of the C++ type.
struct HostClass {
  Guid clsid;
  platform::Literal name;
  MakeFn make;
  CreateFn create;
};

// The order of the first eight rows matters, as ClassOfKind picks them by index; new classes
// belong after them. The factories keep references to the rows, which is sound because the table
// lasts as long as the program.
const HostClass kClasses[] = {
    {host::CLSID_VarAttrs, "VarAttrs", &MakeObject<VarAttrs>, &CreateObject<VarAttrs>},
    {host::CLSID_CmdAttrs, "CmdAttrs", &MakeObject<CmdAttrs>, &CreateObject<CmdAttrs>},
    {host::CLSID_MenuAttrs, "MenuAttrs", &MakeObject<MenuAttrs>, &CreateObject<MenuAttrs>},
    {host::CLSID_MethodAttrs, "MethodAttrs", &MakeObject<MethodAttrs>, &CreateObject<MethodAttrs>},
    {host::CLSID_UnitSpecifier, "UnitSpecifier", &MakeObject<UnitSpecifier>, &CreateObject<UnitSpecifier>},
    {host::CLSID_RefreshSpecifier, "RefreshSpecifier", &MakeObject<RefreshSpecifier>, &CreateObject<RefreshSpecifier>},
    {host::CLSID_ArrayAttrs, "ArrayAttrs", &MakeObject<ArrayAttrs>, &CreateObject<ArrayAttrs>},
    {host::CLSID_CollectionAttrs, "CollectionAttrs", &MakeObject<CollectionAttrs>, &CreateObject<CollectionAttrs>},
    {host::CLSID_ItemRef, "ItemRef", &MakeObject<ItemRef>, &CreateObject<ItemRef>},
    {host::CLSID_ItemRefList, "ItemRefList", &MakeObject<ItemRefList>, &CreateObject<ItemRefList>},
    {host::CLSID_VarType, "VarType", &MakeObject<VarType>, &CreateObject<VarType>},
    {host::CLSID_EnumEntry, "EnumEntry", &MakeObject<EnumEntry>, &CreateObject<EnumEntry>},
    {host::CLSID_BitEnumEntry, "BitEnumEntry", &MakeObject<BitEnumEntry>, &CreateObject<BitEnumEntry>},
    {host::CLSID_BitEnumStatus, "BitEnumStatus", &MakeObject<BitEnumStatus>, &CreateObject<BitEnumStatus>},
    {host::CLSID_OutputClassList, "OutputClassList", &MakeObject<OutputClassList>, &CreateObject<OutputClassList>},
    {host::CLSID_OutputClass, "OutputClass", &MakeObject<OutputClass>, &CreateObject<OutputClass>},
    {host::CLSID_ValueList, "ValueList", &MakeObject<ValueList>, &CreateObject<ValueList>},
    {host::CLSID_Transaction, "Transaction", &MakeObject<Transaction>, &CreateObject<Transaction>},
    {host::CLSID_DataItemList, "DataItemList", &MakeObject<DataItemList>, &CreateObject<DataItemList>},
    {host::CLSID_DataItem, "DataItem", &MakeObject<DataItem>, &CreateObject<DataItem>},
    {host::CLSID_ResponseCodeList, "ResponseCodeList", &MakeObject<ResponseCodeList>, &CreateObject<ResponseCodeList>},
    {host::CLSID_ResponseCode, "ResponseCode", &MakeObject<ResponseCode>, &CreateObject<ResponseCode>},
    {host::CLSID_MenuItemList, "MenuItemList", &MakeObject<MenuItemList>, &CreateObject<MenuItemList>},
    {host::CLSID_MenuItem, "MenuItem", &MakeObject<MenuItem>, &CreateObject<MenuItem>},
    {host::CLSID_CharArray, "CharArray", &MakeObject<CharArrayObject>, &CreateObject<CharArrayObject>},
    {host::CLSID_CollectionMemberList, "CollectionMemberList", &MakeObject<CollectionMemberList>, &CreateObject<CollectionMemberList>},
    {host::CLSID_CollectionMember, "CollectionMember", &MakeObject<CollectionMember>, &CreateObject<CollectionMember>},
    {host::CLSID_ArrayElementList, "ArrayElementList", &MakeObject<ArrayElementList>, &CreateObject<ArrayElementList>},
    {host::CLSID_ArrayElement, "ArrayElement", &MakeObject<ArrayElement>, &CreateObject<ArrayElement>},
    {host::CLSID_VarRefList, "VarRefList", &MakeObject<VarRefList>, &CreateObject<VarRefList>},
    {platform::CLSID_KeyedCollection, "LocalsCollection", &MakeObject<LocalsCollection>, &CreateObject<LocalsCollection>},
};

// The indexes must follow the table: ITEM_ARRAY gives row 6, "ArrayAttrs". Kinds without an
// attributes class give null.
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

}  // namespace

// Goes by the table's name, matched exactly: "CharArray" is found, "CharArrayObject" is not. An
// unknown name gives no value.
std::optional<Guid> HostClassId(std::string_view className) {
  for (const auto& cls : kClasses) {
    if (cls.name == className) return cls.clsid;
  }
  return std::nullopt;
}

ComPtr<platform::IUnknown> MakeAttrsOfKind(const std::shared_ptr<Recorder>& rec, host::ItemKind kind) {
  const HostClass* cls = ClassOfKind(kind);
  // A kind without an attributes class gives an empty pointer, which the caller must test for.
  return cls == nullptr ? ComPtr<platform::IUnknown>() : cls->make(rec);
}

void HostClasses::Register(const std::shared_ptr<Recorder>& rec) {
  // Registering again replaces the earlier factories instead of adding a second set.
  Revoke();
  for (const auto& cls : kClasses) {
    auto factory = platform::Make<platform::FunctionFactory>(
        [rec, &cls](const Guid& riid, void** object) -> HRESULT {
          // A refused creation stays in the record without a serial, as "new VarAttrs -> E_FAIL",
          // and no object is made. While the record is paused this gives S_OK, and the object is
          // made unrecorded.
          if (HRESULT hr = rec->EnterCreation(cls.name); platform::Failed(hr)) return hr;
          return cls.create(rec, riid, object);
        });
    std::uint32_t cookie = 0;
    // Only a successful registration leaves a cookie to revoke; a class that fails is passed over
    // and the rest still register.
    if (platform::Succeeded(platform::RegisterClassObject(cls.clsid, factory.Get(), &cookie))) cookies_.push_back(cookie);
  }
}

void HostClasses::Revoke() {
  for (const auto cookie : cookies_) (void)platform::RevokeClassObject(cookie);
  // Emptied so that a second Revoke does not hand the same cookies back again.
  cookies_.clear();
}

}  // namespace refhost
