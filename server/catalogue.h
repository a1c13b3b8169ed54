// The catalogues: every item of the device description by kind, in device-description order,
// each name paired with the function that builds its attributes (methods: and runs its body).
// Registration and dispatch walk the same lists.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/variant.h"
#include "server/frame.h"
#include "server/host/attrs.h"

namespace server {

// Fills Obj and returns that same object.
template <class Attrs>
using Builder = ComPtr<Attrs> (*)(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                  ComPtr<Attrs>& Obj);

using MethodBody = void (*)(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                            plat::Bstr& Name, std::int32_t Obj, plat::VbBool& InAbort);

template <class Attrs>
struct CatalogueEntry {
  std::string_view name;
  Builder<Attrs> build;
};

struct MethodEntry {
  std::string_view name;
  Builder<host::IMethodAttrs> attrs;
  MethodBody body;
};

// Stand-ins for items whose attributes or body are not written yet: Obj comes back unchanged,
// the body returns at once.
template <class Attrs>
ComPtr<Attrs> Unbuilt(host::IKernel*, host::IComponentModel*, ComPtr<Attrs>& Obj) {
  return Obj;
}
inline void NoBody(host::IKernel*, host::IComponentModel*, plat::Bstr&, std::int32_t, plat::VbBool&) {}

std::span<const CatalogueEntry<host::IVarAttrs>> Variables();
std::span<const CatalogueEntry<host::ICmdAttrs>> Commands();
std::span<const CatalogueEntry<host::IMenuAttrs>> Menus();
std::span<const MethodEntry> Methods();
std::span<const CatalogueEntry<host::IUnitSpecifier>> UnitRelations();
std::span<const CatalogueEntry<host::IRefreshSpecifier>> RefreshRelations();
std::span<const CatalogueEntry<host::IArrayAttrs>> ItemArrays();
std::span<const CatalogueEntry<host::ICollectionAttrs>> Collections();

}  // namespace server
