// The class registry: factories by class identifier, in place of the system's object creation.
// A host registers the factories of its classes; a server creates them by identifier.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/comptr.h"

namespace platform {

struct IClassFactory : IUnknown {
  static constexpr Guid iid = Guid::Parse("{00000001-0000-0000-C000-000000000046}");
  virtual HRESULT CreateInstance(IUnknown* outer, const Guid& riid, void** object) = 0;
  virtual HRESULT LockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// The latest registration of a class identifier wins until it is revoked; the cookie names it.
HRESULT RegisterClassObject(const Guid& clsid, IClassFactory* factory, std::uint32_t* cookie);
HRESULT RevokeClassObject(std::uint32_t cookie);

// The factory of a class: registered ones first, then the classes of this layer itself.
// REGDB_E_CLASSNOTREG for an identifier nobody serves.
HRESULT GetClassObject(const Guid& clsid, const Guid& riid, void** object);
HRESULT CreateInstance(const Guid& clsid, IUnknown* outer, const Guid& riid, void** object);

template <class T>
HRESULT CreateInstance(const Guid& clsid, ComPtr<T>& out) {
  out.Reset();
  return CreateInstance(clsid, nullptr, T::iid, reinterpret_cast<void**>(out.Put()));
}

// A factory whose objects come from a function; no aggregation.
class FunctionFactory final : public Implements<IClassFactory> {
 public:
  using Creator = std::function<HRESULT(const Guid& riid, void** object)>;
  explicit FunctionFactory(Creator create) : create_(std::move(create)) {}
  HRESULT CreateInstance(IUnknown* outer, const Guid& riid, void** object) override;
  HRESULT LockServer(bool) override { return S_OK; }

 private:
  Creator create_;
};

// Makes a T and hands out the interface asked for.
template <class T, class... Args>
HRESULT MakeAndQuery(const Guid& riid, void** object, Args&&... args) {
  auto made = Make<T>(std::forward<Args>(args)...);
  return made->QueryInterface(riid, object);
}

}  // namespace platform
