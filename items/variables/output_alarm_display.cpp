// Output alarm, display and mode variables: the sensor count and A/D filter, the local display,
// the analog alarm and saturation levels with their working copies, the operating modes, and the
// working variables of the alarm-level, password, output-trim and sensor-configuration methods.
#include "items/catalogue/variables.h"

namespace items::vars {

// Sensor count and A/D filter. The sensor count is only read; its entries start at 1.
DD_VARIABLE(max_sensors,
    Help("The maximum number of external sensor inputs possible for this device."),
    Label("|en|Number of Sensors"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(2),
    Entry(1, "1", "Only 1 external sensor will work with this transmitter"),
    Entry(2, "2", "Up to 2 external sensors will work with this transmitter"),
    Classes<VarClass::DEVICE, 11>,
    Handling<HandlingFlag::READ>);

DD_VARIABLE(a_to_d_conversion_info,
    Help("Selects A/D Power Line Frequency Noise Rejection and Update Rate."),
    Label("|en|AC Power Filter"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, "|en|60 Hz", "Normal update rate; noise rejection calculated for 60 Hz line power"),
    Entry(1, "|en|50 Hz", "Normal update rate; noise rejection calculated for 50 Hz line power"),
    Classes<0, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

// Local display. The two option bytes share their texts; each bit's help repeats its description.
// Their largest bit values (152, 17) are the device's own and exceed the highest bit defined.
constexpr std::string_view kMeterOptionLabel = "|en|Variables Displayed";
constexpr std::string_view kMeterOptionHelp =
    "Meter Type - Display options for the LCD Meter.\r\n"
    "Note - A meter does NOT have to be present to be configured. PV will display the xmtr variable that is mapped "
    "to it.";
constexpr Op ShownValue(std::int32_t mask, const char* text) { return PlainBit(mask, text, text); }

DD_VARIABLE(meter_option_n,
    Help(kMeterOptionHelp),
    Label(kMeterOptionLabel),
    TypeCode(VarTypeCode::BIT_ENUMERATED),
    Size(1),
    LargestBit(152),
    ShownValue(1, "|en|Sensor 1"),
    ShownValue(2, "|en|Terminal Temperature"),
    ShownValue(4, "|en|Sensor 2"),
    ShownValue(8, "|en|Differential Temperature"),
    ShownValue(16, "|en|Average Temperature"),
    ShownValue(32, "|en|Primary Variable Temperature"),
    ShownValue(64, "|en|Percent of Range"),
    ShownValue(128, "|en|Analog Output"),
    Classes<VarClass::LOCAL_DISPLAY, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

DD_VARIABLE(meter_option_2,
    Help(kMeterOptionHelp),
    Label(kMeterOptionLabel),
    TypeCode(VarTypeCode::BIT_ENUMERATED),
    Size(1),
    LargestBit(17),
    ShownValue(1, "|en|First Good Temperature"),
    ShownValue(2, "|en|Min and Max Pair 1"),
    ShownValue(4, "|en|Min and Max Pair 2"),
    ShownValue(8, "|en|Min and Max Pair 3"),
    ShownValue(16, "|en|Min and Max Pair 4"),
    Classes<VarClass::LOCAL_DISPLAY, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

DD_VARIABLE(meter_decimal_point,
    Help("Defines numerical precision, or how many digits to display to the right of the decimal point on the LCD "
         "meter."),
    Label("|en|Decimal Places"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(4),
    Entry(0, "|en|Floating", "Decimal point moves automatically, to show the maximum number of digits on the display."),
    Entry(1, "|en|One", "Display 1 digit to the right of the decimal point."),
    Entry(2, "|en|Two", "Display 2 digit to the right of the decimal point."),
    Entry(3, "|en|Three", "Display 3 digit to the right of the decimal point."),
    Entry(4, "|en|Four", "Display 4 digit to the right of the decimal point."),
    Classes<VarClass::LOCAL_DISPLAY, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

DD_VARIABLE(meter_bar_graph,
    Help("Meter Bar Graph - Enable/Disable LCD meter Bar Graph Operation."),
    Label("|en|Bar Graph"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, "|en|Off"),
    Entry(1, "|en|On"),
    Classes<VarClass::LOCAL_DISPLAY, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

// The display fitted is only read.
DD_VARIABLE(meter_display_type,
    Help("Display Type"),
    Label("Display Type"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(2),
    Entry(0, "|en|None"),
    Entry(1, "|en|LOI"),
    Entry(2, "|en|LCD"),
    Classes<VarClass::LOCAL_DISPLAY, 11>,
    Handling<HandlingFlag::READ>);

// Alarm and saturation levels in mA. Each device level has a working copy with the same help,
// formats and limits, its own label and class LOCAL alone. The high-alarm limits are whole
// numbers and go as 16-bit integers, the others as doubles. The limits of neighbouring levels
// overlap: the 0.1 mA spacing the helps ask for is not checked here.
constexpr std::string_view kHighAlarmHelp =
    "Analog Value to be used to indicate High Alarm.\r\nMust be at least 0.1 mA higher than High Saturation Value.";
constexpr std::string_view kLowAlarmHelp =
    "Analog Value to be used to indicate Low Alarm.\r\nMust be at least 0.1 mA lower than Low Saturation Value.";
constexpr std::string_view kHighSaturationHelp =
    "Analog Value to be used to indicate High Saturation.\r\nMust be at least 0.1 mA lower than High Alarm Value.";
// The blank before the line break is the device's own.
constexpr std::string_view kLowSaturationHelp =
    "Analog Value to be used to indicate Low Saturation. \r\nMust be at least 0.1 mA higher than Low Alarm Value.";
constexpr std::string_view kMilliamperes = "|en|mA";

DD_VARIABLE(high_alarm_level,
    Help(kHighAlarmHelp),
    Label("High Alarm Level"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("5.2f"),
    EditFormat("5.2f"),
    MinValue(Num(21)),
    MaxValue(Num(23)),
    Classes<0, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit(kMilliamperes));

DD_VARIABLE(high_alarm_level_local,
    Help(kHighAlarmHelp),
    Label("High Alarm"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("5.2f"),
    EditFormat("5.2f"),
    MinValue(Num(21)),
    MaxValue(Num(23)),
    Classes<VarClass::LOCAL>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit(kMilliamperes));

DD_VARIABLE(low_alarm_level_n,
    Help(kLowAlarmHelp),
    Label("Low Alarm Level"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("4.2f"),
    EditFormat("4.2f"),
    MinValue(Num(3.3)),
    MaxValue(Num(3.75)),
    Classes<0, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit(kMilliamperes));

DD_VARIABLE(low_alarm_level_local,
    Help(kLowAlarmHelp),
    Label("Low Alarm"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("4.2f"),
    EditFormat("4.2f"),
    MinValue(Num(3.3)),
    MaxValue(Num(3.75)),
    Classes<VarClass::LOCAL>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit(kMilliamperes));

DD_VARIABLE(high_saturation_level,
    Help(kHighSaturationHelp),
    Label("High Sat Level"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("5.2f"),
    EditFormat("5.2f"),
    MinValue(Num(20.5)),
    MaxValue(Num(22.9)),
    Classes<0, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit(kMilliamperes));

DD_VARIABLE(high_saturation_level_local,
    Help(kHighSaturationHelp),
    Label("High Saturation"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("5.2f"),
    EditFormat("5.2f"),
    MinValue(Num(20.5)),
    MaxValue(Num(22.9)),
    Classes<VarClass::LOCAL>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit(kMilliamperes));

DD_VARIABLE(low_saturation_level,
    Help(kLowSaturationHelp),
    Label("Low Sat Level"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("4.2f"),
    EditFormat("4.2f"),
    MinValue(Num(3.4)),
    MaxValue(Num(3.9)),
    Classes<0, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit(kMilliamperes));

DD_VARIABLE(low_saturation_level_local,
    Help(kLowSaturationHelp),
    Label("Low Saturation"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("4.2f"),
    EditFormat("4.2f"),
    MinValue(Num(3.4)),
    MaxValue(Num(3.9)),
    Classes<VarClass::LOCAL>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit(kMilliamperes));

// Operating modes.
// The suspend mode is enabled by 2; 1 is not a value of it.
DD_VARIABLE(suspend_non_pv_alarm_mode,
    Help("Whether or not Suspend Non-PV Alarm Mode is enabled for this device"),
    Label("|en|Mode"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(2),
    Entry(0, "|en|Disabled", "Suspend Non-PV Alarm Mode disabled."),
    Entry(2, "|en|Enabled", "Suspend Non-PV Alarm Mode enabled."),
    Classes<VarClass::DEVICE, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

DD_VARIABLE(open_sensor_holdoff_mode,
    Help("Open Sensor Hold Off Mode - allows the user to trade off quickness of reacting to open sensors with "
         "possibilities of false detection of open sensors in environments containing excessive electrical "
         "interference."),
    Label("Open Sensor Hold Off"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, "|en|Normal"),
    Entry(1, "|en|Fast"),
    Classes<VarClass::DEVICE, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

// 0 turns the calibrator mode on; the off entry is stored first.
DD_VARIABLE(calibrator_mode,
    Help("Calibrator Mode allows user to suspend sensor current switching when using active calibration sources "
         "(instead of an actual snsr).This is a volatile setting and will be turned off on power-up or after a "
         "Master Reset."),
    Label("Active Calibrator"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(1, "|en|Off (Normal)", "Normal operation mode."),
    Entry(0, "On|fr|Marche|de|Ein|kt|.b.On.e.", "For use with an Active RTD or T/C simulator.  Not for normal use."),
    Classes<VarClass::DEVICE, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

DD_VARIABLE(output_response_mode,
    Help("Provides 'cleaner' detection of Intermittent Sensor errors vs. process output response.  It is recommended "
         "to leave this ON."),
    Label("|en|Intermit Detect"),
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, "|en|Disable", "This is the default setting.  Better immunity to Intermittent Sensor errors."),
    Entry(1, "|en|Enable (default)", "Not Recommended under normal circumstances. Read Manual before choosing."),
    Classes<VarClass::DEVICE, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

// A percentage of the PV sensor limits' span; the limits are whole numbers.
DD_VARIABLE(output_response_threshold,
    Help("Threshold value associated with the Intermittent Detection mode. Enter value as a percent of PV sensor "
         "limits span. Normal value is 0.2%.\r\nRefer to manual for details."),
    Label("Transient Filter"),
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat("3.2f"),
    EditFormat("6.2f"),
    MinValue(Num(0)),
    MaxValue(Num(100)),
    Classes<VarClass::DEVICE, 11>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    ConstantUnit("%|kt|%"));

// Method working variables: label and help first, then class, handling and type.
DD_VARIABLE(current_upper_limit,
    Label(""),
    Help(""),
    Classes<VarClass::LOCAL>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::INTEGER),
    Size(1),
    NumericDefaults);

// No handling of its own: the host's default stands.
DD_VARIABLE(alarm_saturation_type_ext_local,
    Label("Alarm/Saturation Type"),
    Help(""),
    Classes<VarClass::LOCAL>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(3),
    Entry(0, "NAMUR"),
    Entry(1, "BRENMOOR"),
    Entry(2, "OTHER"),
    Entry(3, "EXIT"));

DD_VARIABLE(password_protection_state,
    Label("Password Protection"),
    Help("Password Protection"),
    Classes<VarClass::DEVICE>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, "|en|Disabled"),
    Entry(1, "|en|Enabled"));

// The local-display password, four characters. Its value is the host's alone: no default, format
// or limit is given, and nothing here reads or writes it.
DD_VARIABLE(password_protection,
    Label("LOI Password"),
    Help("LOI Password"),
    Classes<VarClass::DEVICE>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    TypeCode(VarTypeCode::ASCII),
    Size(4));

// The low and the high value of a user's output scale, alike. No handling of their own.
constexpr Op kScaleEnd[] = {
    Label(""),
    Help(""),
    Classes<VarClass::LOCAL>,
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat(".3f"),
    EditFormat("8.3f"),
};
const Definition item::low_local{kScaleEnd};
const Definition item::high_local{kScaleEnd};

// A working copy of a sensor's digital units: the temperature, millivolt and ohm units, whatever
// the sensors are, with the unit table's descriptions of the moment. No label or help of its own;
// type and entries come before class and handling.
DD_VARIABLE(sensor_digital_units_local,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(251),
    Entry(32, CopyFrom("units_code")),
    Entry(33, CopyFrom("units_code")),
    Entry(34, CopyFrom("units_code")),
    Entry(35, CopyFrom("units_code")),
    Entry(36, CopyFrom("units_code")),
    Entry(37, CopyFrom("units_code")),
    Entry(250, CopyFrom("units_code")),
    Entry(251, CopyFrom("units_code")),
    Classes<VarClass::LOCAL>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>);

}  // namespace items::vars
