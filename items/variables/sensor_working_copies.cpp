// Working variables of the sensor configuration: the values chosen once for both sensor inputs
// (type, connection, unit, coefficients, damping, two-wire offset), the connection proxies of
// each input, and the unit that the device reports with its trim data. All are local to the
// host; none but the unit and the proxies reads a live value.
#include "items/variables/device_variable_texts.h"
#include "items/variables/sensor_inputs.h"

namespace items::vars {

using enum HandlingFlag;
constexpr auto ENUMERATED = VarTypeCode::ENUMERATED;
constexpr auto FLOAT = VarTypeCode::FLOAT;

// --- Both sensors alike ---------------------------------------------------------------------------

// The sensor types without "not used": both inputs get a sensor. The label is empty, not absent.
DD_JOINED_VARIABLE(sensor_bothsame_type,
    {Help(kSensorTypeHelp), Label(""), TypeCode(ENUMERATED), Size(1), LargestEnum(143)},
    kSensorTypes,
    {Classes<VarClass::LOCAL>, Handling<READ, WRITE>});

DD_VARIABLE(sensor_bothsame_connection,
    Help(kConnectionHelp),
    Label(""),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(3),
    kTwoWire,
    kThreeWire,
    Classes<VarClass::LOCAL>,
    Handling<READ, WRITE>);

// No help and no label: the host's own stand. The test for 250 is made although this type has
// no such entry; the host may hold it all the same.
DD_VARIABLE(sensor_bothsame_digital_units,
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(251),
    SensorUnits<kBothSensorsType>::kChoice,
    Classes<VarClass::LOCAL>,
    Handling<READ, WRITE>,
    EditAction("METHOD_change_sensor_units"));

// The coefficient copies have neither help nor label. R0, A, B and C are typed first; alpha, beta
// and delta get their class and handling before the type.
#define HELD_COPY(name, display, edit)                                                          \
  DD_VARIABLE(name, TypeCode(FLOAT), NumericDefaults, DisplayFormat(display), EditFormat(edit), \
              Classes<VarClass::LOCAL>, Handling<READ, WRITE>)
#define ALTERNATIVE_COPY(name)                                                             \
  DD_VARIABLE(name, Classes<VarClass::LOCAL>, Handling<READ, WRITE>, TypeCode(FLOAT), NumericDefaults, \
              DisplayFormat(".8E"), EditFormat("16.9E"))

HELD_COPY(sensor_bothsame_special_snsr_coeff_r0, "6.3f", "8.4f");
HELD_COPY(sensor_bothsame_special_snsr_coeff_a, ".8E", "16.9E");
HELD_COPY(sensor_bothsame_special_snsr_coeff_b, ".8E", "16.9E");
HELD_COPY(sensor_bothsame_special_snsr_coeff_c, ".8E", "16.9E");
ALTERNATIVE_COPY(sensor_bothsame_special_snsr_coeff_alpha);
ALTERNATIVE_COPY(sensor_bothsame_special_snsr_coeff_beta);
ALTERNATIVE_COPY(sensor_bothsame_special_snsr_coeff_delta);

#undef HELD_COPY
#undef ALTERNATIVE_COPY

DD_VARIABLE(sensor_bothsame_damping_value,
    Help(device_variables::kDampingHelp),
    Label(""),
    TypeCode(FLOAT),
    NumericDefaults,
    DisplayFormat("3.1f"),
    EditFormat("4.1f"),
    Classes<VarClass::LOCAL>,
    Handling<READ, WRITE>,
    ConstantUnit("|en|sec"));

// An empty label and no help at all.
DD_VARIABLE(sensor_bothsame_two_wire_offset,
    Label(""),
    TypeCode(FLOAT),
    NumericDefaults,
    DisplayFormat("4.3f"),
    EditFormat("6.3f"),
    Classes<VarClass::LOCAL>,
    Handling<READ, WRITE>,
    ConstantUnit("|en|Ohms"));

// --- Trim unit and connection proxies -------------------------------------------------------------

// One unit, "none", its text from units_code at each request. The label is sensor 1's, as the
// device description has it, although both sensors' trim data carry this unit.
DD_VARIABLE(trim_unit_local,
    Help("Units associated with the Upper and Lower sensor trim points."),
    Label("|en|Snsr 1 trim units"),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(251),
    Entry(251, CopyFrom("units_code")),
    Classes<VarClass::LOCAL>,
    Handling<READ, WRITE>);

// The proxies have no "not used"; sensor 1's offers four wires only while sensor 2 is not used,
// its largest value staying 4.
constexpr Op kProxyWithFour[] = {kTwoWire, kThreeWire, kFourWire};
constexpr Op kProxy[] = {kTwoWire, kThreeWire};

DD_VARIABLE(sensor_1_connection_proxy,
    Help(kConnectionHelp),
    Label("Sensor 1 Connection"),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(4),
    If(kSensor2NotUsed, kProxyWithFour, kProxy),
    Classes<VarClass::LOCAL>,
    Handling<READ, WRITE>);

DD_VARIABLE(sensor_2_connection_proxy,
    Help(kConnectionHelp),
    Label("Sensor 2 Connection"),
    TypeCode(ENUMERATED),
    Size(1),
    LargestEnum(3),
    kTwoWire,
    kThreeWire,
    Classes<VarClass::LOCAL>,
    Handling<READ, WRITE>);

}  // namespace items::vars
