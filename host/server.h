// The two interfaces the server implements for the host. Their slot order binds.
#pragma once

#include "platform/picture.h"
#include "host/attrs.h"

namespace host {

// Texts and pictures that describe the server and its device. The host calls through the vtable,
// so a method inserted, removed or moved here shifts the slots behind it, and a host built for
// this layout would land in the wrong function.
struct IKernelInformation : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{4D50156D-83C6-443F-9E64-EA9E2CF0CB36}");
  virtual HRESULT ManufacturerIcon(platform::IPicture** Picture) = 0;
  virtual HRESULT ManufacturerName(Bstr* Name) = 0;
  virtual HRESULT DeviceIcon(platform::IPicture** Picture) = 0;
  virtual HRESULT DeviceName(Bstr* Name) = 0;
  virtual HRESULT DeviceDescription(Bstr* Description) = 0;
  virtual HRESULT ExternalHelpFile(Bstr* Path) = 0;
  virtual HRESULT StdMenuEntry(std::int32_t MenuId, Bstr* Menu) = 0;
  virtual HRESULT ExtMenuEntry(std::int32_t Index, Bstr* Menu) = 0;
  // The one method here without a result pointer: its three texts are by-reference arguments, so
  // the caller has to supply three existing Bstr variables.
  virtual HRESULT GetExtMenuDescription(std::int32_t Index, Bstr& ApplicationID, Bstr& Name,
                                        Bstr& Description) = 0;
  virtual HRESULT ServerPath(Bstr* Path) = 0;
  virtual HRESULT ServerName(Bstr* Name) = 0;
  virtual HRESULT GetLocalVersion(Bstr* Version) = 0;

 protected:
  // Protected and non-virtual: outside code cannot delete through an interface pointer and has to
  // go through the reference count, while a virtual destructor would put extra entries in the
  // table the host calls through.
  ~IKernelInformation() = default;
};

