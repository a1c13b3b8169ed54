// The attribute objects of the eight item kinds and the flag sets reached from them.
#pragma once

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
  virtual HRESULT GetClassSet(IClassSet** ClassSet) = 0;
  virtual HRESULT SetHandling(std::int32_t& Flag, VbBool Value) = 0;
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

}  // namespace host
