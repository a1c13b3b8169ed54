#include "platform/module.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace platform {

HRESULT ModuleFileOf(const void* address, std::string& path) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr ||
      info.dli_fname[0] == '\0') {
    return E_FAIL;
  }
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved) == nullptr) {
    // The main program can be reported by the bare name it was started under.
    const bool bareName = std::string_view(info.dli_fname).find('/') == std::string_view::npos;
    if (!bareName || realpath("/proc/self/exe", resolved) == nullptr) return E_FAIL;
  }
  path = resolved;
  return S_OK;
}

HRESULT ModuleFolderOf(const void* address, Bstr& folder) {
  std::string file;
  if (HRESULT hr = ModuleFileOf(address, file); Failed(hr)) return hr;
  std::string dir = std::filesystem::path(file).parent_path().string();
  if (dir.empty()) return E_FAIL;
  folder = Bstr(dir);
  return S_OK;
}

}  // namespace platform
