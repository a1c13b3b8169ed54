// Attribute builders of the HART universal variables: identity and revisions, the status bytes,
// the device texts and date, the device-variable codes and polling address, the loop current and
// its range. Each fills the host's attribute object and returns it.
#pragma once

#include "items/variables/engine.h"

namespace items::vars {

// Identity, protection, signalling and mode
VarBuilder VarAttrs_manufacturer_id;
VarBuilder VarAttrs_private_label_distributor;
VarBuilder VarAttrs_device_type;
VarBuilder VarAttrs_write_protect;
VarBuilder VarAttrs_physical_signaling_code;
VarBuilder VarAttrs_operatingMode;

// Preamble counts, revisions and the electronics serial number
VarBuilder VarAttrs_request_preambles;
VarBuilder VarAttrs_universal_revision;
VarBuilder VarAttrs_transmitter_revision;
VarBuilder VarAttrs_software_revision;
VarBuilder VarAttrs_hardware_revision;
VarBuilder VarAttrs_device_id;
VarBuilder VarAttrs_response_preambles;

// Extended and standardized status, device flags, loop current mode and burst mode
VarBuilder VarAttrs_extended_fld_device_status;
VarBuilder VarAttrs_loop_current_mode;
VarBuilder VarAttrs_device_flags;
VarBuilder VarAttrs_burst_mode_select;
VarBuilder VarAttrs_standardized_status_0;

// Response code, communication status and device status
VarBuilder VarAttrs_response_code;
VarBuilder VarAttrs_comm_status;
VarBuilder VarAttrs_device_status;

// Tag, message, descriptor, date and final assembly number
VarBuilder VarAttrs_tag;
VarBuilder VarAttrs_message;
VarBuilder VarAttrs_descriptor;
VarBuilder VarAttrs_date;
VarBuilder VarAttrs_final_assembly_number;

// Device-variable codes and the polling address
VarBuilder VarAttrs_device_variable_code_1;
VarBuilder VarAttrs_device_variable_code_2;
VarBuilder VarAttrs_device_variable_code_3;
VarBuilder VarAttrs_device_variable_code_4;
VarBuilder VarAttrs_polling_address;

// Loop current, alarm direction, percent of range, transfer function and range values
VarBuilder VarAttrs_loopCurrent;
VarBuilder VarAttrs_loop_alarm_code;
VarBuilder VarAttrs_percentRange;
VarBuilder VarAttrs_transfer_function;
VarBuilder VarAttrs_upperRange_value;
VarBuilder VarAttrs_lowerRange_value;

}  // namespace items::vars