// Two groups of calls. The Init methods each take one kind of item together with the two reference
// lists; the Compute methods and ExecuteMethodBody take the Name of a single item and so need a
// lookup by name. Kernel is passed only in the second group.
struct IDDDataModel : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{A2BFC9E3-753C-4753-9783-141CAB744611}");
  virtual HRESULT GetCompilerAttrs(platform::IDispatch** Result) = 0;
  // The eight Init methods share one signature, so two of them swapped would still compile and
  // answer for the wrong kind. The lists come as plain pointers, so an implementation can work on
  // a list but cannot replace the caller's.
  virtual HRESULT InitVariables(IComponentModel* ComponentModel, IItemRefList* CommandList,
                                IItemRefList* RelationList) = 0;
  virtual HRESULT InitCommands(IComponentModel* ComponentModel, IItemRefList* CommandList,
                               IItemRefList* RelationList) = 0;
  virtual HRESULT InitCollections(IComponentModel* ComponentModel, IItemRefList* CommandList,
                                  IItemRefList* RelationList) = 0;
  virtual HRESULT InitMenus(IComponentModel* ComponentModel, IItemRefList* CommandList,
                            IItemRefList* RelationList) = 0;
  virtual HRESULT InitEditDisplays(IComponentModel* ComponentModel, IItemRefList* CommandList,
                                   IItemRefList* RelationList) = 0;
  virtual HRESULT InitMethods(IComponentModel* ComponentModel, IItemRefList* CommandList,
                              IItemRefList* RelationList) = 0;
  // One call covers the relations, whereas the Compute side splits them into refresh, unit and
  // write-as-one.
  virtual HRESULT InitRelations(IComponentModel* ComponentModel, IItemRefList* CommandList,
                                IItemRefList* RelationList) = 0;
  virtual HRESULT InitArrays(IComponentModel* ComponentModel, IItemRefList* CommandList,
                             IItemRefList* RelationList) = 0;
  // Obj is an object passed by reference, Result the place for the answer. Both have the same
  // type, here and in the other attribute calls, so mixing them up gives no compile error.
  virtual HRESULT ComputeArrayAttrs(IKernel* Kernel, IComponentModel* ComponentModel, Bstr& Name,
                                    IArrayAttrs** Obj, IArrayAttrs** Result) = 0;
  virtual HRESULT ComputeCmdAttrs(IKernel* Kernel, IComponentModel* ComponentModel, Bstr& Name,
                                  ICmdAttrs** Obj, ICmdAttrs** Result) = 0;
  virtual HRESULT ComputeCollectionAttrs(IKernel* Kernel, IComponentModel* ComponentModel,
                                         Bstr& Name, ICollectionAttrs** Obj,
                                         ICollectionAttrs** Result) = 0;
  // Edit displays and write-as-one relations have no attribute interface of their own.
  virtual HRESULT ComputeEditDisplayAttrs(IKernel* Kernel, IComponentModel* ComponentModel,
                                          Bstr& Name, platform::IDispatch** Obj,
                                          platform::IDispatch** Result) = 0;
  virtual HRESULT ComputeMenuAttrs(IKernel* Kernel, IComponentModel* ComponentModel, Bstr& Name,
                                   IMenuAttrs** Obj, IMenuAttrs** Result) = 0;
  virtual HRESULT ComputeMethodAttrs(IKernel* Kernel, IComponentModel* ComponentModel, Bstr& Name,
                                     IMethodAttrs** Obj, IMethodAttrs** Result) = 0;
  virtual HRESULT ComputeRefreshSpecifier(IKernel* Kernel, IComponentModel* ComponentModel,
                                          Bstr& Name, IRefreshSpecifier** Obj,
                                          IRefreshSpecifier** Result) = 0;
  virtual HRESULT ComputeUnitSpecifier(IKernel* Kernel, IComponentModel* ComponentModel,
                                       Bstr& Name, IUnitSpecifier** Obj,
                                       IUnitSpecifier** Result) = 0;
  virtual HRESULT ComputeVarAttrs(IKernel* Kernel, IComponentModel* ComponentModel, Bstr& Name,
                                  IVarAttrs** Obj, IVarAttrs** Result) = 0;
  virtual HRESULT ComputeWriteAsOneSpecifier(IKernel* Kernel, IComponentModel* ComponentModel,
                                             Bstr& Name, platform::IDispatch** Obj,
                                             platform::IDispatch** Result) = 0;
  // Obj is a 32-bit handle here, not an object: the number that IComponentModel::GetMethodContext
  // takes to hand out the run. There is no result pointer.
  virtual HRESULT ExecuteMethodBody(IKernel* Kernel, IComponentModel* ComponentModel, Bstr& Name,
                                    std::int32_t Obj, VariantBool& InAbort) = 0;
  // A VariantBool follows the Automation convention of 0 for False and -1 for True, so a C++ true
  // converted to 1 is a different value.
  virtual HRESULT ComputeMethodValidity(IKernel* Kernel, IComponentModel* ComponentModel,
                                        Bstr& Name, IMethodAttrs** Obj, VariantBool* Result) = 0;
  // The answer is a whole IVarAttrs object, not a type code, in the same shape as ComputeVarAttrs.
  virtual HRESULT ComputeVarType(IKernel* Kernel, IComponentModel* ComponentModel, Bstr& Name,
                                 IVarAttrs** Obj, IVarAttrs** Result) = 0;
  virtual HRESULT ComputeVarValidity(IKernel* Kernel, IComponentModel* ComponentModel, Bstr& Name,
                                     IVarAttrs** Obj, VariantBool* Result) = 0;

 protected:
  ~IDDDataModel() = default;
};

// The server's own identifiers.
inline constexpr Guid LIBID_VornOstraH7C3D0801 = Guid::Parse("{FBD15D33-24A4-4D6F-A412-63BDEC135C5A}");
// Class identifiers are what DllGetClassObject takes as clsid; the iid constants of the interfaces
// go in as riid. Both are plain Guid values, so a mix-up compiles.
inline constexpr Guid CLSID_DDDataModel = Guid::Parse("{CC7A5CCC-B03D-4FE9-88E2-550613AE440A}");
inline constexpr Guid CLSID_KernelInformation = Guid::Parse("{5674C66D-B86F-4E2E-AC5D-B576E5431910}");

// Hidden default interfaces of the two classes, with no members of their own.
struct _DDDataModel : platform::IDispatch {
  // Differs from the iid of IDDDataModel, so a QueryInterface that knows only one of the two would
  // refuse the other.
  static constexpr Guid iid = Guid::Parse("{4D79B32E-4F50-4463-A6DA-3442B9207D0F}");

 protected:
  ~_DDDataModel() = default;
};
struct _KernelInformation : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{FE5F6CAC-D4D1-4F74-9CD7-EEEE1FAE5CC4}");

 protected:
  ~_KernelInformation() = default;
};

// The exports of the server file.
using DllGetClassObjectFn = HRESULT (*)(const Guid& clsid, const Guid& riid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

}  // namespace host
