// The attribute objects of the eight item kinds and the flag sets reached from them.
#pragma once

#include "platform/keyed_collection.h"
#include "server/host/core.h"

namespace host {

struct IClassSet : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{5CC55F24-6F93-4BE8-A475-6DB710714EEA}");
  virtual HRESULT SetClass(std::int32_t& Index, VbBool Value) = 0;

 protected:
  ~IClassSet() = default;
};

struct IMethodClassSet : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{851B0CE9-6A03-4E94-AC6C-1C57F17407D1}");
  virtual HRESULT SetClass(std::int32_t& Index, VbBool Value) = 0;

 protected:
  ~IMethodClassSet() = default;
};

// Every attribute interface begins with these two: the item's own reference and its generic item.
#define HOST_ATTRIBUTE_IDENTITY                             \
  virtual HRESULT SetItemRef(IItemRef** Ref) = 0;           \
  virtual HRESULT GetItem(IItem** Item) = 0

struct IVarAttrs : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{53E47713-8A46-4618-8BA4-F6BF4F85791C}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT SetLabel(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;
  virtual HRESULT GetClassSet(IClassSet** ClassSet) = 0;
  virtual HRESULT SetHandling(std::int32_t& Flag, VbBool Value) = 0;
  virtual HRESULT GetVarType(IVarType** Type) = 0;
  virtual HRESULT SetVarType(IVarType* Type) = 0;
  virtual HRESULT SetValidity(VbBool Value) = 0;
  virtual HRESULT SetEditActions(IItemRefList* Actions) = 0;
  virtual HRESULT SetConstantUnit(Bstr Text) = 0;
  // The current value of the variable, as the host holds it.
  virtual HRESULT GetValue(plat::Variant* Value) = 0;

 protected:
  ~IVarAttrs() = default;
};

struct ICmdAttrs : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{29D1D983-F0C9-427E-9A68-DB10BEBA5591}");
  HOST_ATTRIBUTE_IDENTITY;

 protected:
  ~ICmdAttrs() = default;
};

struct IMenuAttrs : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{71A9BCB3-6585-4712-9427-628AFB756EAE}");
  HOST_ATTRIBUTE_IDENTITY;

 protected:
  ~IMenuAttrs() = default;
};

struct IMethodAttrs : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{1298B72F-778F-4C42-A474-5E869F3D1ACD}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT GetClassSet(IMethodClassSet** ClassSet) = 0;

 protected:
  ~IMethodAttrs() = default;
};

struct ICollectionAttrs : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{E149AA3C-CAC2-41F6-9422-A95A28C23D57}");
  HOST_ATTRIBUTE_IDENTITY;

 protected:
  ~ICollectionAttrs() = default;
};

struct IArrayAttrs : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{2ED13D44-6B37-4FF8-B343-691472BFBD79}");
  HOST_ATTRIBUTE_IDENTITY;
  virtual HRESULT GetElements(IArrayElementList** Elements) = 0;

 protected:
  ~IArrayAttrs() = default;
};

struct IUnitSpecifier : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{31036A71-7A8C-4461-8781-5820FEE01AC9}");
  HOST_ATTRIBUTE_IDENTITY;

 protected:
  ~IUnitSpecifier() = default;
};

struct IRefreshSpecifier : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{27B73E28-B221-481B-8D13-99DA6223CFC3}");
  HOST_ATTRIBUTE_IDENTITY;

 protected:
  ~IRefreshSpecifier() = default;
};

#undef HOST_ATTRIBUTE_IDENTITY

// The type object of a variable.
struct IVarType : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{934F2C43-D1F5-4925-B7A6-BC9D4B35A663}");
  virtual HRESULT SetTypeCode(std::int32_t& Code) = 0;
  virtual HRESULT SetSize(std::int16_t& Size) = 0;
  virtual HRESULT SetScalingFactor(plat::Variant& Factor) = 0;
  virtual HRESULT SetDisplayFormat(Bstr& Format) = 0;
  virtual HRESULT SetEditFormat(Bstr& Format) = 0;
  virtual HRESULT SetReserved(std::int16_t& Value) = 0;
  virtual HRESULT SetMinValue(std::int32_t& Range, plat::Variant& Value) = 0;
  virtual HRESULT SetMaxValue(std::int32_t& Range, plat::Variant& Value) = 0;
  virtual HRESULT SetLargestEnumValue(std::int32_t& Value) = 0;
  virtual HRESULT SetEnumEntry(std::int32_t Value, IEnumEntry** Entry) = 0;
  // Nothing when no entry stands under the value.
  virtual HRESULT GetEnumEntry(std::int32_t Value, IEnumEntry** Entry) = 0;
  virtual HRESULT SetLargestBitValue(std::int32_t& Value) = 0;
  virtual HRESULT SetBitEnumEntry(std::int32_t Value, IBitEnumEntry** Entry) = 0;
  virtual HRESULT SetIndexedArray(IArrayAttrs** Array) = 0;
  virtual HRESULT GetIndexedArray(IArrayAttrs** Array) = 0;
  virtual HRESULT SetValidIndexes(IValueList** Indexes) = 0;
  virtual HRESULT GetValidIndexes(IValueList** Indexes) = 0;

 protected:
  ~IVarType() = default;
};

struct IEnumEntry : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{4866107D-0C09-4B67-99E1-A6855464A12D}");
  virtual HRESULT SetValue(std::int16_t Value) = 0;
  virtual HRESULT SetDescription(Bstr Text) = 0;
  virtual HRESULT SetHelp(Bstr Text) = 0;
  virtual HRESULT GetDescription(Bstr* Text) = 0;

 protected:
  ~IEnumEntry() = default;
};

struct IBitEnumEntry : plat::IDispatch {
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

struct IBitEnumStatus : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{C9BB3A6D-F289-4720-ABB4-BB1D373F64BB}");
  virtual HRESULT SetOutputClasses(IOutputClassList* Classes) = 0;
  virtual HRESULT GetOutputClasses(IOutputClassList** Classes) = 0;
  virtual HRESULT SetStatusClass(std::int32_t& Index, VbBool Value) = 0;

 protected:
  ~IBitEnumStatus() = default;
};

struct IOutputClassList : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{708DD2CC-B4DC-4355-89F8-AE6C4A2D5747}");
  virtual HRESULT Add(IOutputClass** Class) = 0;

 protected:
  ~IOutputClassList() = default;
};

struct IOutputClass : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{BC0C6444-84BF-4A1C-B8E8-DF35669CBB39}");
  virtual HRESULT SetKind(std::int32_t Kind) = 0;
  virtual HRESULT SetFlag(std::int32_t& Index, VbBool Value) = 0;

 protected:
  ~IOutputClass() = default;
};

// The valid indexes of an index variable.
struct IValueList : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{720A70A7-6CA6-47CD-9A77-F1C738E68D5D}");
  virtual HRESULT Add(plat::Variant& Value) = 0;

 protected:
  ~IValueList() = default;
};

// The elements of an item array, enumerated in the host's order.
struct IArrayElementList : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{13C927D8-E182-469E-B869-B941EE22EAFD}");
  // Each item of the enumeration holds one element as an object.
  virtual HRESULT NewEnum(plat::IEnumVariant** Items) = 0;

 protected:
  ~IArrayElementList() = default;
};

struct IArrayElement : plat::IDispatch {
  static constexpr Guid iid = Guid::Parse("{A424A6FE-1A8A-4FC0-B4F7-CFFC5F806249}");
  virtual HRESULT GetIndex(std::int16_t* Index) = 0;

 protected:
  ~IArrayElement() = default;
};

}  // namespace host
