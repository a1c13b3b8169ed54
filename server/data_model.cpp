// The data model: each operation hands its arguments to one registration function or one
// dispatcher and gives back what that returns. It keeps nothing between calls.
#include "server/data_model.h"

#include "platform/keyed_collection.h"
#include "server/dispatch.h"
#include "server/forward.h"
#include "server/module_state.h"
#include "server/registration.h"

namespace server {

namespace {

using host::IComponentModel;
using host::IItemRefList;
using host::IKernel;
using platform::Bstr;
using platform::HRESULT;

class DDDataModel final : public platform::Implements<host::_DDDataModel, host::IDDDataModel> {
 public:
  HRESULT GetCompilerAttrs(platform::IDispatch** Result) override {
    return Boundary([&]() -> HRESULT {
      if (Result == nullptr) return platform::E_POINTER;
      *Result = nullptr;
      return platform::CreateInstance(platform::CLSID_KeyedCollection, nullptr, platform::IDispatch::iid,
                                  reinterpret_cast<void**>(Result));
    });
  }

  HRESULT InitVariables(IComponentModel* cm, IItemRefList* cl, IItemRefList* rl) override {
    return Init(&RegisterVariables, cm, cl, rl);
  }
  HRESULT InitCommands(IComponentModel* cm, IItemRefList* cl, IItemRefList* rl) override {
    return Init(&RegisterCommands, cm, cl, rl);
  }
  HRESULT InitCollections(IComponentModel* cm, IItemRefList* cl, IItemRefList* rl) override {
    return Init(&RegisterCollections, cm, cl, rl);
  }
  HRESULT InitMenus(IComponentModel* cm, IItemRefList* cl, IItemRefList* rl) override {
    return Init(&RegisterMenus, cm, cl, rl);
  }
  HRESULT InitEditDisplays(IComponentModel* cm, IItemRefList* cl, IItemRefList* rl) override {
    return Init(&RegisterEditDisplays, cm, cl, rl);
  }
  HRESULT InitMethods(IComponentModel* cm, IItemRefList* cl, IItemRefList* rl) override {
    return Init(&RegisterMethods, cm, cl, rl);
  }
  HRESULT InitRelations(IComponentModel* cm, IItemRefList* cl, IItemRefList* rl) override {
    return Init(&RegisterRelations, cm, cl, rl);
  }
  HRESULT InitArrays(IComponentModel* cm, IItemRefList* cl, IItemRefList* rl) override {
    return Init(&RegisterArrays, cm, cl, rl);
  }

