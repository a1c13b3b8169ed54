#include "platform/registry.h"

#include <cstring>
#include <unordered_map>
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

struct GuidHash {
  std::size_t operator()(const Guid& g) const {
    std::uint64_t half[2];
    std::memcpy(half, &g, sizeof half);
    return static_cast<std::size_t>(half[0] ^ (half[1] * 0x9E3779B97F4A7C15ULL));
  }
};

// Every registration in order, and beside it the factory that serves each class now (the latest
// registration of it): objects are created by the thousand, from a few dozen classes. Never
// destroyed: factories of other modules must not be released during static destruction.
struct Registry {
  std::vector<Registration> list;
  std::unordered_map<Guid, IClassFactory*, GuidHash> serving;
};

Registry& Registrations() {
  static auto* registry = new Registry();
  return *registry;
}

IClassFactory* ServingFactory(const Guid& clsid) {
  const auto& serving = Registrations().serving;
  const auto it = serving.find(clsid);
  return it != serving.end() ? it->second : nullptr;
}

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
  registry.list.push_back({clsid, ComPtr<IClassFactory>::Copy(factory), *cookie});
  registry.serving[clsid] = factory;
  return S_OK;
}

HRESULT RevokeClassObject(std::uint32_t cookie) {
  auto& registry = Registrations();
  auto& list = registry.list;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->cookie != cookie) continue;
    const Guid clsid = it->clsid;
    list.erase(it);
    // The class is served by its latest registration left, if any.
    registry.serving.erase(clsid);
    for (auto below = list.rbegin(); below != list.rend(); ++below) {
      if (below->clsid == clsid) {
        registry.serving.emplace(clsid, below->factory.Get());
        break;
      }
    }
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
