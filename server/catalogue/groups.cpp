// The relations, item arrays and collections, each kind in device-description order.
#include "server/catalogue.h"

#include "items/groups/groups.h"

namespace server {

namespace {

constexpr auto unbuiltUnit = &Unbuilt<host::IUnitSpecifier>;
constexpr auto unbuiltRefresh = &Unbuilt<host::IRefreshSpecifier>;
constexpr auto unbuiltArray = &Unbuilt<host::IArrayAttrs>;
constexpr auto unbuiltCollection = &Unbuilt<host::ICollectionAttrs>;

constexpr CatalogueEntry<host::IUnitSpecifier> kUnitRelations[] = {
    {"scaling_units_relation", &items::groups::UnitSpecifier_scaling_units_relation},
    {"min_max_1_relation", &items::groups::UnitSpecifier_min_max_1_relation},
    {"min_max_2_relation", &items::groups::UnitSpecifier_min_max_2_relation},
    {"min_max_3_relation", &items::groups::UnitSpecifier_min_max_3_relation},
    {"min_max_4_relation", &items::groups::UnitSpecifier_min_max_4_relation},
    {"sensor1_measurement_relation", &items::groups::UnitSpecifier_sensor1_measurement_relation},
    {"sensor2_measurement_relation", &items::groups::UnitSpecifier_sensor2_measurement_relation},
    {"differential_measurement_relation", &items::groups::UnitSpecifier_differential_measurement_relation},
    {"average_measurement_relation", &items::groups::UnitSpecifier_average_measurement_relation},
    {"ambient_temp_relation", &items::groups::UnitSpecifier_ambient_temp_relation},
    {"first_good_relation", &items::groups::UnitSpecifier_first_good_relation},
    {"sensor_1_trim_relation", &items::groups::UnitSpecifier_sensor_1_trim_relation},
    {"sensor_2_trim_relation", &items::groups::UnitSpecifier_sensor_2_trim_relation},
    {"drift_limit_relation", &items::groups::UnitSpecifier_drift_limit_relation},
};

constexpr CatalogueEntry<host::IRefreshSpecifier> kRefreshRelations[] = {
    {"sensor_1_connection_relation", &items::groups::RefreshSpecifier_sensor_1_connection_relation},
    {"sensor_2_connection_relation", &items::groups::RefreshSpecifier_sensor_2_connection_relation},
    {"process_variable_range_values_relation", &items::groups::RefreshSpecifier_process_variable_range_values_relation},
    {"units_relation", &items::groups::RefreshSpecifier_units_relation},
    {"TC_resistance_status_111", &items::groups::RefreshSpecifier_TC_resistance_status_111},
    {"TC_resistance_status_211", &items::groups::RefreshSpecifier_TC_resistance_status_211},
};

constexpr CatalogueEntry<host::IArrayAttrs> kItemArrays[] = {
    {"dynamic_variables", &items::groups::ArrayAttrs_dynamic_variables},
    {"tracking_variables", unbuiltArray},
    {"deviceVariables", unbuiltArray},
    {"burst_deviceVariables", unbuiltArray},
};

constexpr CatalogueEntry<host::ICollectionAttrs> kCollections[] = {
    {"analog_io", &items::groups::CollectionAttrs_analog_io},
    {"scaling", &items::groups::CollectionAttrs_scaling},
    {"primary_variable", &items::groups::CollectionAttrs_primary_variable},
    {"secondary_variable", &items::groups::CollectionAttrs_secondary_variable},
    {"tertiary_variable", &items::groups::CollectionAttrs_tertiary_variable},
    {"quaternary_variable", &items::groups::CollectionAttrs_quaternary_variable},
    {"sensor_1_variables", unbuiltCollection},
    {"sensor_2_variables", unbuiltCollection},
    {"tracking_1_variables", unbuiltCollection},
    {"tracking_2_variables", unbuiltCollection},
    {"tracking_3_variables", unbuiltCollection},
    {"tracking_4_variables", unbuiltCollection},
    {"sensor1_measurement", unbuiltCollection},
    {"sensor2_measurement", unbuiltCollection},
    {"ambient_temperature", unbuiltCollection},
    {"differential_measurement", unbuiltCollection},
    {"sensor_avg_measurement", unbuiltCollection},
    {"sensor_fg_measurement", unbuiltCollection},
    {"not_used_measurement", unbuiltCollection},
};

}  // namespace

std::span<const CatalogueEntry<host::IUnitSpecifier>> UnitRelations() { return kUnitRelations; }
std::span<const CatalogueEntry<host::IRefreshSpecifier>> RefreshRelations() { return kRefreshRelations; }
std::span<const CatalogueEntry<host::IArrayAttrs>> ItemArrays() { return kItemArrays; }
std::span<const CatalogueEntry<host::ICollectionAttrs>> Collections() { return kCollections; }

}  // namespace server
