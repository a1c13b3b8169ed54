// Helps that the analog output's variables share with the members of the collections over them:
// the alarm type, percent of range, transfer function and the range ends.
#pragma once

#include <string_view>

namespace items::analog_output {

inline constexpr std::string_view kAlarmTypeHelp =
    "Analog Output Alarm Type- Defines how the Analog Output will respond when the Field Device detects that the "
    "Analog Output may not be tracking the associated Field Device Variable. NOTE- The Digital Value "
    "representation may not be determinate."
    "|fr|Type d'alarme de sortie analogique- D?finit la fa?on dont se comporte la sortie analogique quand "
    "l'instrument d?tecte qu'il n'est pas certain que la sortie analogique suive la variable d'instrument "
    "correspondante. NOTA- La repr?sentation num?rique peut ?tre ind?termin?e."
    "|de|Analogausgang Alarmart- bestimmt das Verhalten des Analogausgangs, wenn das Feldger?t feststellt, da? "
    "der Analogausgang m?glicherweise nicht mehr in Uebereinstimmung mit der Variablen des Feldger?ts ist. "
    "ANMERKUNG- Der digitale Wert kann unbestimmt sein."
    "|kt|.b.AO .e.ara-mutaipu (anarogusyuturyoku ara-mutaipu) - anarogusyuturyokuga fwi-rudodebaisu bariaburuni "
    "tuizyuudekinaitokini anarogusyuturyokuwo dousuruka teigisimasu. .b.Note - .e.dezitaruti hyouziniha "
    "eikyousimasenn.";

inline constexpr std::string_view kPercentRangeHelp =
    "Percent of Range- Variable that tracks the Digital Value representation with respect to the range defined by "
    "the Lower Range Value and Upper Range Value, for normal operating modes. The units of this variable are "
    "always in percent."
    "|fr|Pourcentage d'?chelle- Variable qui, dans les modes de fonctionnement normaux, suit la repr?sentation "
    "num?rique sur l'?tendue de mesure d?finie par les valeurs haute et basse de l'?chelle. Cette variable est "
    "toujours exprim?e en pourcentage."
    "|de|Prozent Me?spanne- Variable, die den dig. Wert darstellt mit Bezug zur Me?spanne, die durch Me?anfang "
    "und Me?ende bestimmt ist. F?r normale Betriebsbedinungen. Die Einheit ist immer Prozent."
    "|kt|%rennzi - no-maru opere-thinngu mo-dodeno .b.Lower/Upper .e.rennzitiniyoru dezitaruti hyouzidesu. "
    "tanniha tuneni pa-senntodesu.";

inline constexpr std::string_view kTransferFunctionHelp =
    "Transfer Function- Defines the transformation function that will be applied from the Field Device Variable "
    "to the Analog Output, and Percent Range. The Transfer Function does not affect the Digital Value "
    "representation."
    "|fr|Fonction de transfert- Relation entre la variable d'instrument et la sortie analogique ou le pourcentage "
    "de l'?chelle. La fonction de transfert est sans effet sur la repr?sentation num?rique."
    "|de|Uebertragungsfunktion- bestimmt die Umrechnungsfunktion im Feldger?t zum analogen Ausgang und "
    "Prozentwert der Me?spanne. Die Uebertragungsfunktion beeinflu?t den digitalen Wert nicht."
    "|kt|dennsou taipu - fwi-rudodebaisuno anarogusyuturyokuto pa-senntorennzino dennsou taipuwo teigisimasu. "
    "koreha dezitaruti hyouziniha eikyousimasenn.";

inline constexpr std::string_view kUpperRangeHelp =
    "Upper Range Value- Defines the operational endpoint from which the Analog Value, and the 100% point of the "
    "Percent Range are derived. In addition, the Upper Range Value defines an operational endpoint which the "
    "alarms associated with the Analog Value, and the alarms associated with the Digital Value representation are "
    "derived."
    "|fr|Valeur haute ?chelle- Valeur extr?me par rapport ? laquelle la valeur analogique, le point 100% de "
    "l'?chelle et les alarmes correspondantes sont d?finis."
    "|de|Me?ende- bestimmt den Endpunkt f?r das analoge Ausgangssignal und den 100% Punkt des entsprechenden "
    "Prozentbereiches. Zus?tzlich bestimmt das Me?ende einen Arbeits-Endpunkt von dem die Alarme f?r den "
    "Analogausgang, als auch f?r den entsprechenden digitalen Wert erlangt werden."
    "|kt|.b.URV (.e.altupa- rennzi baryu-) - anarogusyuturyokunitaisuru opere-syonnzyouno enndopoinntonokotode "
    "pa-sennto rennzino 100%ni soutousimasu.";

inline constexpr std::string_view kLowerRangeHelp =
    "Lower Range Value- Defines the operational endpoint from which the Analog Value, and the 0% point of the "
    "Percent Range are derived. In addition, the Lower Range Value defines an operational endpoint which the "
    "alarms associated with the Analog Value, and the alarms associated with the Digital Value representation are "
    "derived."
    "|fr|Valeur basse ?chelle- Valeur extr?me par rapport ? laquelle la valeur analogique, le point 0% de "
    "l'?chelle et les alarmes correspondantes sont d?finis."
    "|de|Me?anfang- bestimmt den Anfangspunkt f?r das analoge Ausgangssignal und den 0% Punkt des entsprechenden "
    "Prozentbereiches. Zus?tzlich bestimmt der Me?anfang einen Arbeits-Endpunkt von dem die Alarme f?r den "
    "Analogausgang, als auch f?r den entsprechenden digitalen Wert erlangt werden."
    "|kt|.b.LRV (.e.roua- rennzi baryu-) - anarogusyuturyokunitaisuru opere-syonnzyouno enndopoinntonokotode "
    "pa-sennto rennzino 0%ni soutousimasu.";

}  // namespace items::analog_output
