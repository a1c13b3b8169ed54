// The attribute objects of the eight item kinds and the flag sets reached from them.
#pragma once

#include "platform/keyed_collection.h"
#include "host/core.h"

namespace host {

// Lets the server fill in and read an item's attributes through abstract COM interfaces. Eight
// attribute interfaces lead on to lists and entry objects, for example from ICmdAttrs through
// ITransactionList, ITransaction and IDataItemList to IDataItem. Each call returns an HRESULT for
// host::Check, and objects that Get methods return carry, by COM's rule, a reference the caller's
// ComPtr releases. The order of the virtual methods is the binary layout shared with the host, so
// moving or inserting one makes callers reach the wrong slot. The destructors are protected, so
// nothing can be deleted through these pointers.
struct IClassSet : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{5CC55F24-6F93-4BE8-A475-6DB710714EEA}");
  // Index is a non-const reference and cannot bind to a temporary: the 9 that
  // Code(VarClass::DYNAMIC) gives must first stand in an int32 variable. The other reference
  // parameters of these interfaces need a named variable in the same way.
  virtual HRESULT SetClass(std::int32_t& Index, VariantBool Value) = 0;

 protected:
  ~IClassSet() = default;
};

// Has the same signature as IClassSet but its own iid, so the two are distinct to the host as well
// as to the compiler. The ranges differ too: host/codes.h counts 13 variable classes and 11 method
// classes, so an index that fits one set may not fit the other.
struct IMethodClassSet : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{851B0CE9-6A03-4E94-AC6C-1C57F17407D1}");
  virtual HRESULT SetClass(std::int32_t& Index, VariantBool Value) = 0;

 protected:
  ~IMethodClassSet() = default;
};

// Every attribute interface begins with these two: the item's own reference and its generic item.
#define HOST_ATTRIBUTE_IDENTITY                             \
  virtual HRESULT SetItemRef(IItemRef** Ref) = 0;           \
  virtual HRESULT GetItem(IItem** Item) = 0

struct IVarAttrs : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{53E47713-8A46-4618-8BA4-F6BF4F85791C}");
  // Stands ahead of the interface's own methods so that the pair takes the first two slots after
  // IDispatch in each attribute interface. A method declared above it would shift both.
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT SetLabel(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;
  virtual HRESULT GetClassSet(IClassSet** ClassSet) = 0;
  // Sets one flag per call. The HandlingFlag codes are 0 and 1, not bits, so reading and writing
  // cannot be combined in one Flag.
  virtual HRESULT SetHandling(std::int32_t& Flag, VariantBool Value) = 0;
  virtual HRESULT GetVarType(IVarType** Type) = 0;
  virtual HRESULT SetVarType(IVarType* Type) = 0;
  virtual HRESULT SetValidity(VariantBool Value) = 0;
  virtual HRESULT SetEditActions(IItemRefList* Actions) = 0;
  virtual HRESULT SetConstantUnit(Bstr Text) = 0;
  // The current value of the variable, as the host holds it.
  virtual HRESULT GetValue(platform::Variant* Value) = 0;

 protected:
  ~IVarAttrs() = default;
};

// Response codes can be replaced as a whole list, but transactions have no setter: they are
// reached through GetTransactions and filled in place.
struct ICmdAttrs : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{29D1D983-F0C9-427E-9A68-DB10BEBA5591}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT SetNumber(std::int32_t Number) = 0;
  virtual HRESULT SetOperation(std::int32_t Operation) = 0;
  // The host's own list; the server appends to it.
  virtual HRESULT GetTransactions(ITransactionList** Transactions) = 0;
  virtual HRESULT SetResponseCodes(IResponseCodeList* Codes) = 0;
  virtual HRESULT GetResponseCodes(IResponseCodeList** Codes) = 0;

 protected:
  ~ICmdAttrs() = default;
};

struct IMenuAttrs : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{71A9BCB3-6585-4712-9427-628AFB756EAE}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT SetLabel(Bstr Text) = 0;
  virtual HRESULT SetMenuItems(IMenuItemList* Items) = 0;
  virtual HRESULT GetMenuItems(IMenuItemList** Items) = 0;

 protected:
  ~IMenuAttrs() = default;
};

struct IMethodAttrs : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{1298B72F-778F-4C42-A474-5E869F3D1ACD}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT SetLabel(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;
  virtual HRESULT GetClassSet(IMethodClassSet** ClassSet) = 0;

 protected:
  ~IMethodAttrs() = default;
};