  HRESULT ComputeArrayAttrs(IKernel* k, IComponentModel* cm, Bstr& Name, host::IArrayAttrs** Obj,
                            host::IArrayAttrs** Result) override {
    return Compute(&DispatchArrayAttrs, {k, cm}, Name, Obj, Result);
  }
  HRESULT ComputeCmdAttrs(IKernel* k, IComponentModel* cm, Bstr& Name, host::ICmdAttrs** Obj,
                          host::ICmdAttrs** Result) override {
    return Compute(&DispatchCmdAttrs, {k, cm}, Name, Obj, Result);
  }
  HRESULT ComputeCollectionAttrs(IKernel* k, IComponentModel* cm, Bstr& Name, host::ICollectionAttrs** Obj,
                                 host::ICollectionAttrs** Result) override {
    return Compute(&DispatchCollectionAttrs, {k, cm}, Name, Obj, Result);
  }
  HRESULT ComputeEditDisplayAttrs(IKernel* k, IComponentModel* cm, Bstr& Name, platform::IDispatch** Obj,
                                  platform::IDispatch** Result) override {
    return Compute(&DispatchEditDisplayAttrs, {k, cm}, Name, Obj, Result);
  }
  HRESULT ComputeMenuAttrs(IKernel* k, IComponentModel* cm, Bstr& Name, host::IMenuAttrs** Obj,
                           host::IMenuAttrs** Result) override {
    return Compute(&DispatchMenuAttrs, {k, cm}, Name, Obj, Result);
  }
  HRESULT ComputeMethodAttrs(IKernel* k, IComponentModel* cm, Bstr& Name, host::IMethodAttrs** Obj,
                             host::IMethodAttrs** Result) override {
    return Compute(&DispatchMethodAttrs, {k, cm}, Name, Obj, Result);
  }
  HRESULT ComputeRefreshSpecifier(IKernel* k, IComponentModel* cm, Bstr& Name, host::IRefreshSpecifier** Obj,
                                  host::IRefreshSpecifier** Result) override {
    return Compute(&DispatchRefreshSpecifier, {k, cm}, Name, Obj, Result);
  }
  HRESULT ComputeUnitSpecifier(IKernel* k, IComponentModel* cm, Bstr& Name, host::IUnitSpecifier** Obj,
                               host::IUnitSpecifier** Result) override {
    return Compute(&DispatchUnitSpecifier, {k, cm}, Name, Obj, Result);
  }
  HRESULT ComputeVarAttrs(IKernel* k, IComponentModel* cm, Bstr& Name, host::IVarAttrs** Obj,
                          host::IVarAttrs** Result) override {
    return Compute(&DispatchVarAttrs, {k, cm}, Name, Obj, Result);
  }
  HRESULT ComputeWriteAsOneSpecifier(IKernel* k, IComponentModel* cm, Bstr& Name, platform::IDispatch** Obj,
                                     platform::IDispatch** Result) override {
    return Compute(&DispatchWriteAsOneSpecifier, {k, cm}, Name, Obj, Result);
  }

  HRESULT ExecuteMethodBody(IKernel* k, IComponentModel* cm, Bstr& Name, std::int32_t Obj,
                            platform::VariantBool& InAbort) override {
    KeepAlive self(static_cast<host::IDDDataModel*>(this));
    const auto kernel = ComPtr<IKernel>::Copy(k);
    const auto model = ComPtr<IComponentModel>::Copy(cm);
    return Boundary([&] { DispatchMethodBody({{kernel.Get(), model.Get()}, Name, Obj, InAbort}); });
  }

  // The device description gives no rule for these two: every method and variable is valid here;
  // a variable's own validity is on its attribute object.
  HRESULT ComputeMethodValidity(IKernel*, IComponentModel*, Bstr&, host::IMethodAttrs**,
                                platform::VariantBool* Result) override {
    return Boundary([&] { return Valid(Result); });
  }
  HRESULT ComputeVarValidity(IKernel*, IComponentModel*, Bstr&, host::IVarAttrs**,
                             platform::VariantBool* Result) override {
    return Boundary([&] { return Valid(Result); });
  }

  HRESULT ComputeVarType(IKernel* k, IComponentModel* cm, Bstr& Name, host::IVarAttrs** Obj,
                         host::IVarAttrs** Result) override {
    return ComputeVarAttrs(k, cm, Name, Obj, Result);
  }

 private:
  static HRESULT Valid(platform::VariantBool* Result) {
    if (Result == nullptr) return platform::E_POINTER;
    *Result = platform::VARIANT_TRUE;
    return platform::S_OK;
  }

  HRESULT Init(RegisterFn registerKind, IComponentModel* cm, IItemRefList* cl, IItemRefList* rl) {
    KeepAlive self(static_cast<host::IDDDataModel*>(this));
    return ForwardInit(registerKind, cm, cl, rl);
  }

  template <class Attrs>
  HRESULT Compute(DispatchFn<Attrs> dispatch, engines::Context context, Bstr& Name, Attrs** Obj, Attrs** Result) {
    KeepAlive self(static_cast<host::IDDDataModel*>(this));
    return ForwardCompute(dispatch, context, Name, Obj, Result);
  }

  ModuleRef module_;
};

}  // namespace

HRESULT CreateDataModel(const platform::Guid& riid, void** object) {
  return platform::MakeAndQuery<DDDataModel>(riid, object);
}

}  // namespace server
