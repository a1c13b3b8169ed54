#include "items/menus/menus.h"

namespace items::menus {

namespace {

constexpr Menu kVariableK7q = Unlabelled({});
constexpr Menu kPrimaryVariableK7q = Unlabelled({});
constexpr Menu kSecondaryVariableK7q = Unlabelled({});
constexpr Menu kThirdVariableK7q = Unlabelled({});
constexpr Menu kFourthVariableK7q = Unlabelled({});
constexpr Menu kAnalogOutputGrpK7q = Unlabelled({});
constexpr Menu kMaintenanceK7q = Unlabelled({});
constexpr Menu kDevice1K7q = Unlabelled({});
constexpr Menu kAnalogCalibrationK7q = Unlabelled({});
constexpr Menu kTabMinMaxTrackingK7q = Unlabelled({});
constexpr Menu kGrpMinMaxParameter1K7q = Unlabelled({});
constexpr Menu kGrpMinMaxParameter2K7q = Unlabelled({});
constexpr Menu kGrpMinMaxParameter3K7q = Unlabelled({});
constexpr Menu kGrpMinMaxParameter4K7q = Unlabelled({});
constexpr Menu kTabThermocoupleDiagSensor1K7q = Unlabelled({});
constexpr Menu kTabThermocoupleDiagSensor2K7q = Unlabelled({});
constexpr Menu kTcDiagConfig1 = Unlabelled({});
constexpr Menu kTcDiagConfig2 = Unlabelled({});
constexpr Menu kSensorCalibrationK7q = Unlabelled({});
constexpr Menu kSimulateWinK7q = Unlabelled({});
constexpr Menu kWindowSensorInformationS1K7q = Unlabelled({});
constexpr Menu kWindowSensorInformationS2K7q = Unlabelled({});
constexpr Menu kWindowSensorInformationS1S2K7q = Unlabelled({});
constexpr Menu kWindowTerminalInformationK7q = Unlabelled({});

}  // namespace

using Kernel = host::IKernel;
using Model = host::IComponentModel;
using Attrs = plat::ComPtr<host::IMenuAttrs>;

Attrs MenuAttrs_variable_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kVariableK7q, k, m, obj); }
Attrs MenuAttrs_primary_variable_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kPrimaryVariableK7q, k, m, obj); }
Attrs MenuAttrs_secondary_variable_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSecondaryVariableK7q, k, m, obj); }
Attrs MenuAttrs_third_variable_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kThirdVariableK7q, k, m, obj); }
Attrs MenuAttrs_fourth_variable_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kFourthVariableK7q, k, m, obj); }
Attrs MenuAttrs_analog_output_grp_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kAnalogOutputGrpK7q, k, m, obj); }
Attrs MenuAttrs_maintenance_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kMaintenanceK7q, k, m, obj); }
Attrs MenuAttrs_device1_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDevice1K7q, k, m, obj); }
Attrs MenuAttrs_analog_calibration_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kAnalogCalibrationK7q, k, m, obj); }
Attrs MenuAttrs_tab_min_max_tracking_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kTabMinMaxTrackingK7q, k, m, obj); }
Attrs MenuAttrs_grp_min_max_parameter1_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrpMinMaxParameter1K7q, k, m, obj); }
Attrs MenuAttrs_grp_min_max_parameter2_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrpMinMaxParameter2K7q, k, m, obj); }
Attrs MenuAttrs_grp_min_max_parameter3_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrpMinMaxParameter3K7q, k, m, obj); }
Attrs MenuAttrs_grp_min_max_parameter4_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrpMinMaxParameter4K7q, k, m, obj); }
Attrs MenuAttrs_tab_thermocouple_diag_sensor1_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kTabThermocoupleDiagSensor1K7q, k, m, obj); }
Attrs MenuAttrs_tab_thermocouple_diag_sensor2_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kTabThermocoupleDiagSensor2K7q, k, m, obj); }
Attrs MenuAttrs_tc_diag_config_1(Kernel* k, Model* m, Attrs& obj) { return Build(kTcDiagConfig1, k, m, obj); }
Attrs MenuAttrs_tc_diag_config_2(Kernel* k, Model* m, Attrs& obj) { return Build(kTcDiagConfig2, k, m, obj); }
Attrs MenuAttrs_sensor_calibration_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSensorCalibrationK7q, k, m, obj); }
Attrs MenuAttrs_simulate_win_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSimulateWinK7q, k, m, obj); }
Attrs MenuAttrs_window_sensor_information_s1_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kWindowSensorInformationS1K7q, k, m, obj); }
Attrs MenuAttrs_window_sensor_information_s2_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kWindowSensorInformationS2K7q, k, m, obj); }
Attrs MenuAttrs_window_sensor_information_s1_s2_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kWindowSensorInformationS1S2K7q, k, m, obj); }
Attrs MenuAttrs_window_terminal_information_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kWindowTerminalInformationK7q, k, m, obj); }

}  // namespace items::menus
