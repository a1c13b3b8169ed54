// Name dispatch: the first catalogue name equal to Name, character for character, gets the
// request; a name that matches nothing leaves Obj as it is and is no failure.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engines/barrier.h"
#include "items/catalogue.h"

namespace server {

using engines::Context;
using engines::methods::BodyCall;
using platform::ComPtr;

// The first entry whose name equals Name: same length, same characters, letter case included,
// the catalogue read in order.
template <class Data>
const items::Entry<Data>* Lookup(std::span<const items::Entry<Data>> catalogue, const platform::Bstr& Name) {
  const std::string_view name = Name.View();
  for (const auto& entry : catalogue) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

// The same through the catalogue's table by hash (`items::ByHash<Data>()`): one hash of Name and,
// mostly, one comparison; without a table the catalogue is read in order. Inlined: it is a good
// part of a short request's own cost.
template <class Data>
[[gnu::always_inline]] inline const items::Entry<Data>* Lookup(std::span<const items::Entry<Data>> catalogue, const platform::Bstr& Name,
                                 items::NameTable byHash) {
  if (byHash.slots.empty()) return Lookup(catalogue, Name);
  const std::string_view name = Name.View();
  const std::size_t mask = byHash.slots.size() - 1;
  // The table is at most half full: a free slot ends every search.
  for (std::size_t at = items::NameHash(name) & mask;; at = (at + 1) & mask) {
    const std::uint16_t position = byHash.slots[at];
    if (position == 0) return nullptr;
    const auto& entry = catalogue[position - 1U];
    if (entry.name == name) return &entry;
  }
}

// An engine's result stored into Obj, and returned. The engines give back the object Obj holds:
// its new reference is the result.
template <class Attrs>
ComPtr<Attrs> Stored(ComPtr<Attrs> result, ComPtr<Attrs>& Obj) {
  if (result.Get() == Obj.Get()) return result;
  Obj = std::move(result);
  return Obj;
}

// `engine(data, context, Obj)` runs the kind's engine on the item's data.
// The context is taken by reference, so that the dispatcher's own stays where it was put and is not
// copied once more around the lookup.
template <class Data, class Attrs, class Engine>
ComPtr<Attrs> DispatchAttrs(std::span<const items::Entry<Data>> catalogue, Engine engine, const Context& context,
                            const platform::Bstr& Name, ComPtr<Attrs>& Obj, items::NameTable byHash = {}) {
  const auto* entry = Lookup(catalogue, Name, byHash);
  if (entry == nullptr) return Obj;
  // A failing engine throws before the store, so Obj keeps what it held.
  return Stored(engine(*entry->data, context, Obj), Obj);
}

ComPtr<host::IVarAttrs> DispatchVarAttrs(Context context, platform::Bstr& Name, ComPtr<host::IVarAttrs>& Obj);
ComPtr<host::ICmdAttrs> DispatchCmdAttrs(Context context, platform::Bstr& Name, ComPtr<host::ICmdAttrs>& Obj);
ComPtr<host::IMenuAttrs> DispatchMenuAttrs(Context context, platform::Bstr& Name, ComPtr<host::IMenuAttrs>& Obj);
ComPtr<host::IMethodAttrs> DispatchMethodAttrs(Context context, platform::Bstr& Name, ComPtr<host::IMethodAttrs>& Obj);
ComPtr<host::IUnitSpecifier> DispatchUnitSpecifier(Context context, platform::Bstr& Name,
                                                   ComPtr<host::IUnitSpecifier>& Obj);
ComPtr<host::IRefreshSpecifier> DispatchRefreshSpecifier(Context context, platform::Bstr& Name,
                                                         ComPtr<host::IRefreshSpecifier>& Obj);
ComPtr<host::IArrayAttrs> DispatchArrayAttrs(Context context, platform::Bstr& Name, ComPtr<host::IArrayAttrs>& Obj);
ComPtr<host::ICollectionAttrs> DispatchCollectionAttrs(Context context, platform::Bstr& Name,
                                                       ComPtr<host::ICollectionAttrs>& Obj);
// Kinds without items: Name matches nothing.
ComPtr<platform::IDispatch> DispatchEditDisplayAttrs(Context context, platform::Bstr& Name,
                                                     ComPtr<platform::IDispatch>& Obj);
ComPtr<platform::IDispatch> DispatchWriteAsOneSpecifier(Context context, platform::Bstr& Name,
                                                        ComPtr<platform::IDispatch>& Obj);

// Runs the body of the method named, with the caller's own Name and InAbort variables; also the
// way method bodies run the abort methods of a run. No match: returns at once.
void DispatchBody(std::span<const items::Entry<engines::methods::Method>> catalogue, const BodyCall& call,
                  items::NameTable byHash = {});
void DispatchMethodBody(const BodyCall& call);

}  // namespace server
