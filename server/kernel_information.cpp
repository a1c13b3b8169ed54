// Which device this server describes, and how the host shows it.
#include "server/kernel_information.h"

#include "dd_version.h"
#include "engines/barrier.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "resources/resources.h"
#include "server/module_state.h"

namespace server {

namespace {

using engines::Boundary;
using platform::Bstr;
using platform::HRESULT;

constexpr std::string_view kManufacturerName = "BRENMOOR";
constexpr std::string_view kDeviceName = "Kappel Rev 0801";
constexpr std::string_view kDeviceDescription = "Temperature()";
constexpr std::string_view kServerFileName = "VornOstraH7C3D0801.dll";
constexpr std::string_view kLocalVersion = " " DD_VERSION_TEXT;
constexpr std::string_view kHelpFileName = "";

// The device-description menus behind the host's standard entry points 1 to 12; null beyond.
Bstr StandardMenu(std::int32_t menuId) {
  switch (menuId) {
    case 1:
    case 2: return Bstr("upload_variables");
    case 3: return Bstr("root_menu");
    case 4:
    case 5: return Bstr("__Vorn__process_variables");
    case 6: return Bstr("__Vorn__status_display");
    case 7: case 8: case 9: case 10: case 11: case 12: return Bstr("");
    default: return Bstr::Null();
  }
}

HRESULT Text(std::string_view value, Bstr* out) {
  if (out == nullptr) return platform::E_POINTER;
  *out = Bstr(value);
  return platform::S_OK;
}

// Anchors the lookup of the server's own file.
const int kModuleAnchor = 0;

HRESULT FolderOfServer(Bstr& folder) { return platform::ModuleFolderOf(&kModuleAnchor, folder); }

HRESULT LoadIcon(int id, platform::IPicture** out) {
  if (out == nullptr) return platform::E_POINTER;
  *out = nullptr;
  return platform::CreateIconPicture(resources::IconGroup(id), out);
}

class KernelInformation final : public platform::Implements<host::_KernelInformation, host::IKernelInformation> {
 public:
  HRESULT ManufacturerIcon(platform::IPicture** Picture) override {
    return Boundary([&] { return LoadIcon(resources::kManufacturerIconId, Picture); });
  }
  HRESULT ManufacturerName(Bstr* Name) override {
    return Boundary([&] { return Text(kManufacturerName, Name); });
  }
  HRESULT DeviceIcon(platform::IPicture** Picture) override {
    return Boundary([&] { return LoadIcon(resources::kDeviceIconId, Picture); });
  }
  HRESULT DeviceName(Bstr* Name) override { return Boundary([&] { return Text(kDeviceName, Name); }); }
  HRESULT DeviceDescription(Bstr* Description) override {
    return Boundary([&] { return Text(kDeviceDescription, Description); });
  }

  HRESULT ExternalHelpFile(Bstr* Path) override {
    return Boundary([&]() -> HRESULT {
      if (Path == nullptr) return platform::E_POINTER;
      if (kHelpFileName.empty()) return Text("", Path);
      Bstr folder;
      if (HRESULT hr = FolderOfServer(folder); platform::Failed(hr)) {
        *Path = Bstr::Null();
        return hr;
      }
      *Path = Bstr(folder.Str() + "/" + std::string(kHelpFileName));
      return platform::S_OK;
    });
  }

  HRESULT StdMenuEntry(std::int32_t MenuId, Bstr* Menu) override {
    return Boundary([&]() -> HRESULT {
      if (Menu == nullptr) return platform::E_POINTER;
      *Menu = StandardMenu(MenuId);
      return platform::S_OK;
    });
  }

  HRESULT ExtMenuEntry(std::int32_t, Bstr* Menu) override {
    return Boundary([&]() -> HRESULT {
      if (Menu == nullptr) return platform::E_POINTER;
      *Menu = Bstr::Null();
      return platform::S_OK;
    });
  }

  HRESULT GetExtMenuDescription(std::int32_t, Bstr&, Bstr&, Bstr&) override { return platform::S_OK; }

  HRESULT ServerPath(Bstr* Path) override {
    return Boundary([&]() -> HRESULT {
      if (Path == nullptr) return platform::E_POINTER;
      Bstr folder;
      if (HRESULT hr = FolderOfServer(folder); platform::Failed(hr)) {
        *Path = Bstr::Null();
        return hr;
      }
      *Path = folder;
      return platform::S_OK;
    });
  }

  HRESULT ServerName(Bstr* Name) override { return Boundary([&] { return Text(kServerFileName, Name); }); }
  HRESULT GetLocalVersion(Bstr* Version) override {
    return Boundary([&] { return Text(kLocalVersion, Version); });
  }

 private:
  ModuleRef module_;
};

}  // namespace

HRESULT CreateKernelInformation(const platform::Guid& riid, void** object) {
  return platform::MakeAndQuery<KernelInformation>(riid, object);
}

}  // namespace server
