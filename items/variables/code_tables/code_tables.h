// The HART common code tables: 25 enumerations of class LOCAL whose entries are the codes of one
// table each. Other variables copy entry texts from them at request time.
#pragma once

#include "items/variables/engine.h"

namespace items::vars {

VarBuilder VarAttrs_units_code;
VarBuilder VarAttrs_transfer_function_code;
VarBuilder VarAttrs_material_code;
VarBuilder VarAttrs_alarm_selection_code;
VarBuilder VarAttrs_write_protect_code;
VarBuilder VarAttrs_company_identification_code;
VarBuilder VarAttrs_burst_mode_control_code;
VarBuilder VarAttrs_physical_signaling_codes;
VarBuilder VarAttrs_flag_assignment;
VarBuilder VarAttrs_operating_mode_code;
VarBuilder VarAttrs_analog_output_numbers_code;
VarBuilder VarAttrs_loop_current_mode_codes;
VarBuilder VarAttrs_extended_device_status_codes;
VarBuilder VarAttrs_write_device_variable_codes;
VarBuilder VarAttrs_device_variable_family_codes;
VarBuilder VarAttrs_device_variable_classification_codes;
VarBuilder VarAttrs_trim_point_codes;
VarBuilder VarAttrs_capture_mode_codes;
VarBuilder VarAttrs_physical_layer_type_codes;
VarBuilder VarAttrs_lock_device_status_codes;
VarBuilder VarAttrs_analog_channel_flags;
VarBuilder VarAttrs_process_data_status;
VarBuilder VarAttrs_limit_status;
VarBuilder VarAttrs_device_family_status;
VarBuilder VarAttrs_standardized_status_0_codes;

}  // namespace items::vars
