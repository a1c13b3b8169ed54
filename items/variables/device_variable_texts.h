// Helps that the device variables' own variables and the members of their collections share: the
// unit, digital value, sensor limits, minimum span, damping value and serial number.
#pragma once

#include <string_view>

namespace items::device_variables {

inline constexpr std::string_view kUnitsHelp =
    "Field Device Variable Unit- Engineering unit to be displayed with the Digital Value representation, Minimum "
    "Span, Upper Range Value, Lower Range Value, Lower Sensor Limit, and Upper Sensor Limit."
    "|fr|Unit? de variable d'instrument- Unit? physique ? afficher avec la repr?sentation num?rique, l'?tendue de "
    "mesure r?gl?e minimum, la valeur haute d'?chelle, la valeur basse d'?chelle, le maxi de gamme et le mini de "
    "gamme."
    "|de|Einheit Variable Feldger?t- Physikal.Einheit angezeigt mit dem digitalen Wert f?r min.Me?spanne, Me?ende, "
    "Me?anfang, untere Me?bereichsgrenze und obere Me?bereichsgrenze."
    "|kt|fwi-rudodebaisu bariaburu tanni - tanniha dezitaruti, saisyousupann, .b.Upper .e.rennziti, .b.Lower "
    ".e.rennziti, .b.Lower .e.sennsa-rimiltuto, .b.Upper .e.sennsa-rimiltutono hyouzini siyousaremasu.";

inline constexpr std::string_view kValueHelp =
    "Field Device Variable Value- Digital value that changes magnitude with respect to time with no user "
    "intervention."
    "|fr|Valeur de variable d'instrument- Valeur num?rique qui varie dans le temps sans l'intervention de "
    "l'utilisateur."
    "|de|Wert Variable Feldger?t- digitaler Wert, der sich ohne Zutun des Anwenders zeitweise ver?ndert."
    "|kt|fwi-rudodebaisu bariaburu - dezitarutiha zikannni ookikukannkeisi yu-za-no kannsyouniha eikyousaremasenn.";

inline constexpr std::string_view kUpperLimitHelp =
    "Upper Sensor Limit Value- Defines the maximum usable value for the Upper Range Value."
    "|fr|Maxi de gamme de capteur- Valeur maximum qu'on peut donner ? la valeur haute de l'?chelle."
    "|de|Wert obere Me?bereichsgrenze- bestimmt den max.nutzbaren Wert f?r das Me?ende."
    "|kt|.b.USL.e.ti (altupa- sennsa- rimiltutoti) - .b.Upper .e.rennzitide siyoudekiru saikouno ataiwo "
    "simesiteimasu.";

// The French part says "maximum" here too; it stands as written.
inline constexpr std::string_view kLowerLimitHelp =
    "Lower Sensor Limit Value- Defines the minimum usable value for the Lower Range Value."
    "|fr|Mini de gamme de capteur- Valeur maximum qu'on peut donner ? la valeur basse de l'?chelle."
    "|de|Wert untere Me?bereichsgrenze- bestimmt den min.nutzbaren Wert f?r den Me?anfang."
    "|kt|.b.LSL.e.ti (roua- sennsa- rimiltutoti) - .b.Lower .e.rennzitide siyoudekiru saisyouno ataiwo "
    "simesiteimasu.";

inline constexpr std::string_view kMinimumSpanHelp =
    "Minimum Span Value- Defines the smallest allowable difference between the Upper Range Value and the Lower Range "
    "Value."
    "|fr|Etendue de mesure r?gl?e minimum- Ecart minimum admissible entre les valeurs haute et basse de l'?chelle."
    "|de|Wert min.Me?spanne- bestimmt die kleinste zul?ssige Differenz zwischen Me?anfang und Me?ende."
    "|kt|saisyou supann - .b.Lower .e.rennzitikara .b.Upper .e.rennzitimadeno siyoudekiru saisyouhabawo "
    "simesiteimasu.";

inline constexpr std::string_view kDampingHelp =
    "Damping Value- Damping time constant applied to both the Digital Value representation and Analog Value of the "
    "respective Analog Output. The units of this variable are always in seconds."
    "|fr|Amortissement- Constante de temps d'amortissement appliqu?e ? la repr?sentation num?rique et ? la valeur "
    "analogique de la sortie analogique correspondante. Cette variable est toujours exprim?e en secondes."
    "|de|D?mpfungswert- D?mpfungszeit, die auf den digitalen Ausgangswert als auch auf den entsprechenden analogen "
    "Ausgang wirkt. Die Angabe erfolgt immer in Sekunden."
    "|kt|dannpinngu - dannpinngu taimuha dezitaruhyouzito anarogusyuturyokunikannkeisuru anarogubaryu-no ryouhouni "
    "sayousimasu. tannihatuneni byoude arawasimasu.";

// No Japanese part.
inline constexpr std::string_view kSerialNumberHelp =
    "Sensor Serial Number- Uniquely identifies the sensor from which the Digital Value representation or Field "
    "Device variable is primarily derived."
    "|fr|Num?ro de s?rie de capteur- Identifie de fa?on unique le capteur pour lequel la repr?sentation num?rique ou "
    "la variable d'instrument sont d?finies."
    "|de|Sensor Seriennummer- bestimmt eindeutig den Sensor von dem der digitale Wert oder die Variable des "
    "Feldger?tes haupts?chlich erlangt wird.";

}  // namespace items::device_variables
