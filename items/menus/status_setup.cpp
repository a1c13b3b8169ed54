#include "items/menus/menus.h"

namespace items::menus {

namespace {

constexpr Menu kDeviceAlertsMenu = Unlabelled({});
constexpr Menu kDeviceAlertsMenuH = Unlabelled({});
constexpr Menu kDeviceStatusK7q = Unlabelled({});
constexpr Menu kGuidedSetupK7q = Unlabelled({});
constexpr Menu kGrDiagnosticSuiteK7q = Unlabelled({});
constexpr Menu kManualSetupK7q = Unlabelled({});
constexpr Menu kSecurityK7q = Unlabelled({});
constexpr Menu kGrpLoiK7q = Unlabelled({});
constexpr Menu kSensor1K7qTwoWireOnK7q = Unlabelled({});
constexpr Menu kSensor1LimitGroup = Unlabelled({});
constexpr Menu kCVD1K7q = Unlabelled({});
constexpr Menu kSensor2K7qTwoWireOnK7q = Unlabelled({});
constexpr Menu kSensor2LimitGroup = Unlabelled({});
constexpr Menu kCVD2K7q = Unlabelled({});

}  // namespace

using Kernel = host::IKernel;
using Model = host::IComponentModel;
using Attrs = plat::ComPtr<host::IMenuAttrs>;

Attrs MenuAttrs_device_alerts_menu(Kernel* k, Model* m, Attrs& obj) { return Build(kDeviceAlertsMenu, k, m, obj); }
Attrs MenuAttrs_device_alerts_menu_h(Kernel* k, Model* m, Attrs& obj) { return Build(kDeviceAlertsMenuH, k, m, obj); }
Attrs MenuAttrs_device_status_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDeviceStatusK7q, k, m, obj); }
Attrs MenuAttrs_guided_setup_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGuidedSetupK7q, k, m, obj); }
Attrs MenuAttrs_gr_diagnostic_suite_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrDiagnosticSuiteK7q, k, m, obj); }
Attrs MenuAttrs_manual_setup_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kManualSetupK7q, k, m, obj); }
Attrs MenuAttrs_security_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSecurityK7q, k, m, obj); }
Attrs MenuAttrs_grp_loi_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrpLoiK7q, k, m, obj); }
Attrs MenuAttrs_sensor_1_k7q_two_wire_on_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSensor1K7qTwoWireOnK7q, k, m, obj); }
Attrs MenuAttrs_sensor1_limit_group(Kernel* k, Model* m, Attrs& obj) { return Build(kSensor1LimitGroup, k, m, obj); }
Attrs MenuAttrs_CVD_1_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kCVD1K7q, k, m, obj); }
Attrs MenuAttrs_sensor_2_k7q_two_wire_on_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSensor2K7qTwoWireOnK7q, k, m, obj); }
Attrs MenuAttrs_sensor2_limit_group(Kernel* k, Model* m, Attrs& obj) { return Build(kSensor2LimitGroup, k, m, obj); }
Attrs MenuAttrs_CVD_2_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kCVD2K7q, k, m, obj); }

}  // namespace items::menus
