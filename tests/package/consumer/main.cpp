// Loads the installed server and prints the device name its kernel information gives.
#include <dlfcn.h>

#include <cstdio>

#include "host/server.h"
#include "platform/comptr.h"
#include "platform/registry.h"

int main() {
  void* file = dlopen(SERVER_FILE, RTLD_NOW | RTLD_LOCAL);
  if (file == nullptr) {
    std::printf("cannot load %s: %s\n", SERVER_FILE, dlerror());
    return 1;
  }
  auto getClassObject = reinterpret_cast<host::DllGetClassObjectFn>(dlsym(file, "DllGetClassObject"));
  if (getClassObject == nullptr) return 1;
  plat::ComPtr<plat::IClassFactory> factory;
  if (plat::Failed(getClassObject(host::CLSID_KernelInformation, plat::IClassFactory::iid,
                                  reinterpret_cast<void**>(factory.Put())))) {
    return 1;
  }
  plat::ComPtr<host::IKernelInformation> info;
  if (plat::Failed(factory->CreateInstance(nullptr, host::IKernelInformation::iid,
                                           reinterpret_cast<void**>(info.Put())))) {
    return 1;
  }
  plat::Bstr name;
  if (plat::Failed(info->DeviceName(&name))) return 1;
  std::printf("%s\n", name.Str().c_str());
  return 0;
}
