// The configuration variables of the two sensor inputs: sensor type and connection, calibration
// mode and trim units, trim points, two-wire offset, thermocouple degradation and the special
// sensor coefficients. Sensor 2's variables are twins of sensor 1's, written once over the sensor
// number s; where they differ, both are written out and it is said at the item.
#include "items/variables/sensor_inputs.h"

namespace items::vars {

using enum HandlingFlag;
// Both shorthands have internal linkage because constexpr at namespace scope implies const, so
// another source file in this namespace can define the same names without a clash at link time.
// READ and WRITE need no such lines, since the using enum above brings them in.
constexpr auto ENUMERATED = VarTypeCode::ENUMERATED;
constexpr auto FLOAT = VarTypeCode::FLOAT;

// --- Sensor types -----------------------------------------------------------------------------

#define DD_SENSOR_TYPE(s)                                                                                   \
  DD_JOINED_VARIABLE(sensor_##s##_type,                                                                     \
      {Help(kSensorTypeHelp), Label("Sensor " #s " Type"), TypeCode(ENUMERATED), Size(1), LargestEnum(250)}, \
      kSensorTypes,                                                                                         \
      {kInputNotUsed, Classes<VarClass::DEVICE, 11>, Handling<READ, WRITE>,                                 \
       EditAction("METHOD_change_min_max_type")})

// Expands to sensor_1_type with the label "Sensor 1 Type". The name must stay equal to the string
// in kSensor1Type, because the unit, offset and thermocouple conditions find the type by that
// string. Not Used (250) is joined on here and not kept in kSensorTypes, since the both-sensors
// type splices in the same list with 143 as its largest value.
DD_SENSOR_TYPE(1);
// This type steers more than its own sensor: sensor 1's connection list tests it for 250 through
// kSensor2NotUsed.
DD_SENSOR_TYPE(2);
#undef DD_SENSOR_TYPE

// --- Connections --------------------------------------------------------------------------------

// Sensor 1 offers four wires only while sensor 2 is not used; the largest value stays 250.
constexpr Op kSensor1ConnectionsWithFour[] = {kTwoWire, kThreeWire, kFourWire, kInputNotUsed};
// The list for the case where sensor 2 is in use. With sensor_2_type at 132 the test for 250 fails
// and the choice is 2, 3 or 250; with sensor_2_type at 250 it is 2, 3, 4 or 250.
constexpr Op kSensor1Connections[] = {kTwoWire, kThreeWire, kInputNotUsed};

// The condition looks at the type of sensor 2, not at sensor 1's own type. Both lists end in Not
// Used, which is why one LargestEnum of 250 fits either branch.
DD_VARIABLE(sensor_1_connection,
    Help(kConnectionHelp),
    Label("Sensor 1 Connection"),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(250),
    If(kSensor2NotUsed, kSensor1ConnectionsWithFour, kSensor1Connections),
    Classes<0, 11>,
    Handling<READ, WRITE>,
    EditAction("METHOD_change_min_max_connection"));

// A fixed list with no condition: four wires are not offered here, whatever sensor 1 is set to.
DD_VARIABLE(sensor_2_connection,
    Help(kConnectionHelp),
    Label("Sensor 2 Connection"),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(250),
    kTwoWire,
    kThreeWire,
    kInputNotUsed,
    Classes<0, 11>,
    Handling<READ, WRITE>,
    EditAction("METHOD_change_min_max_connection"));

// --- Calibration mode and trim units -------------------------------------------------------------

constexpr std::string_view kCalibrationModeHelp =
    "Calibration or Trim Type- Factory default, or User defined calibration constants to be used in sensor "
    "computation.";
// A constant of its own because two places use it: the User Trim entry and the help of sensor 2's
// trim units. A change of wording shows in both.
constexpr std::string_view kUserTrimHelp = "Use calibration constants obtained in trim method.";
// The two modes are numbered 0 and 1, and LargestEnum(1) in the macro below matches the higher
// one. A further mode would need that limit raised with it.
constexpr Op kFactoryTrim = Entry(0, "|en|Factory Trim", "Use Factory default calibration constants only.");
constexpr Op kUserTrim = Entry(1, "|en|User Trim", kUserTrimHelp);

// The sensor number is pasted into the variable name and turned into text for the label, where
// neighbouring literals join: for 1, "|en|Snsr " "1" " Cal Mode" becomes "|en|Snsr 1 Cal Mode".
// The body ends without a semicolon, so the line that uses the macro supplies it.
#define DD_CALIBRATION_MODE(s)                  \
  DD_VARIABLE(sensor_##s##_calibration_mode,     \
      Help(kCalibrationModeHelp),                \
      Label("|en|Snsr " #s " Cal Mode"),         \
      TypeCode(ENUMERATED),                      \
      Size(1),                                   \
      LargestEnum(1),                            \
      kFactoryTrim,                              \
      kUserTrim,                                 \
      Classes<2, 11>,                            \
      Handling<READ, WRITE>)

DD_CALIBRATION_MODE(1);
DD_CALIBRATION_MODE(2);
#undef DD_CALIBRATION_MODE

// The units follow the sensor's own type; 251 is the largest code of every list.
DD_VARIABLE(sensor_1_upper_lower_trim_units,
    Help("Units associated with the Upper and Lower sensor trim points."),
    Label("|en|Snsr 1 trim units"),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(251),
    SensorUnits<kSensor1Type>::kChoice,
    Classes<2, 11>,
    Handling<READ, WRITE>);

// Its help is the user-trim entry's text, as the device description has it.
DD_VARIABLE(sensor_2_upper_lower_trim_units,
    Help(kUserTrimHelp),
    Label("|en|Snsr 2 trim units"),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(251),
    SensorUnits<kSensor2Type>::kChoice,
    Classes<2, 11>,
    Handling<READ, WRITE>);

// --- Trim points ----------------------------------------------------------------------------------

// The limits are the device's and only read; the values are where the user trims.
constexpr std::string_view kUpperLimitHelp = "Upper Limit assocaited with the Upper Trim Point Value.";
constexpr std::string_view kLowerLimitHelp = "Lower Limit assocaited with the Lower Trim Point Value.";
// The tie to User Trim is in the words of this help and the next one only; the value variables
// carry no condition on the calibration mode.
constexpr std::string_view kUpperValueHelp =
    "Upper Trim Point Value- Value used to carry out the Upper Trim. This variable only applies to User Trim "
    "calibration mode.";
constexpr std::string_view kLowerValueHelp =
    "Lower Trim Point Value- Value used to carry out the Lower Trim. This variable only applies to User Trim "
    "calibration mode.";

// One use declares four variables. The first three end in their own semicolons and the last takes
// the caller's. The limits have no EditFormat because their handling is READ alone. The values are
// shown with two decimals but edited with four, so 100.1234 is displayed as 100.12 while the edit
// field keeps the finer digits.
#define DD_TRIM_POINTS(s)                                                               \
  DD_VARIABLE(sensor_##s##_upper_trim_point_limit,                                      \
      Help(kUpperLimitHelp), Label("|en|Upper Calibration Limit"),                      \
      TypeCode(FLOAT), NumericDefaults, DisplayFormat("3.2f"),                          \
      Classes<0, 11>, Handling<READ>);                                                  \
  DD_VARIABLE(sensor_##s##_lower_trim_point_limit,                                      \
      Help(kLowerLimitHelp), Label("|en|Lower Calibration Limit"),                      \
      TypeCode(FLOAT), NumericDefaults, DisplayFormat("3.2f"),                          \
      Classes<0, 11>, Handling<READ>);                                                  \
  DD_VARIABLE(sensor_##s##_upper_trim_point_value,                                      \
      Help(kUpperValueHelp), Label("Sensor " #s " Upper Cal"),                          \
      TypeCode(FLOAT), NumericDefaults, DisplayFormat("3.2f"), EditFormat("10.4f"),     \
      Classes<0, 11>, Handling<READ, WRITE>);                                           \
  DD_VARIABLE(sensor_##s##_lower_trim_point_value,                                      \
      Help(kLowerValueHelp), Label("Sensor " #s " Lower Cal"),                          \
      TypeCode(FLOAT), NumericDefaults, DisplayFormat("3.2f"), EditFormat("10.4f"),     \
      Classes<0, 11>, Handling<READ, WRITE>)

// Only the value labels carry the sensor number, as in "Sensor 1 Upper Cal". The limit labels read
// the same for both sensors, so the variable name is what tells sensor_1_upper_trim_point_limit
// from its twin.
DD_TRIM_POINTS(1);
DD_TRIM_POINTS(2);
#undef DD_TRIM_POINTS

// --- Two-wire offset ------------------------------------------------------------------------------

// Writable only for an ohm or resistance-thermometer input on two wires. The type is read four
// times and the connection once, as the device description words it:
// read only = not (0 <= T and T <= 16) or ((0 <= T and T <= 16) and C <> 2).
template <const std::string_view& Type, const std::string_view& Connection>
struct OffsetReadOnly {
  // Written in postfix order: operands first, then the operator that joins them, so moving a node
  // changes the meaning. Type 1 on two wires: the first range holds and NOT makes it false, the
  // second range holds but C <> 2 is false, and false OR false leaves the offset writable. Type 1
  // on three wires gives false OR true, read only. Type 132 fails the range, so NOT gives true and
  // the offset is read only on any connection.
  static constexpr CondNode kCondition[] = {
      Is(Type, Cmp::GE, 0), Is(Type, Cmp::LE, 16), AND, NOT,
      Is(Type, Cmp::GE, 0), Is(Type, Cmp::LE, 16), AND, Is(Connection, Cmp::NE, 2), AND,
      OR,
  };
};
// The condition template takes references, and a string literal cannot be such an argument, so
// each name needs an object with static storage. The text must match the name of the connection
// variable declared above.
constexpr std::string_view kSensor1Connection = "sensor_1_connection";
constexpr std::string_view kSensor2Connection = "sensor_2_connection";
// The branches of the If are lists of Op, hence these arrays of one element. READ stands in both,
// so only the right to write depends on the condition.
constexpr Op kReadOnly[] = {HandlingFlags<READ>};
constexpr Op kReadWrite[] = {HandlingFlags<READ, WRITE>};
constexpr std::string_view kOffsetHelp =
    "Amount of resistance in Ohms, to Subtract from the reading to account for lead resistance effects. Only valid "
    "for 2-wire RTD sensor connection.";

// The fixed Handling<> is left empty and the If supplies the flags. The number is pasted into both
// template arguments, kSensor1Type with kSensor1Connection for 1, which keeps a sensor's type from
// being paired with the other sensor's connection.
#define DD_TWO_WIRE_OFFSET(s)                                                                            \
  DD_VARIABLE(sensor_##s##_two_wire_offset,                                                              \
      Help(kOffsetHelp),                                                                                 \
      Label("|en|2-Wire Offset"),                                                                        \
      TypeCode(FLOAT),                                                                                   \
      NumericDefaults,                                                                                   \
      DisplayFormat("4.3f"),                                                                             \
      EditFormat("6.3f"),                                                                                \
      Classes<0, 11>,                                                                                    \
      Handling<>,                                                                                        \
      If(OffsetReadOnly<kSensor##s##Type, kSensor##s##Connection>::kCondition, kReadOnly, kReadWrite),   \
      ConstantUnit("|en|Ohms"))

DD_TWO_WIRE_OFFSET(1);
// A separate instantiation of the condition, so the two offsets can differ: with sensor 1 a type 1
// on two wires and sensor 2 a type 132, the first is writable and this one is read only.
DD_TWO_WIRE_OFFSET(2);
#undef DD_TWO_WIRE_OFFSET

// --- Thermocouple degradation ---------------------------------------------------------------------

// Valid while the input measures millivolts or a thermocouple: 128 <= type <= 143, each bound
// on a read of its own.
template <const std::string_view& Type>
struct Thermocouple {
  // Type 128 and type 143 both pass, as the bounds are inclusive; 16 fails the first test and 250
  // the second. It is a plain range, so 138, 139 and 142 would pass too, although kSensorTypes has
  // no entries for them.
  static constexpr CondNode kCondition[] = {Is(Type, Cmp::GE, 128), Is(Type, Cmp::LE, 143), AND};
};

constexpr std::string_view kDegraModeHelp =
    "T/C Degradation Mode may be Disabled, or configured to generate an alarm or a warning when the resistance of a "
    "T/C exceeds the user selectable threshold.";
// Shared by entry 0 of both modes, so the translations are kept in one place. The first text
// stands without a language tag and the tagged ones follow it.
constexpr const char* kDisable = "Disable|fr|Invalidation|de|Sperren|kt|mukou";
constexpr std::string_view kDegraThreshHelp =
    "T/C Degradation Threshold - Amount of resistance in Ohms, to trigger the T/C degradation option. Refer to "
    "manual.";
constexpr std::string_view kResistanceHelp = "T/C Resistance  - Device's last measured junction resistance.";

// Sensor 2's mode entries have no help of their own, so the two modes are written out.
DD_VARIABLE(sensor_1_tc_degra_mode,
    Validity(Thermocouple<kSensor1Type>::kCondition),
    Help(kDegraModeHelp),
    Label("|en|T/C Degra Mode"),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(2),
    Entry(0, kDisable, "Disable T/C Degradation Mode"),
    Entry(1, "|en|Enable Warning", "Enable T/C Degradation Warning"),
    Entry(2, "|en|Enable Alarm", "Enable T/C Degradation Alarm"),
    Classes<VarClass::DEVICE, 11>,
    Handling<READ, WRITE>);

// The values 0, 1 and 2 and their labels repeat sensor 1's mode, so a change to either list has to
// be made in both. Validity follows sensor 2's own type.
DD_VARIABLE(sensor_2_tc_degra_mode,
    Validity(Thermocouple<kSensor2Type>::kCondition),
    Help(kDegraModeHelp),
    Label("|en|T/C Degra Mode"),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(2),
    Entry(0, kDisable),
    Entry(1, "|en|Enable Warning"),
    Entry(2, "|en|Enable Alarm"),
    Classes<VarClass::DEVICE, 11>,
    Handling<READ, WRITE>);

// The threshold and the last measured resistance differ only in the handling.
#define DD_TC_RESISTANCE(name, s, help, label, ...)               \
  DD_VARIABLE(name,                                                \
      Validity(Thermocouple<kSensor##s##Type>::kCondition),        \
      Help(help),                                                  \
      Label(label),                                                \
      TypeCode(FLOAT),                                             \
      NumericDefaults,                                             \
      DisplayFormat("3.0f"),                                       \
      EditFormat("7.0f"),                                          \
      MinValue(Num(0)),                                            \
      MaxValue(Num(999999)),                                       \
      Classes<VarClass::DEVICE, 11>,                               \
      Handling<__VA_ARGS__>,                                       \
      ConstantUnit("|en|Ohms"))
// The handling comes last because READ, WRITE contains a comma and reaches the inner macro as two
// arguments, which its variadic part puts back together inside Handling<>. The names are pasted
// here, while s is passed on so that the inner macro can paste kSensor1Type or kSensor2Type.
#define DD_TC_DEGRADATION(s)                                                                                    \
  DD_TC_RESISTANCE(sensor_##s##_tc_degra_thresh, s, kDegraThreshHelp, "|en|T/C Degra Thresh", READ, WRITE);    \
  DD_TC_RESISTANCE(sensor_##s##_tc_resistance, s, kResistanceHelp, "|en|T/C Resistance", READ)

// Both variables share the range 0 to 999999 ohms, and the edit width of 7 has room for the six
// digits of the maximum.
DD_TC_DEGRADATION(1);
// Validity is decided for each sensor alone: with sensor 1 at 132 and sensor 2 at 1, sensor 1's
// pair is valid and this pair is not.
DD_TC_DEGRADATION(2);
#undef DD_TC_DEGRADATION
#undef DD_TC_RESISTANCE

// --- Special sensor coefficients ------------------------------------------------------------------

// R0, A, B and C are what the transmitter holds: texts, type, then classes and handling. Alpha,
// beta and delta are the local alternative form: classes and handling come first.
constexpr std::string_view kR0Help = "R0 Resistance in Ohms at zero degrees C.";
constexpr std::string_view kAHelp = "A value - xmtr storage format. Set in snsr conn Method.";
constexpr std::string_view kBHelp = "B value - xmtr storage format. Set in snsr conn Method.";
constexpr std::string_view kCHelp = "C value - xmtr storage format. Set in snsr conn Method.";

// The formats are parameters because R0 and the other coefficients differ widely in size. A
// coefficient of 0.0039083 would shrink to 0.004 under "6.3f", while ".8E" shows it as
// 3.90830000E-03.
#define HELD_COEFFICIENT(name, help, label, display, edit)                              \
  DD_VARIABLE(name, Help(help), Label(label), TypeCode(FLOAT), NumericDefaults,           \
              DisplayFormat(display), EditFormat(edit), Classes<0, 11>, Handling<READ, WRITE>)
// The formats are fixed here, as alpha, beta and delta share them. The edit form has nine
// decimals: 3.908300000E-03 takes 15 characters, and the width of 16 leaves one for a sign. The
// help is given as an empty text, not left out.
#define ALTERNATIVE_COEFFICIENT(name, label)                                                \
  DD_VARIABLE(name, Classes<VarClass::LOCAL>, Handling<READ, WRITE>, Help(""), Label(label), \
              TypeCode(FLOAT), NumericDefaults, DisplayFormat(".8E"), EditFormat("16.9E"))

// Names are pasted at this level, so the two helper macros receive a finished name and need no
// sensor number. Seven variables come out for each sensor, and none of them tests the sensor type.
#define DD_SENSOR_COEFFICIENTS(s)                                                                           \
  HELD_COEFFICIENT(sensor_##s##_special_snsr_coeff_r0, kR0Help, "|en|R0 Value", "6.3f", "8.4f");         \
  HELD_COEFFICIENT(sensor_##s##_special_snsr_coeff_a, kAHelp, "|en|A Value", ".8E", "16.9E");            \
  HELD_COEFFICIENT(sensor_##s##_special_snsr_coeff_b, kBHelp, "|en|B Value", ".8E", "16.9E");            \
  HELD_COEFFICIENT(sensor_##s##_special_snsr_coeff_c, kCHelp, "|en|C Value", ".8E", "16.9E");            \
  ALTERNATIVE_COEFFICIENT(sensor_##s##_special_snsr_coeff_alpha, "|en|Alpha Value");                     \
  ALTERNATIVE_COEFFICIENT(sensor_##s##_special_snsr_coeff_beta, "|en|Beta Value");                       \
  ALTERNATIVE_COEFFICIENT(sensor_##s##_special_snsr_coeff_delta, "|en|Delta Value")

DD_SENSOR_COEFFICIENTS(1);
// A macro body is expanded where it is used, not where it is defined, so the two helpers must
// still be defined at this line. That is why the #undef lines come after it.
DD_SENSOR_COEFFICIENTS(2);

#undef DD_SENSOR_COEFFICIENTS
#undef HELD_COEFFICIENT
#undef ALTERNATIVE_COEFFICIENT

}  // namespace items::vars
