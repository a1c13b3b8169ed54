// Texts of the device description that suites of several items expect: the help the unit
// variables and the unit methods share, the descriptions the engineering-unit table holds for
// the units the other variables copy, and the help that several status bits share.
#pragma once

#include <map>
#include <string>

namespace testing_support {

inline const std::string kUnitsHelp =
    "Field Device Variable Unit- Engineering unit to be displayed with the Digital Value representation, Minimum "
    "Span, Upper Range Value, Lower Range Value, Lower Sensor Limit, and Upper Sensor Limit."
    "|fr|Unit? de variable d'instrument- Unit? physique ? afficher avec la repr?sentation num?rique, l'?tendue de "
    "mesure r?gl?e minimum, la valeur haute d'?chelle, la valeur basse d'?chelle, le maxi de gamme et le mini de "
    "gamme."
    "|de|Einheit Variable Feldger?t- Physikal.Einheit angezeigt mit dem digitalen Wert f?r min.Me?spanne, Me?ende, "
    "Me?anfang, untere Me?bereichsgrenze und obere Me?bereichsgrenze."
    "|kt|fwi-rudodebaisu bariaburu tanni - tanniha dezitaruti, saisyousupann, .b.Upper .e.rennziti, .b.Lower "
    ".e.rennziti, .b.Lower .e.sennsa-rimiltuto, .b.Upper .e.sennsa-rimiltutono hyouzini siyousaremasu.";

inline const std::map<int, std::string> kUnitTexts = {
    {32, "degC|fr|°C|de|°C|kt|.b.degC.e."}, {33, "degF|fr|°F|de|°F|kt|.b.degF.e."},
    {34, "degR|fr|°R|de|°R|kt|.b.degR.e."}, {35, "Kelvin|de|Kelvin|kt|.b.Kelvin.e."},
    {36, "mV|kt|.b.mV.e."},                 {37, "Ohms|fr|Ohms|de|Ohm|kt|o-mu"},
    {250, "|en|Not Used"},                  {251, "None|fr|N?ant|de|Kein|kt|nasi"},
};

// The help of status bits, each shared by several bits of the status bytes.
inline const std::string kAdCommunications = "|en|The device software detected an error in the A/D communications.";
inline const std::string kAdErrorsByte = "|en|The device has detected a problem in the A/D Hardware Errors Byte.";
inline const std::string kOperationStatusByte = "|en|The device has detected a problem in the Operation Status Byte.";
inline const std::string kStatusSummaryByte = "|en|The device has detected a problem in the Status Summary Byte.";
inline const std::string kSensorConnection =
    "|en|The device software detected a failure in the attached sensor. Check the connections and verify the sensor "
    "integrity.";
inline const std::string kOutsideSensorLimits = "|en|The computed sensor value is outside the sensor limits.";

}  // namespace testing_support
