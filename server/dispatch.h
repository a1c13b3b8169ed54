// Name dispatch: the first catalogue name equal to Name, character for character, gets the
// request; a name that matches nothing, or an item whose data are not written yet, leaves Obj as
// it is and is no failure.
#pragma once

#include <span>

#include "host/barrier.h"
#include "items/catalogue.h"

namespace server {

using host::ComPtr;

// The first entry whose name equals Name: same length, same characters, letter case included.
template <class Data>
const items::Entry<Data>* Lookup(std::span<const items::Entry<Data>> catalogue, const plat::Bstr& Name) {
  const plat::Bstr name = Name;
  for (const auto& entry : catalogue) {
    if (name.View() == entry.name) return &entry;
  }
  return nullptr;
}

// `engine(data, Kernel, ComponentModel, Obj)` runs the kind's engine on the item's data.
template <class Data, class Attrs, class Engine>
ComPtr<Attrs> DispatchAttrs(std::span<const items::Entry<Data>> catalogue, Engine engine,
                            host::IKernel* Kernel, host::IComponentModel* ComponentModel, const plat::Bstr& Name,
                            ComPtr<Attrs>& Obj) {
  const auto* entry = Lookup(catalogue, Name);
  if (entry != nullptr && entry->data != nullptr) {
    // A failing engine throws before the store, so Obj keeps what it held.
    ComPtr<Attrs> result = engine(*entry->data, Kernel, ComponentModel, Obj);
    Obj = std::move(result);
  }
  return Obj;
}

ComPtr<host::IVarAttrs> DispatchVarAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                         plat::Bstr& Name, ComPtr<host::IVarAttrs>& Obj);
ComPtr<host::ICmdAttrs> DispatchCmdAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                         plat::Bstr& Name, ComPtr<host::ICmdAttrs>& Obj);
ComPtr<host::IMenuAttrs> DispatchMenuAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                           plat::Bstr& Name, ComPtr<host::IMenuAttrs>& Obj);
ComPtr<host::IMethodAttrs> DispatchMethodAttrs(host::IKernel* Kernel,
                                               host::IComponentModel* ComponentModel, plat::Bstr& Name,
                                               ComPtr<host::IMethodAttrs>& Obj);
ComPtr<host::IUnitSpecifier> DispatchUnitSpecifier(host::IKernel* Kernel,
                                                   host::IComponentModel* ComponentModel,
                                                   plat::Bstr& Name, ComPtr<host::IUnitSpecifier>& Obj);
ComPtr<host::IRefreshSpecifier> DispatchRefreshSpecifier(host::IKernel* Kernel,
                                                         host::IComponentModel* ComponentModel,
                                                         plat::Bstr& Name,
                                                         ComPtr<host::IRefreshSpecifier>& Obj);
ComPtr<host::IArrayAttrs> DispatchArrayAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                             plat::Bstr& Name, ComPtr<host::IArrayAttrs>& Obj);
ComPtr<host::ICollectionAttrs> DispatchCollectionAttrs(host::IKernel* Kernel,
                                                       host::IComponentModel* ComponentModel,
                                                       plat::Bstr& Name,
                                                       ComPtr<host::ICollectionAttrs>& Obj);
// Kinds without items: a copy of Name is compared with nothing.
ComPtr<plat::IDispatch> DispatchEditDisplayAttrs(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                                 plat::Bstr& Name, ComPtr<plat::IDispatch>& Obj);
ComPtr<plat::IDispatch> DispatchWriteAsOneSpecifier(host::IKernel* Kernel,
                                                    host::IComponentModel* ComponentModel,
                                                    plat::Bstr& Name, ComPtr<plat::IDispatch>& Obj);

// Runs the body of the method named, with the caller's own Name and InAbort variables; also the
// way method bodies run the abort methods of a run. No match, or no body yet: returns at once.
void DispatchBody(std::span<const items::Entry<items::methods::Method>> catalogue, host::IKernel* Kernel,
                  host::IComponentModel* ComponentModel, plat::Bstr& Name, std::int32_t Obj,
                  plat::VbBool& InAbort);
void DispatchMethodBody(host::IKernel* Kernel, host::IComponentModel* ComponentModel, plat::Bstr& Name,
                        std::int32_t Obj, plat::VbBool& InAbort);

}  // namespace server
