// Loads the installed server and prints the device name its kernel information gives.
#include <dlfcn.h>

#include <cstdio>

#include "host/server.h"
#include "platform/comptr.h"
#include "platform/registry.h"

// Goes from a library handle to an exported entry point, then to a class factory, then to the
// object, each step needing the one before; a failure at any of them ends with status 1. The
// library is not closed, so its code is still loaded when the smart pointers release at return.
int main() {
  void* file = dlopen(SERVER_FILE, RTLD_NOW | RTLD_LOCAL);
  if (file == nullptr) {
    std::printf("cannot load %s: %s\n", SERVER_FILE, dlerror());
    return 1;
  }
  auto getClassObject = reinterpret_cast<host::DllGetClassObjectFn>(dlsym(file, "DllGetClassObject"));
  if (getClassObject == nullptr) return 1;
  platform::ComPtr<platform::IClassFactory> factory;
  if (platform::Failed(getClassObject(host::CLSID_KernelInformation, platform::IClassFactory::iid,
                                  reinterpret_cast<void**>(factory.Put())))) {
    return 1;
  }
  platform::ComPtr<host::IKernelInformation> info;
  if (platform::Failed(factory->CreateInstance(nullptr, host::IKernelInformation::iid,
                                           reinterpret_cast<void**>(info.Put())))) {
    return 1;
  }
  platform::Bstr name;
  if (platform::Failed(info->DeviceName(&name))) return 1;
  std::printf("%s\n", name.Str().c_str());
  return 0;
}
