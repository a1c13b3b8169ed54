#include "items/menus/menus.h"

namespace items::menus {

namespace {

constexpr Menu kRootMenu = Unlabelled({});
constexpr Menu kHotKey = Unlabelled({});
constexpr Menu kUploadVariables = Unlabelled({});
constexpr Menu kOverviewK7qBothSensorsConfigured = Unlabelled({});
constexpr Menu kConfigureK7q = Unlabelled({});
constexpr Menu kDiagnosticsK7q = Unlabelled({});
constexpr Menu kDeviceInformationK7q = Unlabelled({});
constexpr Menu kIdentificationK7q = Unlabelled({});
constexpr Menu kRevisionK7q = Unlabelled({});
constexpr Menu kAlarmTypeAndSecurityK7q = Unlabelled({});

}  // namespace

using Kernel = host::IKernel;
using Model = host::IComponentModel;
using Attrs = plat::ComPtr<host::IMenuAttrs>;

Attrs MenuAttrs_root_menu(Kernel* k, Model* m, Attrs& obj) { return Build(kRootMenu, k, m, obj); }
Attrs MenuAttrs_hot_key(Kernel* k, Model* m, Attrs& obj) { return Build(kHotKey, k, m, obj); }
Attrs MenuAttrs_upload_variables(Kernel* k, Model* m, Attrs& obj) { return Build(kUploadVariables, k, m, obj); }
Attrs MenuAttrs_overview_k7q_both_sensors_configured(Kernel* k, Model* m, Attrs& obj) { return Build(kOverviewK7qBothSensorsConfigured, k, m, obj); }
Attrs MenuAttrs_configure_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kConfigureK7q, k, m, obj); }
Attrs MenuAttrs_diagnostics_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDiagnosticsK7q, k, m, obj); }
Attrs MenuAttrs_device_information_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDeviceInformationK7q, k, m, obj); }
Attrs MenuAttrs_identification_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kIdentificationK7q, k, m, obj); }
Attrs MenuAttrs_revision_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kRevisionK7q, k, m, obj); }
Attrs MenuAttrs_alarm_type_and_security_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kAlarmTypeAndSecurityK7q, k, m, obj); }

}  // namespace items::menus
