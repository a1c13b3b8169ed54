// The seven device variables as collections of their own variables under fixed member names, and
// the two arrays that map each device-variable code to its collection.
#include "items/catalogue/groups.h"
#include "items/variables/device_variable_texts.h"

namespace items::groups {

using host::ItemKind;
using namespace items::device_variables;

namespace {

// The members every device variable has, under the names other items reach them by: the
// variable is the device variable's prefix with the member's suffix.
#define DD_MEASUREMENT_MEMBERS(prefix, valueDescription)                                                      \
  {                                                                                                           \
    {"DIGITAL_UNITS", Item(prefix "digital_units"), "Unit|fr|Unit? phys|de|Phys.Einheit|kt|tanni", kUnitsHelp}, \
        {"DIGITAL_VALUE", Item(prefix "digital_value"), valueDescription, kValueHelp},                        \
        {"UPPER_SENSOR_LIMIT", Item(prefix "upper_sensor_limit"), "|en|Upper Sensor Limit", kUpperLimitHelp},  \
        {"LOWER_SENSOR_LIMIT", Item(prefix "lower_sensor_limit"), "|en|Lower Sensor Limit", kLowerLimitHelp},  \
        {"MINIMUM_SPAN", Item(prefix "minimum_span"), "|en|Minimum Span", kMinimumSpanHelp},                   \
        {"DAMPING_VALUE", Item(prefix "damping_value"), "|en|PV Damping", kDampingHelp},                       \
        {"SENSOR_SERIAL_NUMBER", Item(prefix "serial_number"),                                                 \
         "Snsr s/n|fr|N° s?rie capt|de|Sensor Seriennr.|kt|sennsa- .b.S/N.e.", kSerialNumberHelp},             \
  }

// The digital value's description is empty, and passed so, but for the placeholder's.
constexpr Member kSensor1[] = DD_MEASUREMENT_MEMBERS("sensor1_", "");
constexpr Member kSensor2[] = DD_MEASUREMENT_MEMBERS("sensor2_", "");
constexpr Member kTerminal[] = DD_MEASUREMENT_MEMBERS("electronics_temperature_", "");
constexpr Member kDifferential[] = DD_MEASUREMENT_MEMBERS("differential_", "");
constexpr Member kAverage[] = DD_MEASUREMENT_MEMBERS("average_", "");
constexpr Member kFirstGood[] = DD_MEASUREMENT_MEMBERS("first_good_", "");
constexpr Member kNotUsed[] = DD_MEASUREMENT_MEMBERS("not_used_measurement_", "Value");
#undef DD_MEASUREMENT_MEMBERS

constexpr Texts kTerminalTexts{
    "|en|Term Temp",
    "Electronics Temperature- Temperature of the electronics that is responsible for the process measurements, and "
    "the HART communications."
    "|fr|Temp?rature de l'?lectronique- Temp?rature du module ?lectronique."
    "|de|Elektroniktemperatur- Die Temperatur der Elektronikbauteile f?r die Proze?messung und die HART "
    "Kommunikation."
    "|kt|erekutoronikusu onndo - erekutoronikusuno onndode purosesu sokuteioyobi .b.HART.e.komyunike-syonnnitaisite "
    "zyuuyouna yakuwariga arimasu.",
    true};

// Element order, not index order: the index variables over these arrays list their valid codes
// in it.
constexpr Element kDeviceVariableElements[] = {
    {2, "sensor1_measurement", ItemKind::COLLECTION, "Sensor 1 Temperature",
     "Sensor 1 Measurement- Measurement associated with Sensor 1 connection."},
    {3, "sensor2_measurement", ItemKind::COLLECTION, "Sensor 2 Temperature",
     "Sensor 2 Measurement- Measurement associated with Sensor 2 connection."},
    {1, "ambient_temperature", ItemKind::COLLECTION, "Terminal Temperature",
     "Terminal Temperature -Temperature associated with the terminal electronics that are responsible for the "
     "process measurement."},
    {0, "differential_measurement", ItemKind::COLLECTION, "Differential Temperature",
     "Differential Measurement- Measurement derived by computing the difference between snsr 1 and snsr 2 (s1-s2)."},
    {4, "sensor_avg_measurement", ItemKind::COLLECTION, "Average Temperature",
     "Sensor Averaging - Average of the measurements received from sensor 1 and sensor 2."},
    {5, "sensor_fg_measurement", ItemKind::COLLECTION, "First Good Temperature", "First Good - First Good Measurement."},
    {250, "not_used_measurement", ItemKind::COLLECTION, "|en|Not Used", ""},
};

// Both arrays describe the same device variables; the help names the last code to expect.
constexpr Texts kDeviceVariablesTexts{
    "Max dev vars",
    "Maxium Number of Device Variables- This indicates the last Device Variable code that a host application should "
    "expect to be found in the field device (e.g., when identifying the Device Variables using Command 54).",
    true};

}  // namespace

const Collection item::sensor1_measurement{
    {"Snsr1|fr|Capteur 1|de|Me?wert Sensor 1|kt|sennsa-1",
     "Sensor 1 Measurement- Measurement input that receives some analog information.", true},
    kSensor1};
const Collection item::sensor2_measurement{
    {"Snsr2|fr|Capteur 2|de|Me?wert Sensor 2|kt|sennsa-2",
     "Sensor 2 Measurement- Measurement input that receives some analog information.", true},
    kSensor2};
const Collection item::ambient_temperature{kTerminalTexts, kTerminal};
const Collection item::differential_measurement{
    {"Diff|fr|Diff|de|Differenzmessung|kt|.b.Diff.e.",
     "Differential Measurement is derived by computing the difference between snsr 1 and snsr 2 (s1-s2).Both sensors "
     "should be configured.",
     true},
    kDifferential};
const Collection item::sensor_avg_measurement{
    {"|en|Snsr Avg",
     "Sensor Averaging computes the average of the two sensors.Make sure both sensors are configured.", true},
    kAverage};
const Collection item::sensor_fg_measurement{{"|en|1st Good", "First Good.", true}, kFirstGood};
const Collection item::not_used_measurement{
    {"|en|NUM", "Used for re-mapping PV, SV, TV and QV if they are not used.", true}, kNotUsed};

const ItemArray item::deviceVariables{kDeviceVariablesTexts, kDeviceVariableElements};
const ItemArray item::burst_deviceVariables{kDeviceVariablesTexts, kDeviceVariableElements};

}  // namespace items::groups
