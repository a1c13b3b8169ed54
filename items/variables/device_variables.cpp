// The seven device variables' own variables: units, digital value, sensor limits, minimum span,
// damping value and sensor serial number of sensor 1, sensor 2, the terminal temperature, the
// differential, the average, the first good measurement and the placeholder of unused mappings.
#include "items/catalogue/variables.h"
#include "items/variables/code_tables/table.h"
#include "items/variables/device_variable_texts.h"
#include "items/variables/sensor_units.h"

namespace items::vars {

using namespace items::device_variables;

namespace {

constexpr Op kRead = Handling<HandlingFlag::READ>;
constexpr Op kReadWrite = Handling<HandlingFlag::READ, HandlingFlag::WRITE>;
constexpr Op kChangeUnits = EditAction("METHOD_change_sensor_units");


}  // namespace

// The type blocks the families share; each family's own formats follow the defaults.
#define DD_UNITS_TYPE(largest) TypeCode(VarTypeCode::ENUMERATED), Size(1), LargestEnum(largest)
#define DD_FLOAT_TYPE(display) TypeCode(VarTypeCode::FLOAT), NumericDefaults, DisplayFormat(display)

// Units. The sensors' follow their sensor types; the largest value stands before the choice.
#define DD_SENSOR_UNITS(s)                           \
  DD_VARIABLE(sensor##s##_digital_units,              \
      Help(kUnitsHelp),                               \
      Label("Sensor " #s " Units"),                   \
      DD_UNITS_TYPE(251),                             \
      SensorUnits<kSensor##s##Type>::kChoice,         \
      Classes<2, 11>,                                 \
      kReadWrite,                                     \
      kChangeUnits)

DD_SENSOR_UNITS(1);
DD_SENSOR_UNITS(2);
#undef DD_SENSOR_UNITS

// Temperatures only, whatever the sensors are; classes before handling, no edit action.
DD_VARIABLE(electronics_temperature_digital_units,
    Help(kUnitsHelp),
    Label("Terminal Temp Units"),
    DD_UNITS_TYPE(35),
    Entry(32, kUnitText),
    Entry(33, kUnitText),
    Entry(34, kUnitText),
    Entry(35, kUnitText),
    Classes<2, 11>,
    kReadWrite);

#define DD_DERIVED_UNITS(name, help)                                                                              \
  DD_VARIABLE(name, Help(help), Label("|en|Units"), DD_UNITS_TYPE(37), Entry(32, kUnitText), Entry(33, kUnitText), \
              Entry(34, kUnitText), Entry(35, kUnitText), Entry(36, kUnitText), Entry(37, kUnitText), kReadWrite,  \
              Classes<2, 11>, kChangeUnits)

// Every unit of both sensors; handling before classes.
DD_DERIVED_UNITS(differential_digital_units,
                 "Differential Units- Choose units that are compatible between snsr1 and snsr2.(mV-mV, Ohms-Ohms, "
                 "Deg-Deg)");
DD_DERIVED_UNITS(average_digital_units,
                 "Averaging Units- Choose units that are compatible between snsr1 and snsr2.  (mV-mV, Ohms-Ohms, "
                 "Deg-Deg)");
DD_DERIVED_UNITS(first_good_digital_units,
                 "First Good Units- Choose units that are compatible between snsr1 and snsr2.  (mV-mV, Ohms-Ohms, "
                 "Deg-Deg)");
#undef DD_DERIVED_UNITS

// Texts of its own (those every code table closes with), nothing copied; read-only.
DD_VARIABLE(not_used_measurement_digital_units,
    Help("NA"),
    Label("|en|numdu"),
    DD_UNITS_TYPE(251),
    kNotUsed250,
    kNone251,
    Classes<2, 11>,
    kRead);

// Digital values: dynamic and read-only.
#define DD_DIGITAL_VALUE(name, label, help, display)                                                         \
  DD_VARIABLE(name, Help(help), Label(label), DD_FLOAT_TYPE(display), Classes<2, VarClass::DYNAMIC>, kRead)

DD_DIGITAL_VALUE(sensor1_digital_value, "Sensor 1 Temp", kValueHelp, ".2f");
DD_DIGITAL_VALUE(sensor2_digital_value, "Sensor 2 Temp", kValueHelp, ".2f");
// One text with a second English section, passed as it stands.
DD_DIGITAL_VALUE(electronics_temperature_digital_value, "Terminal Temperature|en zz|Terminal Temp",
                 "Terminal Temperature (or ambient temperature), is used for CJC and general temperature "
                 "compensation.",
                 "3.2f");
DD_DIGITAL_VALUE(differential_digital_value, "|en|Differential Value",
                 "The difference (snsr1 - snsr2).  It is up to the user to make sure that the units are compatible "
                 "between the 2 sensors",
                 ".2f");
DD_DIGITAL_VALUE(average_digital_value, "|en|Average Value", kValueHelp, ".2f");
DD_DIGITAL_VALUE(first_good_digital_value, "|en|First Good Value", kValueHelp, ".2f");
DD_DIGITAL_VALUE(not_used_measurement_digital_value, "|en|Value", "NA", ".2f");
#undef DD_DIGITAL_VALUE

// Sensor limits and minimum spans: read-only. A span is at least 0.01 (a double); only the
// terminal temperature's span lacks class 11.
#define DD_SENSOR_LIMIT(name, label, help) \
  DD_VARIABLE(name, Help(help), Label(label), DD_FLOAT_TYPE("3.2f"), Classes<0>, kRead)
#define DD_MINIMUM_SPAN(name, label, help, ...) \
  DD_VARIABLE(name, Help(help), Label(label), DD_FLOAT_TYPE("3.2f"), MinValue(Num(0.01)), Classes<__VA_ARGS__>, kRead)

DD_SENSOR_LIMIT(sensor1_upper_sensor_limit, "Upper Sensor Limit", kUpperLimitHelp);
DD_SENSOR_LIMIT(sensor1_lower_sensor_limit, "Lower Sensor Limit", kLowerLimitHelp);
DD_MINIMUM_SPAN(sensor1_minimum_span, "|en|Minimum Span", kMinimumSpanHelp, 0, 11);
DD_SENSOR_LIMIT(sensor2_upper_sensor_limit, "Upper Sensor Limit", kUpperLimitHelp);
DD_SENSOR_LIMIT(sensor2_lower_sensor_limit, "Lower Sensor Limit", kLowerLimitHelp);
DD_MINIMUM_SPAN(sensor2_minimum_span, "|en|Minimum Span", kMinimumSpanHelp, 0, 11);
DD_SENSOR_LIMIT(electronics_temperature_upper_sensor_limit, "|en|Upper Sensor Limit", kUpperLimitHelp);
DD_SENSOR_LIMIT(electronics_temperature_lower_sensor_limit, "|en|Lower Sensor Limit", kLowerLimitHelp);
DD_MINIMUM_SPAN(electronics_temperature_minimum_span, "|en|Minimum Span", kMinimumSpanHelp, 0);
DD_SENSOR_LIMIT(differential_upper_sensor_limit, "|en|Upper Sensor Limit", kUpperLimitHelp);
DD_SENSOR_LIMIT(differential_lower_sensor_limit, "|en|Lower Sensor Limit", kLowerLimitHelp);
DD_MINIMUM_SPAN(differential_minimum_span, "|en|Minimum Span", kMinimumSpanHelp, 0, 11);
DD_SENSOR_LIMIT(average_upper_sensor_limit, "|en|Upper Sensor Limit", kUpperLimitHelp);
DD_SENSOR_LIMIT(average_lower_sensor_limit, "|en|Lower Sensor Limit", kLowerLimitHelp);
DD_MINIMUM_SPAN(average_minimum_span, "|en|Minimum Span", kMinimumSpanHelp, 0, 11);
DD_SENSOR_LIMIT(first_good_upper_sensor_limit, "|en|Upper Sensor Limit", kUpperLimitHelp);
DD_SENSOR_LIMIT(first_good_lower_sensor_limit, "|en|Lower Sensor Limit", kLowerLimitHelp);
DD_MINIMUM_SPAN(first_good_minimum_span, "|en|Minimum Span", kMinimumSpanHelp, 0, 11);
DD_SENSOR_LIMIT(not_used_measurement_upper_sensor_limit, "|en|numusl", "NA");
DD_SENSOR_LIMIT(not_used_measurement_lower_sensor_limit, "|en|numlsl", "NA");
DD_MINIMUM_SPAN(not_used_measurement_minimum_span, "|en|numminsp", "NA", 0, 11);
#undef DD_SENSOR_LIMIT
#undef DD_MINIMUM_SPAN

// Damping values, in seconds. The sensors' own have no limits here: the configuration methods
// tell the user their range. The terminal temperature's damping is fixed, so read-only.
#define DD_DAMPING_TYPE DD_FLOAT_TYPE("3.1f")

#define DD_SENSOR_DAMPING(s)                 \
  DD_VARIABLE(sensor##s##_damping_value,      \
      Help(kDampingHelp),                     \
      Label("|en|Damping"),                   \
      DD_DAMPING_TYPE,                        \
      EditFormat("4.1f"),                     \
      Classes<2, 11>,                         \
      kReadWrite,                             \
      ConstantUnit("|en|sec"))

DD_SENSOR_DAMPING(1);
DD_SENSOR_DAMPING(2);
#undef DD_SENSOR_DAMPING

DD_VARIABLE(electronics_temperature_damping_value,
    Help("Terminal temperature damping is fixed at 0.0 seconds.  It can not be changed."),
    Label("|en|Terminal Damping"),
    DD_DAMPING_TYPE,
    MinValue(Num(0)),
    Classes<2>,
    kRead,
    ConstantUnit("|en|sec"));

#define DD_ADDED_DAMPING(name, label, help)                                                                   \
  DD_VARIABLE(name, Help(help), Label(label), DD_DAMPING_TYPE, EditFormat("4.1f"), MinValue(Num(0)),           \
              MaxValue(Num(32)), Classes<2, 11>, kReadWrite, ConstantUnit("|en|sec"))

DD_ADDED_DAMPING(differential_damping_value, "|en|Damping",
                 "Additional Damping applied to the Result of (S1-S2). This is after each sensor's value has had it's "
                 "individual damping already applied.");
DD_ADDED_DAMPING(average_damping_value, "|en|Damping",
                 "Additional Damping applied to the Average of sensor 1 and sensor 2. This is after each sensor's value "
                 "has had its individual damping already applied.");
DD_ADDED_DAMPING(first_good_damping_value, "|en|Damping",
                 "Additional Damping applied to the First Good sensor value. This is after each sensor's value has had "
                 "its individual damping already applied.");
DD_ADDED_DAMPING(not_used_measurement_damping_value, "|en|numdamping", "NA");
#undef DD_ADDED_DAMPING
#undef DD_DAMPING_TYPE

// Sensor serial numbers: 3 bytes, on the host's own type object. The terminal temperature's is
// read-only, without an edit format or a largest value of its own.
#define DD_SERIAL_TYPE TypeCode(VarTypeCode::UNSIGNED_INTEGER), Size(3), NumericDefaults, DisplayFormat("1u")
#define DD_SERIAL_NUMBER(name, label)                                                                       \
  DD_VARIABLE(name, Help(kSerialNumberHelp), Label(label), DD_SERIAL_TYPE, EditFormat("8u"),                \
              MaxValue(Num(16777215)), Classes<VarClass::DEVICE, 11>, kReadWrite)

DD_SERIAL_NUMBER(sensor1_serial_number, "|en|Serial Number");
DD_SERIAL_NUMBER(sensor2_serial_number, "|en|Serial Number");
DD_VARIABLE(electronics_temperature_serial_number,
    Help(kSerialNumberHelp),
    Label("|en|TermT S/N  NA"),
    DD_SERIAL_TYPE,
    Classes<VarClass::DEVICE>,
    kRead);
DD_SERIAL_NUMBER(differential_serial_number, "|en|Diff S/N  NA");
DD_SERIAL_NUMBER(average_serial_number, "|en|Ave S/N  NA");
DD_SERIAL_NUMBER(first_good_serial_number, "|en|1st Good S/N  NA");
DD_SERIAL_NUMBER(not_used_measurement_serial_number, "|en|nusn");
#undef DD_SERIAL_NUMBER
#undef DD_SERIAL_TYPE

#undef DD_FLOAT_TYPE
#undef DD_UNITS_TYPE

}  // namespace items::vars
