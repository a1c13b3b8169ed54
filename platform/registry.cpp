#include "platform/registry.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/keyed_collection.h"
#include "platform/picture.h"

namespace platform {

namespace {

struct Registration {
  Guid clsid;
  ComPtr<IClassFactory> factory;
  std::uint32_t cookie;
};

// Every registration in order, and beside it the factory that serves each class now (the latest
// registration of it), in a table open-addressed by the identifier: objects are created by the
// thousand, from a few dozen classes. Never destroyed: factories of other modules must not be
// released during static destruction.
class Registry {
 public:
  std::vector<Registration>& List() { return list_; }

  IClassFactory* Serving(const Guid& clsid) const {
    if (serving_.empty()) return nullptr;
    const std::size_t mask = serving_.size() - 1;
    for (std::size_t i = Hash(clsid) & mask; serving_[i].factory != nullptr; i = (i + 1) & mask) {
      if (serving_[i].clsid == clsid) return serving_[i].factory;
    }
    return nullptr;
  }
  void Serve(const Guid& clsid, IClassFactory* factory) {
    if (serving_.empty() || 2 * (count_ + 1) > serving_.size()) Reindex(std::max<std::size_t>(64, 4 * (count_ + 1)));
    const std::size_t mask = serving_.size() - 1;
    std::size_t i = Hash(clsid) & mask;
    while (serving_[i].factory != nullptr && !(serving_[i].clsid == clsid)) i = (i + 1) & mask;
    if (serving_[i].factory == nullptr) ++count_;
    serving_[i] = {clsid, factory};
  }
  // After a revocation: each class served by its latest registration left.
  void Reindex() { Reindex(std::max<std::size_t>(64, serving_.size())); }

 private:
  struct Slot {
    Guid clsid;
    IClassFactory* factory = nullptr;
  };
  static std::size_t Hash(const Guid& g) {
    std::uint64_t half[2];
    std::memcpy(half, &g, sizeof half);
    const std::uint64_t h = (half[0] ^ half[1]) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h >> 32);
  }
  void Reindex(std::size_t size) {
    serving_.assign(std::bit_ceil(size), Slot{});
    count_ = 0;
    for (const auto& r : list_) Serve(r.clsid, r.factory.Get());
  }

  std::vector<Registration> list_;
  std::vector<Slot> serving_;
  std::size_t count_ = 0;
};

Registry& Registrations() {
  static auto* registry = new Registry();
  return *registry;
}

IClassFactory* ServingFactory(const Guid& clsid) { return Registrations().Serving(clsid); }

std::uint32_t g_nextCookie = 1;

HRESULT BuiltinClassObject(const Guid& clsid, const Guid& riid, void** object) {
  if (clsid == CLSID_KeyedCollection) {
    return MakeAndQuery<FunctionFactory>(riid, object, [](const Guid& i, void** o) {
      return CreateKeyedCollection(i, o);
    });
  }
  if (clsid == CLSID_StdPicture) {
    return MakeAndQuery<FunctionFactory>(riid, object, [](const Guid& i, void** o) {
      return CreateEmptyPicture(i, o);
    });
  }
  return REGDB_E_CLASSNOTREG;
}

}  // namespace

HRESULT FunctionFactory::CreateInstance(IUnknown* outer, const Guid& riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  return create_(riid, object);
}

HRESULT RegisterClassObject(const Guid& clsid, IClassFactory* factory, std::uint32_t* cookie) {
  if (factory == nullptr || cookie == nullptr) return E_POINTER;
  *cookie = g_nextCookie++;
  auto& registry = Registrations();
  registry.List().push_back({clsid, ComPtr<IClassFactory>::Copy(factory), *cookie});
  registry.Serve(clsid, factory);
  return S_OK;
}

HRESULT RevokeClassObject(std::uint32_t cookie) {
  auto& registry = Registrations();
  auto& list = registry.List();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->cookie != cookie) continue;
    list.erase(it);
    registry.Reindex();
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT GetClassObject(const Guid& clsid, const Guid& riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (IClassFactory* factory = ServingFactory(clsid)) return factory->QueryInterface(riid, object);
  return BuiltinClassObject(clsid, riid, object);
}

HRESULT CreateInstance(const Guid& clsid, IUnknown* outer, const Guid& riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // The registration may be revoked while the factory works: it is held for the call.
  if (IClassFactory* serving = ServingFactory(clsid)) {
    return ComPtr<IClassFactory>::Copy(serving)->CreateInstance(outer, riid, object);
  }
  ComPtr<IClassFactory> factory;
  if (HRESULT hr = GetClassObject(clsid, IClassFactory::iid, reinterpret_cast<void**>(factory.Put()));
      Failed(hr)) {
    return hr;
  }
  return factory->CreateInstance(outer, riid, object);
}

}  // namespace platform
