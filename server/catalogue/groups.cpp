// The relations, item arrays and collections, each kind in device-description order.
#include "server/catalogue.h"

namespace server {

namespace {

constexpr auto unbuiltUnit = &Unbuilt<host::IUnitSpecifier>;
constexpr auto unbuiltRefresh = &Unbuilt<host::IRefreshSpecifier>;
constexpr auto unbuiltArray = &Unbuilt<host::IArrayAttrs>;
constexpr auto unbuiltCollection = &Unbuilt<host::ICollectionAttrs>;

constexpr CatalogueEntry<host::IUnitSpecifier> kUnitRelations[] = {
    {"scaling_units_relation", unbuiltUnit},
    {"min_max_1_relation", unbuiltUnit},
    {"min_max_2_relation", unbuiltUnit},
    {"min_max_3_relation", unbuiltUnit},
    {"min_max_4_relation", unbuiltUnit},
    {"sensor1_measurement_relation", unbuiltUnit},
    {"sensor2_measurement_relation", unbuiltUnit},
    {"differential_measurement_relation", unbuiltUnit},
    {"average_measurement_relation", unbuiltUnit},
    {"ambient_temp_relation", unbuiltUnit},
    {"first_good_relation", unbuiltUnit},
    {"sensor_1_trim_relation", unbuiltUnit},
    {"sensor_2_trim_relation", unbuiltUnit},
    {"drift_limit_relation", unbuiltUnit},
};

constexpr CatalogueEntry<host::IRefreshSpecifier> kRefreshRelations[] = {
    {"sensor_1_connection_relation", unbuiltRefresh},
    {"sensor_2_connection_relation", unbuiltRefresh},
    {"process_variable_range_values_relation", unbuiltRefresh},
    {"units_relation", unbuiltRefresh},
    {"TC_resistance_status_111", unbuiltRefresh},
    {"TC_resistance_status_211", unbuiltRefresh},
};

constexpr CatalogueEntry<host::IArrayAttrs> kItemArrays[] = {
    {"dynamic_variables", unbuiltArray},
    {"tracking_variables", unbuiltArray},
    {"deviceVariables", unbuiltArray},
    {"burst_deviceVariables", unbuiltArray},
};

constexpr CatalogueEntry<host::ICollectionAttrs> kCollections[] = {
    {"analog_io", unbuiltCollection},
    {"scaling", unbuiltCollection},
    {"primary_variable", unbuiltCollection},
    {"secondary_variable", unbuiltCollection},
    {"tertiary_variable", unbuiltCollection},
    {"quaternary_variable", unbuiltCollection},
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
