// The four min/max tracking parameter sets: the item array over them and the collection of each.
// The tracking commands reach the variables of set k as element k and these member names, and the
// selector of a set takes its valid values from the element indexes.
#include "items/catalogue/groups.h"

namespace items::groups {

using host::ItemKind;

// Label and help are passed, empty, help first.
constexpr Texts kNoTexts{.label = "", .help = "", .helpFirst = true, .always = true};

constexpr Element kTrackingSets[] = {
    {1, "tracking_1_variables", ItemKind::COLLECTION},
    {2, "tracking_2_variables", ItemKind::COLLECTION},
    {3, "tracking_3_variables", ItemKind::COLLECTION},
    {4, "tracking_4_variables", ItemKind::COLLECTION},
};
const ItemArray item::tracking_variables{kNoTexts, kTrackingSets};

#define DD_TRACKING_SET(k)                                                  \
  constexpr Member kTrackingSet##k[] = {                                    \
      {"TRACKING_VARIABLE", Item("tracked_device_variable_" #k)},           \
      {"TRACKING_MIN_MAX_UNITS", Item("min_max_units_" #k)},                \
      {"TRACKING_MAX", Item("max_value_" #k)},                              \
      {"TRACKING_MIN", Item("min_value_" #k)},                              \
  };                                                                        \
  const Collection item::tracking_##k##_variables { kNoTexts, kTrackingSet##k }

DD_TRACKING_SET(1);
DD_TRACKING_SET(2);
DD_TRACKING_SET(3);
DD_TRACKING_SET(4);
#undef DD_TRACKING_SET

}  // namespace items::groups
