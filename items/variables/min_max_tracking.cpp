// Min/max tracking: the selector of a parameter set, and per set the tracked device variable, the
// unit of the recorded values and the recorded maximum and minimum; the tracking mode.
#include "items/catalogue/variables.h"

namespace items::vars {

// Its valid values are the element indexes of the array, read from the host at every request.
DD_VARIABLE(min_max_tracking_code_1,
    Help("This parameter indicates which parameter set the Minimum/Maximum Diagnostic is currently monitoring."),
    Label(""),
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("tracking_variables"),
    Classes<VarClass::LOCAL>);

// The four sets differ only in the digit their texts name. The units take their texts from the
// unit code table at request time; they set no label or help, and their type comes first.
#define DD_TRACKING_SET(k)                                                                                      \
  DD_VARIABLE(tracked_device_variable_##k,                                                                      \
      Help("|en|Tracked Device Variable " #k " - The device variable being tracked for minimum and maximum "    \
           "values."),                                                                                          \
      Label("|en|Parameter " #k),                                                                               \
      Classes<VarClass::DEVICE>,                                                                                \
      TypeCode(VarTypeCode::ENUMERATED),                                                                        \
      Size(1),                                                                                                  \
      LargestEnum(250),                                                                                         \
      Entry(0, "Differential Temperature"),                                                                     \
      Entry(1, "Terminal Temperature"),                                                                         \
      Entry(2, "Sensor 1"),                                                                                     \
      Entry(3, "Sensor 2"),                                                                                     \
      Entry(4, "Average Temperature"),                                                                          \
      Entry(5, "First Good Temperature"),                                                                       \
      Entry(250, "Not Used"));                                                                                  \
                                                                                                                \
  DD_VARIABLE(min_max_units_##k,                                                                                \
      TypeCode(VarTypeCode::ENUMERATED),                                                                        \
      Size(1),                                                                                                  \
      LargestEnum(251),                                                                                         \
      Entry(32, CopyFrom("units_code")),                                                                        \
      Entry(33, CopyFrom("units_code")),                                                                        \
      Entry(34, CopyFrom("units_code")),                                                                        \
      Entry(35, CopyFrom("units_code")),                                                                        \
      Entry(36, CopyFrom("units_code")),                                                                        \
      Entry(37, CopyFrom("units_code")),                                                                        \
      Entry(250, CopyFrom("units_code")),                                                                       \
      Entry(251, CopyFrom("units_code")),                                                                       \
      Classes<VarClass::DEVICE>,                                                                                \
      Handling<HandlingFlag::READ>);                                                                            \
                                                                                                                \
  DD_VARIABLE(max_value_##k,                                                                                    \
      Help("|en|Maximum Value " #k " - The maximum value of the variable while tracking has been active."),     \
      Label("|en|Maximum Value"),                                                                               \
      Classes<VarClass::DEVICE, VarClass::DYNAMIC>,                                                             \
      Handling<HandlingFlag::READ>,                                                                             \
      TypeCode(VarTypeCode::FLOAT),                                                                             \
      NumericDefaults,                                                                                          \
      DisplayFormat(".2f"));                                                                                    \
                                                                                                                \
  DD_VARIABLE(min_value_##k,                                                                                    \
      Help("|en|Minimum Value " #k " - The minimum value of the variable while tracking has been active."),     \
      Label("|en|Minimum Value"),                                                                               \
      Classes<VarClass::DEVICE, VarClass::DYNAMIC>,                                                             \
      Handling<HandlingFlag::READ>,                                                                             \
      TypeCode(VarTypeCode::FLOAT),                                                                             \
      NumericDefaults,                                                                                          \
      DisplayFormat(".2f"))

DD_TRACKING_SET(1);
DD_TRACKING_SET(2);
DD_TRACKING_SET(3);
DD_TRACKING_SET(4);
#undef DD_TRACKING_SET

// Class entry 2 has no name; no handling of its own.
DD_VARIABLE(min_max_tracking_mode,
    Help("|en|Min/Max Tracking Mode"),
    Label("Min/Max Mode"),
    Classes<2>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, "|en|Disabled"),
    Entry(1, "|en|Enabled"));

}  // namespace items::vars
