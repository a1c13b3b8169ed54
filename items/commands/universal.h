// The HART universal commands 0, 1, 2, 3, 6 and 11 to 19.
#pragma once

#include "items/commands/engine.h"

namespace items::cmds {

CmdBuilder CmdAttrs_read_unique_identifier;
CmdBuilder CmdAttrs_read_unique_identifier_with_tag;
CmdBuilder CmdAttrs_read_pv;
CmdBuilder CmdAttrs_read_pv_current_and_percent_range;
CmdBuilder CmdAttrs_read_dynamic_variables_and_pv_current;
CmdBuilder CmdAttrs_write_polling_address;
CmdBuilder CmdAttrs_read_pv_sensor_info;
CmdBuilder CmdAttrs_read_pv_output_info;
CmdBuilder CmdAttrs_read_message;
CmdBuilder CmdAttrs_write_message;
CmdBuilder CmdAttrs_read_tag_descriptor_date;
CmdBuilder CmdAttrs_write_tag_descriptor_date;
CmdBuilder CmdAttrs_read_final_assembly_number;
CmdBuilder CmdAttrs_write_final_assembly_number;

}  // namespace items::cmds
