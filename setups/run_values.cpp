#include "setups/run_values.h"

namespace setups {

Values MethodStartValues() {
  return {{"loopCurrent", Single(12.0F)},
          {"write_protect", Byte(0)},
          {"loop_alarm_code", Byte(0)},
          {"high_alarm_level", Single(21.75F)},
          {"low_alarm_level_n", Single(3.75F)},
          {"calibrator_mode", Byte(0)}};
}

Values Mapping(int primary, int suspend) {
  return {{"primary_variable_code", Byte(primary)},
          {"secondary_variable_code", Byte(3)},
          {"tertiary_variable_code", Byte(1)},
          {"quaternary_variable_code", Byte(250)},
          {"suspend_non_pv_alarm_mode", Byte(suspend)}};
}

Values ConfigureDeviceValues(int type1, int type2, int primary, int suspend) {
  return With(With({{"sensor_1_type", Byte(type1)}, {"sensor_2_type", Byte(type2)}}, Mapping(primary, suspend)),
              {{"sensor1_digital_units", Byte(32)},
               {"sensor1_damping_value", Single(1.0F)},
               {"lowerRange_value", Single(0.0F)},
               {"upperRange_value", Single(100.0F)},
               {"differential_digital_units", Byte(32)},
               {"differential_damping_value", Single(1.0F)},
               {"tag", platform::Variant::Str(platform::Bstr("TT-1"))},
               {"descriptor", platform::Variant::Str(platform::Bstr("TEMP XMTR"))},
               {"date", platform::Variant::I4((15 << 16) | (12 << 8) | 124)},
               {"device_variable_code_1", Byte(2)},
               {"device_variable_code_2", Byte(3)},
               {"device_variable_code_3", Byte(1)},
               {"device_variable_code_4", Byte(250)}});
}

Values SensorWizardValues(const WizardSensors& s) {
  return {{"sensor_1_type", Byte(s.type1)},
          {"sensor_1_connection", Byte(s.conn1)},
          {"sensor_2_type", Byte(s.type2)},
          {"sensor_2_connection", Byte(s.conn2)},
          {"sensor_1_calibration_mode", Byte(s.mode1)},
          {"sensor_2_calibration_mode", Byte(s.mode2)},
          {"sensor_1_upper_lower_trim_units", Byte(32)},
          {"sensor_2_upper_lower_trim_units", Byte(32)},
          {"primary_variable_code", Byte(s.primary)},
          {"suspend_non_pv_alarm_mode", Byte(s.suspend)},
          {"drift_alert_option_code", Byte(s.drift)},
          {"sensor1_digital_units", Byte(32)},
          {"sensor2_digital_units", Byte(32)},
          {"sensor_digital_units_local", Byte(32)},
          {"sensor1_damping_value", Single(1.0F)},
          {"sensor2_damping_value", Single(1.0F)},
          {"output_response_mode", Byte(1)},
          {"sensor_1_two_wire_offset", Single(0.0F)},
          {"sensor_2_two_wire_offset", Single(0.0F)},
          {"sensor_1_connection_proxy", Byte(2)},
          {"sensor_2_connection_proxy", Byte(2)},
          {"device_variable_code", Byte(1)},
          {"device_variable_code_1", Byte(2)},
          {"device_variable_code_2", Byte(3)},
          {"device_variable_code_3", Byte(1)},
          {"device_variable_code_4", Byte(250)},
          {"write_protect", Byte(0)}};
}

Values SensorCalibrationValues(int type1, int type2) {
  return {{"sensor_1_type", Byte(type1)},
          {"sensor_2_type", Byte(type2)},
          {"sensor_1_upper_lower_trim_units", Byte(32)},
          {"sensor_2_upper_lower_trim_units", Byte(33)},
          {"sensor_1_lower_trim_point_limit", Single(-200.0F)},
          {"sensor_1_upper_trim_point_limit", Single(850.0F)},
          {"sensor_2_lower_trim_point_limit", Single(-50.0F)},
          {"sensor_2_upper_trim_point_limit", Single(500.5F)},
          {"sensor1_digital_value", Single(21.456F)},
          {"sensor1_digital_units", Byte(32)},
          {"sensor2_digital_value", Single(25.0F)},
          {"sensor2_digital_units", Byte(33)},
          {"device_variable_code_2", Byte(250)},
          {"device_variable_code_3", Byte(250)},
          {"device_variable_code_4", Byte(250)}};
}

}  // namespace setups
