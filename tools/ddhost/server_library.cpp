/*
 * Loads a server's shared library, looks up its entry points and makes objects through its class
 * factory. Create gets a status from CreateRaw and passes it to Check, which turns a failure into
 * an exception. The default path is worked out from the environment or from where the running
 * program stands.
 */
#include "tools/ddhost/server_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/registry.h"
#include "tools/ddhost/names.h"

namespace ddhost {

ServerLibrary::ServerLibrary(const std::string& path) : path_(path) {
  // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
  // the server's symbols from resolving those of libraries loaded later.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    throw std::runtime_error("cannot load server '" + Named(path) + "': " + Named(why ? why : "unknown reason"));
  }
  getClassObject_ = reinterpret_cast<host::DllGetClassObjectFn>(dlsym(handle_, "DllGetClassObject"));
  canUnloadNow_ = reinterpret_cast<host::DllCanUnloadNowFn>(dlsym(handle_, "DllCanUnloadNow"));
  const bool registers = dlsym(handle_, "DllRegisterServer") != nullptr &&
                         dlsym(handle_, "DllUnregisterServer") != nullptr;
  if (getClassObject_ == nullptr || canUnloadNow_ == nullptr || !registers) {
    // The destructor does not run when a constructor throws, so the library is closed by hand.
    dlclose(handle_);
    handle_ = nullptr;
    throw std::runtime_error("'" + Named(path) +
                             "' is not a device-description server: it lacks DllGetClassObject, "
                             "DllCanUnloadNow, DllRegisterServer or DllUnregisterServer");
  }
}

ServerLibrary::~ServerLibrary() {
  // The file stays loaded while any of its objects may still be alive.
  if (handle_ != nullptr && canUnloadNow_() == platform::S_OK) dlclose(handle_);
}

platform::HRESULT ServerLibrary::CreateRaw(const platform::Guid& clsid, const platform::Guid& riid, void** object) const {
  platform::ComPtr<platform::IClassFactory> factory;
  if (platform::HRESULT hr = getClassObject_(clsid, platform::IClassFactory::iid, reinterpret_cast<void**>(factory.Put()));
      platform::Failed(hr)) {
    return hr;
  }
  // The null first argument asks for an object that is not aggregated into another.
  return factory->CreateInstance(nullptr, riid, object);
}

void ServerLibrary::Check(platform::HRESULT hr, const platform::Guid& clsid) {
  if (platform::Failed(hr)) {
    throw std::runtime_error("the server cannot make class " + clsid.ToString() + ": " + platform::StatusName(hr));
  }
}

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the current folder stands in for the program's.
  return ec ? std::filesystem::current_path() : self.parent_path();
}

std::string ServerLibrary::DefaultPath() {
  if (const char* set = std::getenv("DDHOST_SERVER"); set != nullptr && *set != '\0') return set;
  const auto folder = ProgramFolder();
  // Beside ddhost in the build tree; in the library folder once installed.
  const auto beside = folder / "VornOstraH7C3D0801.so";
  const auto installed = folder / DDHOST_LIBRARY_FROM_PROGRAM / "VornOstraH7C3D0801.so";
  // The installed file is taken only when it exists and the one beside does not; with neither, a
  // load error names the path beside the program.
  return (std::filesystem::exists(beside) || !std::filesystem::exists(installed) ? beside : installed).string();
}

}  // namespace ddhost
