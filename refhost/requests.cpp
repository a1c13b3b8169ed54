/*
 * Turns an item kind and name into the matching Compute* call on a data model and hands back its
 * status together with the objects left afterwards. A switch on the kind picks the interface and
 * the operation, and one template does the call for all of them. The same path serves direct
 * requests and the resolver's first-resolve callback, which passes the object being resolved and
 * uses the model kept by FillOnDemand.
 */
#include "refhost/requests.h"

#include "refhost/registration.h"

namespace refhost {

namespace {

// Runs one Compute* operation with the object as the host's Obj variable.
template <class Attrs, class Op>
Outcome Run(Op op, ComPtr<platform::IUnknown> obj, platform::Bstr& name, host::IKernel* kernel,
            host::IComponentModel* model) {
  // The operation gets this pointer by reference and may change it, so the outcome's obj is read
  // back from var, not from the argument.
  ComPtr<Attrs> var = obj.TryAs<Attrs>();
  ComPtr<Attrs> result;
  Outcome out;
  out.status = op(kernel, model, name, var.Ref(), result.Put());
  (void)var.As(out.obj);
  (void)result.As(out.result);
  return out;
}

}  // namespace

// The callback captures this, and the resolver belongs to objects this class only references, so
// it is cleared before the model it uses is released.
AttributeRequests::~AttributeRequests() {
  objects_.Resolver().OnFirstResolve({});
  filling_.Reset();
}

ComPtr<platform::IUnknown> AttributeRequests::FreshAttrs(host::ItemKind kind, std::string_view name) const {
  auto object = MakeAttrsOfKind(objects_.RecPtr(), kind);
  if (!object) return object;
  auto ref = platform::Make<ItemRef>(objects_.RecPtr());
  ref->Assign(Bstr(name), host::Code(kind));
  // The reference already holds name and kind code when attached; an object that is not a HostItem
  // is returned without one.
  if (auto* item = Impl<HostItem>(object.Get())) item->AttachRef(ref);
  return object;
}

void AttributeRequests::FillOnDemand(host::IDDDataModel* model) {
  // Set before the callback is installed, because the callback's Compute reads it.
  filling_ = ComPtr<host::IDDDataModel>::Copy(model);
  objects_.Resolver().OnFirstResolve([this](host::ItemKind kind, std::string_view name, platform::IUnknown* object) {
    Recorder::Pause pause(objects_.Rec());
    // Counted before the request and whatever its status, so a failed fill counts too.
    ++fills_;
    (void)Compute(kind, name, ComPtr<platform::IUnknown>::Copy(object));
  });
}

Outcome AttributeRequests::Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name,
                                   ComPtr<platform::IUnknown> obj) const {
  Bstr itemName(name);
  auto* k = objects_.KernelObject();
  auto* m = objects_.Model();
  // Binds the model to a member function, giving Run a plain callable whichever operation is
  // chosen.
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
      return Run<platform::IDispatch>(call(&DM::ComputeEditDisplayAttrs), obj, itemName, k, m);
    case host::ItemKind::WRITE_AS_ONE:
      return Run<platform::IDispatch>(call(&DM::ComputeWriteAsOneSpecifier), obj, itemName, k, m);
  }
  // A kind with no case reaches no model: both objects come back empty, even if one was passed in.
  return Outcome{platform::E_INVALIDARG, {}, {}};
}

}  // namespace refhost
