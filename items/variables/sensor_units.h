// The engineering units a sensor input offers, chosen on the input's current sensor type, with the
// texts of the engineering-unit table copied at request time.
#pragma once

#include <string_view>

#include "items/catalogue/variables.h"

namespace items::vars {

inline constexpr std::string_view kSensor1Type = "sensor_1_type";
inline constexpr std::string_view kSensor2Type = "sensor_2_type";

inline constexpr Desc kUnitText = CopyFrom("units_code");

inline constexpr Op kOhmUnits[] = {Entry(37, kUnitText)};
inline constexpr Op kMillivoltUnits[] = {Entry(36, kUnitText)};
inline constexpr Op kEveryUnit[] = {Entry(32, kUnitText),  Entry(33, kUnitText), Entry(34, kUnitText),
                                    Entry(35, kUnitText),  Entry(36, kUnitText), Entry(37, kUnitText),
                                    Entry(250, kUnitText), Entry(251, kUnitText)};
inline constexpr Op kResistanceThermometerUnits[] = {Entry(32, kUnitText), Entry(33, kUnitText), Entry(34, kUnitText),
                                                     Entry(35, kUnitText), Entry(37, kUnitText)};
inline constexpr Op kThermocoupleUnits[] = {Entry(32, kUnitText), Entry(33, kUnitText), Entry(34, kUnitText),
                                            Entry(35, kUnitText), Entry(36, kUnitText)};

// Ohms alone for an ohm input (0), millivolts alone for a millivolt input (128), every unit when
// the input is not used (250), temperatures and ohms up to type 16, temperatures and millivolts
// above. The tests go in that order, each reading the type anew; the first that holds chooses,
// and a number that is no sensor type falls to the last two like any other.
template <const std::string_view& Type>
struct SensorUnits {
  static constexpr CondNode kOhm[] = {Is(Type, Cmp::EQ, 0)};
  static constexpr CondNode kMillivolt[] = {Is(Type, Cmp::EQ, 128)};
  static constexpr CondNode kNotUsed[] = {Is(Type, Cmp::EQ, 250)};
  static constexpr CondNode kResistance[] = {Is(Type, Cmp::LE, 16)};
  static constexpr Op kByResistance[] = {If(kResistance, kResistanceThermometerUnits, kThermocoupleUnits)};
  static constexpr Op kByNotUsed[] = {If(kNotUsed, kEveryUnit, kByResistance)};
  static constexpr Op kByMillivolt[] = {If(kMillivolt, kMillivoltUnits, kByNotUsed)};
  static constexpr Op kChoice = If(kOhm, kOhmUnits, kByMillivolt);
};

}  // namespace items::vars
