// Loads a server file and makes its classes through its own class factory.
#pragma once

#include <string>

#include "platform/comptr.h"
#include "host/server.h"

namespace ddhost {

class ServerLibrary {
 public:
  // Throws std::runtime_error with a message a person can act on.
  explicit ServerLibrary(const std::string& path);
  ~ServerLibrary();
  ServerLibrary(const ServerLibrary&) = delete;
  ServerLibrary& operator=(const ServerLibrary&) = delete;

  template <class I>
  plat::ComPtr<I> Create(const plat::Guid& clsid) const {
    plat::ComPtr<I> object;
    Check(CreateRaw(clsid, I::iid, reinterpret_cast<void**>(object.Put())), clsid);
    return object;
  }

  plat::HRESULT CanUnloadNow() const { return canUnloadNow_(); }
  const std::string& Path() const { return path_; }

  // The server file next to this program.
  static std::string DefaultPath();

 private:
  plat::HRESULT CreateRaw(const plat::Guid& clsid, const plat::Guid& riid, void** object) const;
  static void Check(plat::HRESULT hr, const plat::Guid& clsid);

  std::string path_;
  void* handle_ = nullptr;
  host::DllGetClassObjectFn getClassObject_ = nullptr;
  host::DllCanUnloadNowFn canUnloadNow_ = nullptr;
};

}  // namespace ddhost
