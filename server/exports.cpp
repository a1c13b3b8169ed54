// The class factory of the two server classes, the unload query and self-registration.
#include "server/exports.h"

#include <atomic>
#include <string>

#include "engines/barrier.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/regstore.h"
#include "resources/resources.h"
#include "server/data_model.h"
#include "host/server.h"
#include "server/kernel_information.h"
#include "server/module_state.h"

namespace server {

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

using CreateFn = platform::HRESULT (*)(const platform::Guid& riid, void** object);

class ClassFactory final : public platform::Implements<platform::IClassFactory> {
 public:
  explicit ClassFactory(CreateFn create) : create_(create) {}

  platform::HRESULT CreateInstance(platform::IUnknown* outer, const platform::Guid& riid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return platform::CLASS_E_NOAGGREGATION;
    return engines::Boundary([&] { return create_(riid, object); });
  }
  platform::HRESULT LockServer(bool lock) override {
    server::LockServer(lock);
    return platform::S_OK;
  }

 private:
  CreateFn create_;
  ModuleRef module_;
};

constexpr std::string_view kThreadingModel = "Apartment";

std::string Key(std::string_view root, const platform::Guid& id, std::string_view below = {}) {
  std::string key = std::string(root) + "\\" + id.ToString();
  if (!below.empty()) key += "\\" + std::string(below);
  return key;
}

std::string ProgId(std::string_view className) {
  return std::string(resources::TypeLib().name) + "." + std::string(className);
}

}  // namespace

long ServerObjects() { return g_objects.load(); }
long ServerLocks() { return g_locks.load(); }
void LockServer(bool lock) { g_locks += lock ? 1 : -1; }
ModuleRef::ModuleRef() { ++g_objects; }
ModuleRef::~ModuleRef() { --g_objects; }

}  // namespace server

using namespace server;

namespace {

platform::HRESULT ClassObjectOf(const platform::Guid& clsid, const platform::Guid& riid, void** object) {
  if (object == nullptr) return platform::E_POINTER;
  *object = nullptr;
  CreateFn create = nullptr;
  if (clsid == host::CLSID_DDDataModel) {
    create = &CreateDataModel;
  } else if (clsid == host::CLSID_KernelInformation) {
    create = &CreateKernelInformation;
  } else {
    return platform::CLASS_E_CLASSNOTAVAILABLE;
  }
  return platform::MakeAndQuery<ClassFactory>(riid, object, create);
}

platform::HRESULT RegisterServer() {
  std::string path;
  if (platform::Failed(platform::ModuleFileOf(reinterpret_cast<const void*>(&DllGetClassObject), path))) {
    return platform::SELFREG_E_CLASS;
  }
  const auto& lib = resources::TypeLib();
  const std::string version = std::to_string(lib.major) + "." + std::to_string(lib.minor);
  for (const auto& cls : lib.classes) {
    const std::pair<std::string, std::string> values[] = {
        {Key("CLSID", cls.clsid), std::string(cls.name)},
        {Key("CLSID", cls.clsid, "InprocServer32"), path},
        {Key("CLSID", cls.clsid, "InprocServer32\\ThreadingModel"), std::string(kThreadingModel)},
        {Key("CLSID", cls.clsid, "ProgID"), ProgId(cls.name)},
        {Key("CLSID", cls.clsid, "TypeLib"), lib.libid.ToString()},
        {Key("CLSID", cls.clsid, "Version"), version},
        {ProgId(cls.name) + "\\CLSID", cls.clsid.ToString()},
    };
    for (const auto& [key, value] : values) {
      if (platform::Failed(platform::RegistrySet(key, value))) return platform::SELFREG_E_CLASS;
    }
  }
  char locale[16];
  std::snprintf(locale, sizeof locale, "%x", lib.locale);
  const std::pair<std::string, std::string> typeLib[] = {
      {Key("TypeLib", lib.libid, version), std::string(lib.name)},
      {Key("TypeLib", lib.libid, version + "\\" + locale + "\\linux"), path},
  };
  for (const auto& [key, value] : typeLib) {
    if (platform::Failed(platform::RegistrySet(key, value))) return platform::Status(0x80040200);  // SELFREG_E_TYPELIB
  }
  return platform::S_OK;
}

platform::HRESULT UnregisterServer() {
  const auto& lib = resources::TypeLib();
  platform::HRESULT result = platform::S_OK;
  for (const auto& cls : lib.classes) {
    if (platform::Failed(platform::RegistryDeleteTree(Key("CLSID", cls.clsid)))) result = platform::SELFREG_E_CLASS;
    if (platform::Failed(platform::RegistryDeleteTree(ProgId(cls.name)))) result = platform::SELFREG_E_CLASS;
  }
  if (platform::Failed(platform::RegistryDeleteTree(Key("TypeLib", lib.libid)))) result = platform::Status(0x80040200);
  return result;
}

}  // namespace

platform::HRESULT DllGetClassObject(const platform::Guid& clsid, const platform::Guid& riid, void** object) {
  return engines::Boundary([&] { return ClassObjectOf(clsid, riid, object); });
}

platform::HRESULT DllCanUnloadNow() {
  return ServerObjects() == 0 && ServerLocks() == 0 ? platform::S_OK : platform::S_FALSE;
}

platform::HRESULT DllRegisterServer() { return engines::Boundary(&RegisterServer); }

platform::HRESULT DllUnregisterServer() { return engines::Boundary(&UnregisterServer); }