// The kernel's ResolveMember takes this interface together with a member's name, so the walk in
// engines/walk.h goes from member to member without reading GetMembers.
struct ICollectionAttrs : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{E149AA3C-CAC2-41F6-9422-A95A28C23D57}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT SetLabel(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;
  virtual HRESULT SetMembers(ICollectionMemberList* Members) = 0;
  virtual HRESULT GetMembers(ICollectionMemberList** Members) = 0;

 protected:
  ~ICollectionAttrs() = default;
};

// ResolveItemArray hands this out and ResolveElement takes it back with an index. The EveryStep
// walk goes round through GetItem and the item's GetArrayAttrs in between, and resolves the
// element in that second pointer; the FirstFailure walk uses the first one directly.
struct IArrayAttrs : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{2ED13D44-6B37-4FF8-B343-691472BFBD79}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT GetElements(IArrayElementList** Elements) = 0;
  virtual HRESULT SetLabel(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;
  virtual HRESULT SetElements(IArrayElementList* Elements) = 0;

 protected:
  ~IArrayAttrs() = default;
};

// Joins one unit variable to the variables that depend on it. The unit is a single reference, the
// dependents an IVarRefList that is handed over as a whole.
struct IUnitSpecifier : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{31036A71-7A8C-4461-8781-5820FEE01AC9}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT SetUnitVar(IItemRef* Ref) = 0;
  virtual HRESULT SetDependents(IVarRefList* Dependents) = 0;
  virtual HRESULT GetDependents(IVarRefList** Dependents) = 0;

 protected:
  ~IUnitSpecifier() = default;
};

// The update and the watch list have the same type, so the compiler accepts one in place of the
// other; only the method name keeps the two sides of the relation apart.
struct IRefreshSpecifier : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{27B73E28-B221-481B-8D13-99DA6223CFC3}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT SetUpdateList(IVarRefList* List) = 0;
  virtual HRESULT GetUpdateList(IVarRefList** List) = 0;
  virtual HRESULT SetWatchList(IVarRefList* List) = 0;
  virtual HRESULT GetWatchList(IVarRefList** List) = 0;

 protected:
  ~IRefreshSpecifier() = default;
};

#undef HOST_ATTRIBUTE_IDENTITY

struct ITransactionList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{0566F1EF-B226-4C19-B7D4-E693AB462C6D}");
  virtual HRESULT Add(ITransaction** Transaction) = 0;

 protected:
  ~ITransactionList() = default;
};

// Request and reply are both IDataItemList, so a swapped pair compiles. Each side needs its own
// list object if the two are to hold different items.
struct ITransaction : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{57F9CDCE-92A3-4506-898F-237FDBE12344}");
  virtual HRESULT SetNumber(std::int32_t Number) = 0;
  virtual HRESULT SetRequest(IDataItemList* Items) = 0;
  virtual HRESULT SetReply(IDataItemList* Items) = 0;
  virtual HRESULT GetRequest(IDataItemList** Items) = 0;
  virtual HRESULT GetReply(IDataItemList** Items) = 0;

 protected:
  ~ITransaction() = default;
};

// Before n inserts in front of the n-th item (1 also on an empty list); both 0 append.
struct IDataItemList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{BAE6B4D7-4791-4559-830C-A38B8477ABAD}");
  virtual HRESULT Add(IDataItem** Item, std::int32_t& Before, std::int32_t& After) = 0;

 protected:
  ~IDataItemList() = default;
};

// An item holds a constant or a reference, and SetKind says which through DataItemKind: 0 goes
// with SetConstant, 1 with SetReference. SetReference takes the address of an interface pointer
// here, while IMenuItem's takes the pointer itself.
struct IDataItem : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{3CCADEDE-64F1-4301-ACC0-63A3D3019A91}");
  virtual HRESULT SetKind(std::int32_t& Kind) = 0;
  virtual HRESULT SetConstant(platform::Variant Value) = 0;
  // Nothing where a run-time reference could not be resolved.
  virtual HRESULT SetReference(IItemRef** Ref) = 0;
  virtual HRESULT SetMask(std::int32_t Mask) = 0;
  // This and the index qualifier have a setter each, unlike a menu item, where one SetQualifier
  // takes the qualifier's code.
  virtual HRESULT SetInfoQualifier(VariantBool Value) = 0;
  virtual HRESULT SetIndexQualifier(VariantBool Value) = 0;

 protected:
  ~IDataItem() = default;
};

