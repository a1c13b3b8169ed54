// The analog output and the four dynamic variables: their collections, the item array over them,
// and the unit and refresh relations that follow the current mapping of the dynamic variables.
#include "items/catalogue/groups.h"
#include "items/variables/analog_output_texts.h"

namespace items::groups {

using host::ItemKind;
using namespace items::analog_output;

constexpr std::string_view kAnalogInput = "AI|fr|Entr?e analogique|de|Analogeingang|kt|.b.AI.e.";
constexpr std::string_view kAnalogInputHelp =
    "Analog Input- Takes a process input that has engineering units and may perform the following operations to "
    "that input: scale to create a percent range, apply a transfer function, ..."
    "|fr|Entr?e analogique- Prend une grandeur d'entr?e avec des unit?s physiques et peut effectuer les "
    "op?rations suivantes sur cette grandeur d'entr?e : mise ? l'?chelle pour cr?er une ?tendue de mesure en "
    "pourcentage, appliquer une fonction de transfert ..."
    "|de|Analogeingang- Nimmt einen Proze?eingang mit phys.Einheit und kann folgende Operationen durchf?hren: "
    "skalieren um einen Prozentbereich darzustellen, Uebertrag.funkt. anwenden, ...";
constexpr Texts kAnalogInputTexts{kAnalogInput, kAnalogInputHelp};

constexpr Member kAnalogIo[] = {
    {"ALARM_CODE", Item("loop_alarm_code"), "", kAlarmTypeHelp},
    {"ANALOG_VALUE", Item("loopCurrent"), "",
     "Analog Output Value- Value that tracks the Digital Value representation, under normal operating modes."
     "|fr|Valeur de sortie analogique- Valeur qui suit la repr?sentation num?rique dans les modes de "
     "fonctionnement normaux."
     "|de|Wert Analogausgang- Wert der direkt der digitalen Variable folgt, unter normalen Betriebsbedingungen."
     "|kt|.b.AO (.e.anarogusyuturyokuti) - no-maru opere-thinngu mo-dodeno dezitarutide hyouzisimasu."},
};
const Collection item::analog_io{kAnalogInputTexts, kAnalogIo};

// Units of whichever device variable is mapped to the primary variable now.
constexpr Ref kRangeUnits{.array = "deviceVariables",
                          .indexVariable = "primary_variable_code",
                          .member = "DIGITAL_UNITS",
                          .pos = {kMainSource, 433, 73}};

constexpr Member kScaling[] = {
    {"RANGE_UNITS", Runtime(kRangeUnits), "Rnge unit|fr|Unit? ?chelle|de|Einheit|kt|rennzi tanni",
     "Range Unit- Engineering unit to be displayed with the Upper Range Value and Lower Range Value."
     "|fr|Unit? d'?chelle- Unit? physique ? afficher avec les valeurs haute et basse de l'?chelle."
     "|de|Einheit- angezeigte physikal.Einheit mit den Werten f?r Me?anfang und Me?ende."
     "|kt|rennzi tanni - tanniha .b.Upper .e.rennzitito .b.Lower .e.rennzitino hyouzini siyousaremasu."},
    {"LOWER_RANGE_VALUE", Item("lowerRange_value"), "", kLowerRangeHelp},
    {"UPPER_RANGE_VALUE", Item("upperRange_value"), "", kUpperRangeHelp},
    {"PERCENT_RANGE", Item("percentRange"), "", kPercentRangeHelp},
    {"TRANSFER_FUNCTION", Item("transfer_function"), "Xfer fnctn|fr|Fonct tr|de|Uebertr.funkt.|kt|dennsou taipu",
     kTransferFunctionHelp},
};
const Collection item::scaling{kAnalogInputTexts, kScaling};

// The device variable mapped to each dynamic variable now: deviceVariables[mapping].
constexpr Ref MappedDevice(std::string_view mapping, std::int32_t line) {
  return {.array = "deviceVariables", .indexVariable = mapping, .pos = {kMainSource, line, 61}};
}
constexpr Ref kPrimaryDevice = MappedDevice("primary_variable_code", 365);
constexpr Ref kSecondaryDevice = MappedDevice("secondary_variable_code", 372);
constexpr Ref kTertiaryDevice = MappedDevice("tertiary_variable_code", 379);
constexpr Ref kQuaternaryDevice = MappedDevice("quaternary_variable_code", 386);

constexpr Member kPrimary[] = {
    {"DEVICE_VARIABLE", Runtime(kPrimaryDevice)},
    {"RANGING", Item("scaling", ItemKind::COLLECTION)},
    {"DAQ", Item("analog_io", ItemKind::COLLECTION)},
};
constexpr Member kSecondary[] = {{"DEVICE_VARIABLE", Runtime(kSecondaryDevice)}};
constexpr Member kTertiary[] = {{"DEVICE_VARIABLE", Runtime(kTertiaryDevice)}};
constexpr Member kQuaternary[] = {{"DEVICE_VARIABLE", Runtime(kQuaternaryDevice)}};

constexpr Element kDynamicVariables[] = {
    {0, "primary_variable", ItemKind::COLLECTION},
    {1, "secondary_variable", ItemKind::COLLECTION},
    {2, "tertiary_variable", ItemKind::COLLECTION},
    {3, "quaternary_variable", ItemKind::COLLECTION},
};

// The unit of the range values follows the device variable mapped to the primary variable.
constexpr Ref kScalingUnits{.array = "deviceVariables",
                            .indexVariable = "primary_variable_code",
                            .member = "DIGITAL_UNITS",
                            .pos = {kMainSource, 392, 52}};

constexpr std::string_view kScalingDependents[] = {"upperRange_value", "lowerRange_value"};
constexpr std::string_view kMinMax1[] = {"max_value_1", "min_value_1"};
constexpr std::string_view kMinMax2[] = {"max_value_2", "min_value_2"};
constexpr std::string_view kMinMax3[] = {"max_value_3", "min_value_3"};
constexpr std::string_view kMinMax4[] = {"max_value_4", "min_value_4"};
constexpr std::string_view kSensor1[] = {"sensor1_digital_value", "sensor1_upper_sensor_limit",
                                         "sensor1_lower_sensor_limit", "sensor1_minimum_span"};
constexpr std::string_view kSensor2[] = {"sensor2_digital_value", "sensor2_upper_sensor_limit",
                                         "sensor2_lower_sensor_limit", "sensor2_minimum_span"};
constexpr std::string_view kDifferential[] = {"differential_digital_value", "differential_upper_sensor_limit",
                                              "differential_lower_sensor_limit", "differential_minimum_span"};
constexpr std::string_view kAverage[] = {"average_digital_value", "average_upper_sensor_limit",
                                         "average_lower_sensor_limit", "average_minimum_span"};
constexpr std::string_view kAmbient[] = {"electronics_temperature_digital_value",
                                         "electronics_temperature_upper_sensor_limit",
                                         "electronics_temperature_lower_sensor_limit",
                                         "electronics_temperature_minimum_span"};
constexpr std::string_view kFirstGood[] = {"first_good_digital_value", "first_good_upper_sensor_limit",
                                           "first_good_lower_sensor_limit", "first_good_minimum_span"};
constexpr std::string_view kTrim1[] = {"sensor_1_upper_trim_point_limit", "sensor_1_lower_trim_point_limit",
                                       "sensor_1_upper_trim_point_value", "sensor_1_lower_trim_point_value"};
constexpr std::string_view kTrim2[] = {"sensor_2_upper_trim_point_limit", "sensor_2_lower_trim_point_limit",
                                       "sensor_2_upper_trim_point_value", "sensor_2_lower_trim_point_value"};
constexpr std::string_view kDrift[] = {"drift_limit"};

// dynamic_variables[0].M1.M2: the primary variable's groups, whatever it is mapped to.
constexpr Ref PrimaryRef(std::string_view m1, std::string_view m2, std::int32_t line, std::int32_t elementColumn,
                         std::int32_t memberColumn) {
  return {.array = "dynamic_variables",
          .member = m1,
          .member2 = m2,
          .pos = {kRelationsSource, line, elementColumn},
          .memberColumn = memberColumn};
}
constexpr Ref kRef1 = PrimaryRef("RANGING", "UPPER_RANGE_VALUE", 142, 28, 36);
constexpr Ref kRef2 = PrimaryRef("RANGING", "LOWER_RANGE_VALUE", 143, 28, 36);
constexpr Ref kRef3 = PrimaryRef("RANGING", "UPPER_RANGE_VALUE", 172, 28, 36);
constexpr Ref kRef4 = PrimaryRef("RANGING", "LOWER_RANGE_VALUE", 173, 28, 36);
constexpr Ref kRef5 = PrimaryRef("DEVICE_VARIABLE", "DIGITAL_VALUE", 183, 27, 43);
constexpr Ref kRef6 = PrimaryRef("RANGING", "UPPER_RANGE_VALUE", 181, 27, 35);
constexpr Ref kRef7 = PrimaryRef("RANGING", "LOWER_RANGE_VALUE", 182, 27, 35);

// What a sensor's connection changes: the limits of its own and the derived device variables,
// its trim, the drift units and the range values.
#define SENSOR_CONNECTION_UPDATE(own, trim, upper, lower)                                                     \
  {                                                                                                           \
    Item(own "_digital_units"), Item(own "_upper_sensor_limit"), Item(own "_lower_sensor_limit"),             \
        Item(own "_minimum_span"), Item("differential_digital_units"), Item("differential_upper_sensor_limit"), \
        Item("differential_lower_sensor_limit"), Item("differential_minimum_span"), Item("average_digital_units"), \
        Item("average_upper_sensor_limit"), Item("average_lower_sensor_limit"), Item("average_minimum_span"),   \
        Item("first_good_digital_units"), Item("first_good_upper_sensor_limit"),                               \
        Item("first_good_lower_sensor_limit"), Item("first_good_minimum_span"), Item(trim "_upper_lower_trim_units"), \
        Item(trim "_upper_trim_point_limit"), Item(trim "_lower_trim_point_limit"),                            \
        Item(trim "_upper_trim_point_value"), Item(trim "_lower_trim_point_value"), Item("drift_limit_units"), \
        Runtime(upper), Runtime(lower)                                                                        \
  }
constexpr RefreshEntry kSensor1Update[] = SENSOR_CONNECTION_UPDATE("sensor1", "sensor_1", kRef1, kRef2);
constexpr RefreshEntry kSensor2Update[] = SENSOR_CONNECTION_UPDATE("sensor2", "sensor_2", kRef3, kRef4);
#undef SENSOR_CONNECTION_UPDATE
constexpr RefreshEntry kSensor1Watch[] = {Item("sensor_1_connection"), Item("sensor_1_type")};
constexpr RefreshEntry kSensor2Watch[] = {Item("sensor_2_connection"), Item("sensor_2_type")};
constexpr RefreshEntry kRangeValuesUpdate[] = {Runtime(kRef5)};
constexpr RefreshEntry kRangeValuesWatch[] = {Runtime(kRef6), Runtime(kRef7)};
constexpr RefreshEntry kUnitsUpdate[] = {Item("drift_limit_units")};
constexpr RefreshEntry kUnitsWatch[] = {Item("sensor1_digital_units")};
constexpr RefreshEntry kTc1Update[] = {Item("tc_resistance_status_1")};
constexpr RefreshEntry kTc1Watch[] = {Item("calibrator_mode"), Item("tc_resistance_mode_code_1")};
constexpr RefreshEntry kTc2Update[] = {Item("tc_resistance_status_2")};
constexpr RefreshEntry kTc2Watch[] = {Item("calibrator_mode"), Item("tc_resistance_mode_code_2")};

const Collection item::primary_variable{{}, kPrimary};
const Collection item::secondary_variable{{}, kSecondary};
const Collection item::tertiary_variable{{}, kTertiary};
const Collection item::quaternary_variable{{}, kQuaternary};
const ItemArray item::dynamic_variables{{}, kDynamicVariables};
const UnitRelation item::scaling_units_relation{Runtime(kScalingUnits), kScalingDependents};
const UnitRelation item::min_max_1_relation{Item("min_max_units_1"), kMinMax1};
const UnitRelation item::min_max_2_relation{Item("min_max_units_2"), kMinMax2};
const UnitRelation item::min_max_3_relation{Item("min_max_units_3"), kMinMax3};
const UnitRelation item::min_max_4_relation{Item("min_max_units_4"), kMinMax4};
const UnitRelation item::sensor1_measurement_relation{Item("sensor1_digital_units"), kSensor1};
const UnitRelation item::sensor2_measurement_relation{Item("sensor2_digital_units"), kSensor2};
const UnitRelation item::differential_measurement_relation{Item("differential_digital_units"), kDifferential};
const UnitRelation item::average_measurement_relation{Item("average_digital_units"), kAverage};
const UnitRelation item::ambient_temp_relation{Item("electronics_temperature_digital_units"), kAmbient};
const UnitRelation item::first_good_relation{Item("first_good_digital_units"), kFirstGood};
const UnitRelation item::sensor_1_trim_relation{Item("sensor_1_upper_lower_trim_units"), kTrim1};
const UnitRelation item::sensor_2_trim_relation{Item("sensor_2_upper_lower_trim_units"), kTrim2};
const UnitRelation item::drift_limit_relation{Item("drift_limit_units"), kDrift};
const RefreshRelation item::sensor_1_connection_relation{kSensor1Update, kSensor1Watch};
const RefreshRelation item::sensor_2_connection_relation{kSensor2Update, kSensor2Watch};
const RefreshRelation item::process_variable_range_values_relation{kRangeValuesUpdate, kRangeValuesWatch};
const RefreshRelation item::units_relation{kUnitsUpdate, kUnitsWatch};
const RefreshRelation item::TC_resistance_status_111{kTc1Update, kTc1Watch};
const RefreshRelation item::TC_resistance_status_211{kTc2Update, kTc2Watch};

}  // namespace items::groups
