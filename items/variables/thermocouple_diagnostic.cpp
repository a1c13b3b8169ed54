// The thermocouple degradation diagnostic of each sensor input: its status byte, the resistance,
// the trigger level and how it is chosen, the baseline and the diagnostic's mode. All constant.
#include "items/catalogue/variables.h"

namespace items::vars {

// The two sensors differ only where a text names the sensor. The resistances are read-only
// although the help of the trigger level calls it user adjustable; the two codes make no
// handling call, so the host's handling stands.
#define DD_TC_DIAGNOSTIC(s)                                                                                     \
  DD_VARIABLE(tc_resistance_status_##s,                                                                         \
      Help("|en|"),                                                                                             \
      Label("|en|Thermocouple Diagnostic Mode"),                                                                \
      Classes<VarClass::DEVICE>,                                                                                \
      Handling<HandlingFlag::READ>,                                                                             \
      TypeCode(VarTypeCode::BIT_ENUMERATED),                                                                    \
      Size(1),                                                                                                  \
      LargestBit(128),                                                                                          \
      PlainBit(1, "Diagnostic Detecting"),                                                                      \
      PlainBit(2, "Active Calibrator Enabled"),                                                                 \
      PlainBit(4, "Resistance Threshold Exceeded"),                                                             \
      PlainBit(8, "Learning"),                                                                                  \
      PlainBit(16, "RTD or Ohm Sensor Type Configured"),                                                        \
      PlainBit(32, "Reserved"),                                                                                 \
      PlainBit(64, "Reserved"),                                                                                 \
      PlainBit(128, "|en|Enabled"));                                                                            \
                                                                                                                \
  DD_VARIABLE(tc_resistance_value_##s,                                                                          \
      Help("|en|The current resistance value of Sensor " #s ". This value is monitored to determine if the "    \
           "sensor has reached the trigger level."),                                                            \
      Label("|en|Resistance"),                                                                                  \
      Classes<VarClass::DEVICE, VarClass::DYNAMIC>,                                                             \
      Handling<HandlingFlag::READ>,                                                                             \
      TypeCode(VarTypeCode::FLOAT),                                                                             \
      NumericDefaults,                                                                                          \
      DisplayFormat("4.3f"),                                                                                    \
      ConstantUnit("|en|Ohms"));                                                                                \
                                                                                                                \
  DD_VARIABLE(tc_resistance_threshold_##s,                                                                      \
      Help("The Sensor " #s " resistance value at which the TC Diagnostic will issue an alert. User "           \
           "adjustable."),                                                                                      \
      Label("|en|Trigger Level"),                                                                               \
      Classes<VarClass::DEVICE>,                                                                                \
      Handling<HandlingFlag::READ>,                                                                             \
      TypeCode(VarTypeCode::FLOAT),                                                                             \
      NumericDefaults,                                                                                          \
      DisplayFormat("4.3f"),                                                                                    \
      ConstantUnit("|en|Ohms"));                                                                                \
                                                                                                                \
  DD_VARIABLE(tc_resistance_threshold_code_##s,                                                                 \
      Help("|en|"),                                                                                             \
      Label("|en|Trigger Level"),                                                                               \
      Classes<2>,                                                                                               \
      TypeCode(VarTypeCode::ENUMERATED),                                                                        \
      Size(1),                                                                                                  \
      LargestEnum(4),                                                                                           \
      Entry(1, "Fixed - 5K Ohms"),                                                                              \
      Entry(2, "Baseline x 2"),                                                                                 \
      Entry(3, "Baseline x 3"),                                                                                 \
      Entry(4, "Baseline x 4"));                                                                                \
                                                                                                                \
  DD_VARIABLE(tc_resistance_baseline_##s,                                                                       \
      Help("|en|The baseline resistance value that the diagnostic will use to calculate how far Sensor " #s     \
           " has drifted. The starting resistance value."),                                                     \
      Label("|en|Baseline Resistance"),                                                                         \
      Classes<VarClass::DEVICE>,                                                                                \
      Handling<HandlingFlag::READ>,                                                                             \
      TypeCode(VarTypeCode::FLOAT),                                                                             \
      NumericDefaults,                                                                                          \
      DisplayFormat("4.3f"),                                                                                    \
      ConstantUnit("|en|Ohms"));                                                                                \
                                                                                                                \
  DD_VARIABLE(tc_resistance_mode_code_##s,                                                                      \
      Help("This parameter indicates if the Thermocouple Diagnostic is currently Enabled or Disabled for "      \
           "Sensor " #s "."),                                                                                   \
      Label("TC Diag Mode Sensor " #s),                                                                         \
      Classes<2>,                                                                                               \
      TypeCode(VarTypeCode::ENUMERATED),                                                                        \
      Size(1),                                                                                                  \
      LargestEnum(1),                                                                                           \
      Entry(0, "|en|Disabled"),                                                                                 \
      Entry(1, "|en|Enabled"))

// Expands to six variable definitions whose names end in _1, such as tc_resistance_status_1, and
// whose help texts and mode label say Sensor 1. The argument is both pasted into names and turned
// into text, so it is used exactly as written: a named constant passed here would put its own
// name, not its value, into both. The last definition in the macro has no semicolon, so the one on
// this line ends it. In the trigger codes, 2 to 4 equal the factor in their text: code 3 reads
// Baseline x 3, which for a baseline of 100 ohms means 300.
DD_TC_DIAGNOSTIC(1);
// The second sensor takes the same six definitions with the suffix _2, so the two sets of names do
// not collide, and an edit to the macro changes both sensors together. The expansion has to stand
// before the #undef and inside the namespace. Bits of the status byte combine, since each has its
// own power of two: 132 is 128 + 4, shown as Enabled with Resistance Threshold Exceeded, and 129
// is 128 + 1, Enabled with Diagnostic Detecting. The mode code is a plain enumeration instead,
// where 0 and 1 exclude each other.
DD_TC_DIAGNOSTIC(2);
#undef DD_TC_DIAGNOSTIC

}  // namespace items::vars