struct IResponseCodeList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{CB287820-17B7-4675-AB2D-82D3F71CB334}");
  virtual HRESULT Add(IResponseCode** Code) = 0;

 protected:
  ~IResponseCodeList() = default;
};

// The value is the number of the response code itself; the type is its category, one of the
// ResponseCodeType codes 0 to 6. Both are plain int32, so their order of use is not checked by the
// compiler.
struct IResponseCode : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{2751A647-9A9F-4F4D-8BAF-64A3BE84C6C7}");
  virtual HRESULT SetValue(std::int32_t Value) = 0;
  virtual HRESULT SetType(std::int32_t Type) = 0;
  virtual HRESULT SetDescription(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;

 protected:
  ~IResponseCode() = default;
};

// Before and After 0 append.
struct IMenuItemList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{144E6C8A-E788-408E-AD59-D795C1F7C48E}");
  virtual HRESULT Add(IMenuItem** Item, std::int32_t& Before, std::int32_t& After) = 0;

 protected:
  ~IMenuItemList() = default;
};

struct IMenuItem : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{886654C8-BD1F-4034-870D-9BF84CB19EDB}");
  // Nothing where a run-time reference could not be resolved.
  virtual HRESULT SetReference(IItemRef* Ref) = 0;
  // Called once for each qualifier: Code(MenuItemQualifier::READ_ONLY) is 1 and is a code, not a
  // mask, so DISPLAY_VALUE with code 0 needs a call of its own.
  virtual HRESULT SetQualifier(std::int32_t& Qualifier, VariantBool Flag) = 0;

 protected:
  ~IMenuItem() = default;
};

// The type object of a variable.
struct IVarType : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{934F2C43-D1F5-4925-B7A6-BC9D4B35A663}");
  virtual HRESULT SetTypeCode(std::int32_t& Code) = 0;
  virtual HRESULT SetSize(std::int16_t& Size) = 0;
  virtual HRESULT SetScalingFactor(platform::Variant& Factor) = 0;
  virtual HRESULT SetDisplayFormat(Bstr& Format) = 0;
  virtual HRESULT SetEditFormat(Bstr& Format) = 0;
  virtual HRESULT SetReserved(std::int16_t& Value) = 0;
  // A limit belongs to a numbered range. The minimum and maximum of one range are two separate
  // calls, tied together only by passing the same Range to both.
  virtual HRESULT SetMinValue(std::int32_t& Range, platform::Variant& Value) = 0;
  virtual HRESULT SetMaxValue(std::int32_t& Range, platform::Variant& Value) = 0;
  virtual HRESULT SetLargestEnumValue(std::int32_t& Value) = 0;
  // The key is 32 bits wide, but IEnumEntry::SetValue takes 16, so the key and the entry's own
  // value agree only from -32768 to 32767.
  virtual HRESULT SetEnumEntry(std::int32_t Value, IEnumEntry** Entry) = 0;
  // Nothing when no entry stands under the value.
  virtual HRESULT GetEnumEntry(std::int32_t Value, IEnumEntry** Entry) = 0;
  virtual HRESULT SetLargestBitValue(std::int32_t& Value) = 0;
  virtual HRESULT SetBitEnumEntry(std::int32_t Value, IBitEnumEntry** Entry) = 0;
  // Takes IArrayAttrs** just as GetIndexedArray does, so calling one for the other compiles.
  // SetValidIndexes and GetValidIndexes are alike in the same way.
  virtual HRESULT SetIndexedArray(IArrayAttrs** Array) = 0;
  virtual HRESULT GetIndexedArray(IArrayAttrs** Array) = 0;
  virtual HRESULT SetValidIndexes(IValueList** Indexes) = 0;
  virtual HRESULT GetValidIndexes(IValueList** Indexes) = 0;

 protected:
  ~IVarType() = default;
};

struct IEnumEntry : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{4866107D-0C09-4B67-99E1-A6855464A12D}");
  // Narrower than the key of IVarType::SetEnumEntry: an int32 of 40000 passed here would arrive as
  // -25536.
  virtual HRESULT SetValue(std::int16_t Value) = 0;
  virtual HRESULT SetDescription(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;
  virtual HRESULT GetDescription(Bstr* Text) = 0;

 protected:
  ~IEnumEntry() = default;
};

