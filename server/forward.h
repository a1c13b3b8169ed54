// How a data-model operation hands a request on and turns its end into the host's answer.
#pragma once

#include "engines/barrier.h"
#include "engines/context.h"
#include "host/attrs.h"

namespace server {

using engines::Boundary;
using engines::Context;
using platform::ComPtr;
using platform::HRESULT;

using RegisterFn = void (*)(host::IComponentModel*, host::IItemRefList*, host::IItemRefList*);

template <class Attrs>
using DispatchFn = ComPtr<Attrs> (*)(Context, platform::Bstr&, ComPtr<Attrs>&);

// Holds a reference on the object for the length of a call.
class KeepAlive {
 public:
  explicit KeepAlive(platform::IUnknown* self) : self_(self) { self_->AddRef(); }
  ~KeepAlive() { self_->Release(); }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  platform::IUnknown* self_;
};

inline HRESULT ForwardInit(RegisterFn registerKind, host::IComponentModel* ComponentModel,
                           host::IItemRefList* CommandList, host::IItemRefList* RelationList) {
  const auto model = ComPtr<host::IComponentModel>::Copy(ComponentModel);
  const auto commands = ComPtr<host::IItemRefList>::Copy(CommandList);
  const auto relations = ComPtr<host::IItemRefList>::Copy(RelationList);
  return Boundary([&] { registerKind(model.Get(), commands.Get(), relations.Get()); });
}

// On failure the result is null and the host's Obj keeps what it held.
template <class Attrs>
HRESULT ForwardCompute(DispatchFn<Attrs> dispatch, Context context, platform::Bstr& Name, Attrs** Obj, Attrs** Result) {
  if (Result == nullptr) return platform::E_POINTER;
  *Result = nullptr;
  if (Obj == nullptr) return platform::E_POINTER;
  const auto kernel = ComPtr<host::IKernel>::Copy(context.Kernel);
  const auto model = ComPtr<host::IComponentModel>::Copy(context.ComponentModel);
  // Obj is the host's variable: the dispatcher works on it in place, through the host's own
  // reference; the dispatchers store into it only when they succeed.
  ComPtr<Attrs> obj = ComPtr<Attrs>::Attach(*Obj);
  ComPtr<Attrs> result;
  const HRESULT hr = Boundary([&] { result = dispatch({kernel.Get(), model.Get()}, Name, obj); });
  *Obj = obj.Detach();
  if (platform::Failed(hr)) return hr;
  *Result = result.Detach();
  return platform::S_OK;
}

}  // namespace server
