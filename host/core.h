// The host's services: item references and lists, the item collection, the error log, the
// component model and the kernel that resolves items at run time.
//
// Parameter passing follows the host: a by-reference argument is a non-const reference (an
// object by reference: a pointer to the caller's pointer); a result comes back through the last
// pointer argument.
#pragma once

#include <cstdint>

#include "platform/unknown.h"
#include "platform/variant.h"
#include "host/fwd.h"

namespace host {

using platform::Bstr;
using platform::Guid;
using platform::HRESULT;
using platform::VariantBool;

struct IItemRef : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{729158C8-9D51-4DB2-96AA-0E9801C2A6FB}");
  virtual HRESULT Init(Bstr& Name, std::int32_t& Kind) = 0;
  virtual HRESULT GetKind(std::int32_t* Kind) = 0;
  virtual HRESULT GetName(Bstr* Name) = 0;

 protected:
  ~IItemRef() = default;
};

struct IItemRefList : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{AD40BF40-83D5-4628-9DCA-40D6D81A7B55}");
  // Before and After 0: append; Before n: insert in front of the n-th reference; After n:
  // insert behind it.
  virtual HRESULT Add(IItemRef** Ref, std::int32_t& Before, std::int32_t& After) = 0;

 protected:
  ~IItemRefList() = default;
};

// The host's generic item, from which the attribute object of each kind is reached.
struct IItem : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{C18E4D99-DC67-4A6D-95D3-93CC1E524FC0}");
  virtual HRESULT GetItemRef(IItemRef** Ref) = 0;
  virtual HRESULT GetVarAttrs(IVarAttrs** Attrs) = 0;
  virtual HRESULT GetArrayAttrs(IArrayAttrs** Attrs) = 0;
  virtual HRESULT GetCollectionAttrs(ICollectionAttrs** Attrs) = 0;
  virtual HRESULT GetMethodAttrs(IMethodAttrs** Attrs) = 0;

 protected:
  ~IItem() = default;
};

struct IItemCollection : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{AB34147E-4AB9-4BAC-94B2-CA14E045AA6A}");
  virtual HRESULT Add(IItem** Item) = 0;
  virtual HRESULT FindItem(IItemRef** Ref, IItem** Item) = 0;

 protected:
  ~IItemCollection() = default;
};

struct IErrorLog : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{685B6CA7-334B-4F55-9F7A-28A62AC0A2FB}");
  virtual HRESULT AddError(Bstr& Message) = 0;

 protected:
  ~IErrorLog() = default;
};

struct IComponentModel : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{06F7F2DA-823A-488E-BEE9-1B0CEA3A8AB8}");
  virtual HRESULT GetItems(IItemCollection** Items) = 0;
  virtual HRESULT GetErrorLog(IErrorLog** Log) = 0;
  // The run the handle names, as the host's run object.
  virtual HRESULT GetMethodContext(std::int32_t Obj, Bstr& Name, platform::IDispatch** Context) = 0;

 protected:
  ~IComponentModel() = default;
};

struct IKernel : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{81E3260C-81E3-42E8-BDDA-2DF28035E89A}");
  virtual HRESULT ResolveVariable(IItemRef** Ref, IVarAttrs** Var) = 0;
  virtual HRESULT ResolveItemArray(IItemRef** Ref, IArrayAttrs** Array) = 0;
  virtual HRESULT ResolveMethod(IItemRef** Ref, IMethodAttrs** Method) = 0;
  // The item of the array's element with that index; Nothing when there is none.
  virtual HRESULT ResolveElement(IArrayAttrs** Array, platform::Variant& Index, IItem** Element) = 0;
  // The item of the collection's member of that name (a text variant); Nothing when there is none.
  virtual HRESULT ResolveMember(ICollectionAttrs** Collection, platform::Variant& Member, IItem** Item) = 0;

 protected:
  ~IKernel() = default;
};

}  // namespace host