// The top of a chain of objects for one bit: the entry holds a status, the status a list of output
// classes, and each of those a kind and flags. The class set is the IClassSet of variables, not
// the one of methods.
struct IBitEnumEntry : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{109B4D45-C07A-419D-89F4-3415360DF3A0}");
  virtual HRESULT SetValue(std::int32_t Value) = 0;
  virtual HRESULT SetDescription(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;
  virtual HRESULT SetAction(IItemRef* Action) = 0;
  virtual HRESULT SetClassSet(IClassSet* ClassSet) = 0;
  virtual HRESULT SetStatus(IBitEnumStatus* Status) = 0;
  virtual HRESULT GetStatus(IBitEnumStatus** Status) = 0;

 protected:
  ~IBitEnumEntry() = default;
};

struct IBitEnumStatus : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{C9BB3A6D-F289-4720-ABB4-BB1D373F64BB}");
  virtual HRESULT SetOutputClasses(IOutputClassList* Classes) = 0;
  virtual HRESULT GetOutputClasses(IOutputClassList** Classes) = 0;
  // Index is a StatusClass code from 0 to 15, and each call sets one class, so a bit with several
  // classes takes several calls.
  virtual HRESULT SetStatusClass(std::int32_t& Index, VariantBool Value) = 0;

 protected:
  ~IBitEnumStatus() = default;
};

struct IOutputClassList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{708DD2CC-B4DC-4355-89F8-AE6C4A2D5747}");
  virtual HRESULT Add(IOutputClass** Class) = 0;

 protected:
  ~IOutputClassList() = default;
};

struct IOutputClass : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{BC0C6444-84BF-4A1C-B8E8-DF35669CBB39}");
  virtual HRESULT SetKind(std::int32_t Kind) = 0;
  // Index is an OutputClassFlag code, 0 for MANUAL and 1 for BAD. It is passed by reference, while
  // the kind above is passed by value.
  virtual HRESULT SetFlag(std::int32_t& Index, VariantBool Value) = 0;

 protected:
  ~IOutputClass() = default;
};

// The valid indexes of an index variable.
struct IValueList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{720A70A7-6CA6-47CD-9A77-F1C738E68D5D}");
  virtual HRESULT Add(platform::Variant& Value) = 0;

 protected:
  ~IValueList() = default;
};

// The elements of an item array, enumerated in the host's order.
struct IArrayElementList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{13C927D8-E182-469E-B869-B941EE22EAFD}");
  // Each item of the enumeration holds one element as an object.
  virtual HRESULT NewEnum(platform::IEnumVariant** Items) = 0;
  // Before and After as for item-reference lists; 0 and 0 append.
  virtual HRESULT Add(IArrayElement** Element, std::int32_t& Before, std::int32_t& After) = 0;

 protected:
  ~IArrayElementList() = default;
};

struct IArrayElement : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{A424A6FE-1A8A-4FC0-B4F7-CFFC5F806249}");
  // The index is 16 bits wide, as is the I2 variant the walk builds from a constant index for
  // ResolveElement.
  virtual HRESULT GetIndex(std::int16_t* Index) = 0;
  virtual HRESULT SetIndex(std::int16_t Index) = 0;
  virtual HRESULT SetReference(IItemRef* Ref) = 0;
  virtual HRESULT SetDescription(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;

 protected:
  ~IArrayElement() = default;
};

struct ICollectionMember : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{4B585ACC-329D-44AB-AC4E-1164EA76250F}");
  virtual HRESULT SetName(Bstr Name) = 0;
  virtual HRESULT SetReference(IItemRef* Ref) = 0;
  virtual HRESULT SetDescription(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;

 protected:
  ~ICollectionMember() = default;
};

// Add has no Before or After, unlike the element list of an array, so members stand in the order
// in which they are added.
struct ICollectionMemberList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{4F8EF388-E1CA-4616-8953-74827AAA721F}");
  // Appends.
  virtual HRESULT Add(ICollectionMember** Member) = 0;

 protected:
  ~ICollectionMemberList() = default;
};

// Variable references of a relation: dependents, update and watch lists.
struct IVarRefList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{D0DE6D59-C09E-42DF-84E5-03F0E7F1F759}");
  // Appends.
  virtual HRESULT Add(IItemRef** Ref) = 0;

 protected:
  ~IVarRefList() = default;
};

}  // namespace host
