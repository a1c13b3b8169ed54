// Loads a server file and makes its classes through its own class factory.
#pragma once

#include <filesystem>
#include <string>

#include "platform/comptr.h"
#include "host/server.h"

namespace ddhost {

// The folder this program stands in, where what it ships stands beside it.
std::filesystem::path ProgramFolder();

class ServerLibrary {
 public:
  // Throws std::runtime_error with a message a person can act on.
  explicit ServerLibrary(const std::string& path);
  ~ServerLibrary();
  ServerLibrary(const ServerLibrary&) = delete;
  ServerLibrary& operator=(const ServerLibrary&) = delete;

  template <class I>
  platform::ComPtr<I> Create(const platform::Guid& clsid) const {
    platform::ComPtr<I> object;
    Check(CreateRaw(clsid, I::iid, reinterpret_cast<void**>(object.Put())), clsid);
    return object;
  }

  const std::string& Path() const { return path_; }

  // The server file next to this program.
  static std::string DefaultPath();

 private:
  platform::HRESULT CreateRaw(const platform::Guid& clsid, const platform::Guid& riid, void** object) const;
  static void Check(platform::HRESULT hr, const platform::Guid& clsid);

  std::string path_;
  void* handle_ = nullptr;
  host::DllGetClassObjectFn getClassObject_ = nullptr;
  host::DllCanUnloadNowFn canUnloadNow_ = nullptr;
};

}  // namespace ddhost
