#include "platform/registry.h"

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

// Never destroyed: factories of other modules must not be released during static destruction.
std::vector<Registration>& Registrations() {
  static auto* list = new std::vector<Registration>();
  return *list;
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
  Registrations().push_back({clsid, ComPtr<IClassFactory>::Copy(factory), *cookie});
  return S_OK;
}

HRESULT RevokeClassObject(std::uint32_t cookie) {
  auto& list = Registrations();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->cookie == cookie) {
      list.erase(it);
      return S_OK;
    }
  }
  return E_INVALIDARG;
}

HRESULT GetClassObject(const Guid& clsid, const Guid& riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  const auto& list = Registrations();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->clsid == clsid) return it->factory->QueryInterface(riid, object);
  }
  return BuiltinClassObject(clsid, riid, object);
}

HRESULT CreateInstance(const Guid& clsid, IUnknown* outer, const Guid& riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  ComPtr<IClassFactory> factory;
  if (HRESULT hr = GetClassObject(clsid, IClassFactory::iid, reinterpret_cast<void**>(factory.Put()));
      Failed(hr)) {
    return hr;
  }
  return factory->CreateInstance(outer, riid, object);
}

}  // namespace platform
