// The sensor drift alert: the unit and the limit of the difference between the two sensors, its
// damping, the alert's mode and the historical byte kept for older hosts.
#include "items/catalogue/variables.h"

namespace items::vars {

// The texts of the units come from the unit code table at request time. Handling before class,
// unlike the other drift variables.
DD_VARIABLE(drift_limit_units,
    Help("Drift Limit Units- Choose units that are compatible between snsr1 and snsr2.  (mV-mV, Ohms-Ohms, Deg-Deg)"),
    Label("Drift Alert Engg Units"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(37),
    Entry(32, CopyFrom("units_code")),
    Entry(33, CopyFrom("units_code")),
    Entry(34, CopyFrom("units_code")),
    Entry(35, CopyFrom("units_code")),
    Entry(36, CopyFrom("units_code")),
    Entry(37, CopyFrom("units_code")),
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    Classes<2, 11>);

// The alert can be armed only while both sensors are in use and measure in compatible units: any
// two temperature units, or both millivolts, or both ohms. Every term reads its variable anew.
constexpr CondNode kSensorsComparable[] = {
    Is("sensor1_digital_units", Cmp::GE, 32), Is("sensor1_digital_units", Cmp::LE, 35), AND,
    Is("sensor2_digital_units", Cmp::GE, 32), Is("sensor2_digital_units", Cmp::LE, 35), AND, AND,
    Is("sensor1_digital_units", Cmp::EQ, 36), Is("sensor2_digital_units", Cmp::EQ, 36), AND, OR,
    Is("sensor1_digital_units", Cmp::EQ, 37), Is("sensor2_digital_units", Cmp::EQ, 37), AND, OR,
    Is("sensor_1_type", Cmp::NE, 250), AND,
    Is("sensor_2_type", Cmp::NE, 250), AND,
};
constexpr Op kEveryMode[] = {Entry(2, "|en|Disable"), Entry(1, "|en|Alarm"), Entry(0, "|en|Warning")};
constexpr Op kDisableOnly[] = {Entry(2, "|en|Disable")};

// The largest value stays 2 whichever entries are offered.
DD_VARIABLE(drift_alert_option_code,
    Help("Drift Alert Mode can be enabled only when both sensors are configured and their units are compatible."),
    Label("|en|Mode"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(2),
    If(kSensorsComparable, kEveryMode, kDisableOnly),
    Classes<2>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

// Valid before anything else; read-only, on the host's own type object.
DD_VARIABLE(drift_alert_historical_byte,
    Validity(),
    Help("For backwards compatibility only."),
    Label("|en|Drift Alert Historical Byte"),
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(1),
    NumericDefaults,
    Classes<2>,
    Handling<HandlingFlag::READ>);

DD_VARIABLE(drift_damping_value,
    Help("Drift Damping - Additional Damping applied to the Result of (S1-S2). This is after each sensor's value has "
         "had it's individual damping already applied."),
    Label("|en|Damping"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("3.1f"),
    EditFormat("4.1f"),
    Classes<2, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit("|en|sec"));

DD_VARIABLE(drift_limit,
    Help("Drift Limit - Digital Value that triggers Drift Alert feature.  When this limit is exceeded, and Drift Alert "
         "is enabled, the device will generate a warning or an Alarm (depending on Drift Alert mode)."),
    Label("|en|Threshold"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat(".2f"),
    EditFormat("6.2f"),
    Classes<2, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

}  // namespace items::vars
