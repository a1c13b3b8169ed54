#include "items/menus/menus.h"

namespace items::menus {

namespace {

constexpr Menu kCalculatedOutputK7q = Unlabelled({});
constexpr Menu kDifferentialK7q = Unlabelled({});
constexpr Menu kFirstGoodK7q = Unlabelled({});
constexpr Menu kAverageK7q = Unlabelled({});
constexpr Menu kDiagnosticsManualK7q = Unlabelled({});
constexpr Menu kHotBackupK7q = Unlabelled({});
constexpr Menu kSensorDriftK7q = Unlabelled({});
constexpr Menu kSensorProcessDiagnosticsK7q = Unlabelled({});
constexpr Menu kAnalogOutputK7q = Unlabelled({});
constexpr Menu kPrimaryVariableConfigK7q = Unlabelled({});
constexpr Menu kAlarmK7q = Unlabelled({});
constexpr Menu kDisplayK7q = Unlabelled({});
constexpr Menu kDeviceK7q = Unlabelled({});
constexpr Menu kDeviceInformationManualK7q = Unlabelled({});
constexpr Menu kNoiseRejectionK7q = Unlabelled({});
constexpr Menu kHARTK7q = Unlabelled({});
constexpr Menu kGrpBurstModeConfigurationK7q = Unlabelled({});
constexpr Menu kGrpVariableMappingK7q = Unlabelled({});

}  // namespace

using Kernel = host::IKernel;
using Model = host::IComponentModel;
using Attrs = plat::ComPtr<host::IMenuAttrs>;

Attrs MenuAttrs_calculated_output_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kCalculatedOutputK7q, k, m, obj); }
Attrs MenuAttrs_differential_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDifferentialK7q, k, m, obj); }
Attrs MenuAttrs_first_good_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kFirstGoodK7q, k, m, obj); }
Attrs MenuAttrs_average_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kAverageK7q, k, m, obj); }
Attrs MenuAttrs_diagnostics_manual_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDiagnosticsManualK7q, k, m, obj); }
Attrs MenuAttrs_hot_backup_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kHotBackupK7q, k, m, obj); }
Attrs MenuAttrs_sensor_drift_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSensorDriftK7q, k, m, obj); }
Attrs MenuAttrs_sensor_process_diagnostics_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSensorProcessDiagnosticsK7q, k, m, obj); }
Attrs MenuAttrs_analog_output_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kAnalogOutputK7q, k, m, obj); }
Attrs MenuAttrs_primary_variable_config_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kPrimaryVariableConfigK7q, k, m, obj); }
Attrs MenuAttrs_alarm_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kAlarmK7q, k, m, obj); }
Attrs MenuAttrs_display_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDisplayK7q, k, m, obj); }
Attrs MenuAttrs_device_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDeviceK7q, k, m, obj); }
Attrs MenuAttrs_device_information_manual_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDeviceInformationManualK7q, k, m, obj); }
Attrs MenuAttrs_noise_rejection_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kNoiseRejectionK7q, k, m, obj); }
Attrs MenuAttrs_HART_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kHARTK7q, k, m, obj); }
Attrs MenuAttrs_grp_burst_mode_configuration_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrpBurstModeConfigurationK7q, k, m, obj); }
Attrs MenuAttrs_grp_variable_mapping_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrpVariableMappingK7q, k, m, obj); }

}  // namespace items::menus
