// HART data variables: the device's texts, date and final assembly number, the device-variable
// codes and polling address, the loop current with its alarm direction and transfer function,
// and the range it is scaled on.
#include "items/catalogue/variables.h"

namespace items::vars {

// Texts and date kept in the device. None sets handling: the host's default stands.
DD_VARIABLE(tag,
    Label("Tag|fr|R?f?rence|de|Instr.kennzeichen|kt|tagu"),
    Help("Tag- Text that is associated with the Field Device installation. This text can be used by the user in any "
         "way. A recommended use is as a unique label to a plant that correlates to a Field Device label: a plant "
         "drawing, or on a Control System. This variable is also used as a type of data link layer address handle."
         "|fr|R?f?rence- Texte associ? ? l'instrument. L'utilisateur peut se servir de ce texte comme il l'entend. Il "
         "est recommand? de l'utiliser pour faire r?f?rence ? un plan d'installation ou ? un syst?me de r?gulation. "
         "Cette variable est ?galement utilis?e comme pointeur de type d'adresse au niveau de la couche liaison de "
         "donn?es."
         "|de|Instrumentenkennz.- Text in Verbindung mit der Installation des Feldger?tes. Die Verwendung ist frei. "
         "Eine empfohlene Verwendung ist die f?r die eindeutige Kennzeichnung als Instrumentkennzeichen f?r das "
         "Feldger?t: in Zeichnungen oder im Proze?leitsystem Diese Variable wird auch verwendet als Adresse zur "
         "Datenverkn?pfung."
         "|kt|tagu - fwi-rudodebaisuno seltutini riyousareru tekisutonokotodesu. konotekisutoha yu-za-no ziyuuni "
         "tukaukotogadekimasu. tuuzyouha fwi-rudodebaisuni kannrennsita puranntode yuiitunoraberuwo siyousimasu: "
         "purannto dumennmataha konntoro-rusisutemuni siyousareteiruraberu. mata konohyouziha de-tarinnkureiya-no "
         "adoresukannrinimo siyousiteimasu."),
    Classes<VarClass::DEVICE>,
    TypeCode(VarTypeCode::PACKED_ASCII),
    Size(8));

DD_VARIABLE(message,
    Label("|en|Message"),
    Help("Message- Text that is associated with the Field Device. This text can be used by the user in any way. There "
         "is no recommended use."
         "|fr|Message- Texte associ? ? l'instrument. L'utilisateur peut se servir de ce texte comme il l'entend. Il "
         "n'y a pas d'utilisation particuli?re recommand?e."
         "|de|Nachricht- freier Text gespeichert im Feldger?t. Die Verwendung ist frei. Es gibt keine "
         "Anwendungsempfehlung."
         "|kt|meltuse-zi - fwi-rudodebaisuni kannsuru tekisutowo kirokudekimasu. konotekisutoha ziyuuni "
         "tukaukotogadekimasu. koreha supeltukuniha eikyousimasenn."),
    Classes<VarClass::DEVICE>,
    TypeCode(VarTypeCode::PACKED_ASCII),
    Size(32));

DD_VARIABLE(descriptor,
    Label("|en|Description"),
    Help("Descriptor- Text that is associated with the Field Device. This text can be used by the user in any way. "
         "There is no specific recommended use."
         "|fr|Descripteur- Texte associ? ? l'instrument. L'utilisateur peut se servir de ce texte comme il l'entend. "
         "Il n'y a pas d'utilisation particuli?re recommand?e."
         "|de|Beschreibung- freier Text gespeichert im Feldger?t. Die Verwendung ist frei. Es gibt keine "
         "Anwendungsempfehlung."
         "|kt|kizyutu - fwi-rudodebaisuni kannsuru tekisutowo kirokudekimasu. konotekisutoha ziyuuni "
         "tukaukotogadekimasu. koreha supeltukuniha eikyousimasenn."),
    Classes<VarClass::DEVICE>,
    TypeCode(VarTypeCode::PACKED_ASCII),
    Size(16));

DD_VARIABLE(date,
    Label("|en|Date"),
    Help("Date- Gregorian calendar date that is stored in the Field Device. This date can be used by the user in any "
         "way. There is no specific recommended use."
         "|fr|Date- Date du calendrier gr?gorien enregistr?e dans la m?moire de l'instrument. L'utilisateur peut se "
         "servir de cette date comme il l'entend. Il n'y a pas d'utilisation particuli?re recommand?e."
         "|de|Datum- ein Datum im Format des gregorianischen Kalenders kann im Feldger?t gespeichert werden. Die "
         "Verwendung ist frei. Es gibt keine Anwendungsempfehlung."
         "|kt|hiduke - fwi-rudodebaisuni guregoriann karennda- nohidukewo kirokudekimasu. konohidukeha ziyuuni "
         "tukaukotogadekimasu. koreha supeltukuniha eikyousimasenn."),
    Classes<VarClass::DEVICE>,
    TypeCode(VarTypeCode::DATE),
    Size(3));

// Three bytes: up to FFFFFF. Its edit format comes after the maximum.
DD_VARIABLE(final_assembly_number,
    Label("Final Assembly Num"),
    Help("Final Assembly Number- Number that is used for identification purposes, and is associated with the overall "
         "Field Device."
         "|fr|Num?ro d'ensemble final- Num?ro d'identification associ? ? l'ensemble de l'instrument."
         "|de|Werknummer- Nummer die eindeutig das komplette Feldger?t identifiziert."
         "|kt|seizoubanngou - fwi-rudodebaisuwo kakuninnya syougousurutokini siyousuru nannba-desu."),
    Classes<VarClass::DEVICE>,
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(3),
    NumericDefaults,
    MaxValue(Num(16777215)),
    EditFormat("8u"));

// Device-variable codes: indexes into the device variables, with no label, help or handling;
// the four are alike in every call.
constexpr Op kDeviceVariableCode[] = {
    Classes<VarClass::LOCAL>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("deviceVariables"),
};
const Definition item::device_variable_code_1{kDeviceVariableCode};
const Definition item::device_variable_code_2{kDeviceVariableCode};
const Definition item::device_variable_code_3{kDeviceVariableCode};
const Definition item::device_variable_code_4{kDeviceVariableCode};

// Write-only; its handling comes after the maximum.
DD_VARIABLE(polling_address,
    Label("|en|Polling Address"),
    Help("Polling Address- Address used by the Host to identify a Field Device, and changeable by the User to control: "
         "the Multidrop Mode for Analog Output 1), and the Analog Output Fixed Mode of Analog Output 1)."
         "|fr|Adresse- Adresse utilis?e par l'h?te pour identifier un instrument et modifiable par l'utilisateur pour "
         "mettre la sortie analogique 1 en mode multipoint avec courant constant."
         "|de|Aufrufadresse- durch das Abfragemedium verwendete Adresse zur eindeutigen Identifizierung des "
         "Feldger?tes, vom Anwender ?nderbar: Betriebsart Multikommunikation f?r Analogausgang 1, und Analogausgang 1 "
         "auf Festwert."
         "|kt|po-ru adoresu - adoresuha hosutoniyoru fwi-rudodebaisuno sikibetuya, marutidoroltupumo-do oyobi "
         "anarogusyuturyoku koteimo-dono anarogusyuturyoku1no konntoro-runi siyousaremasu."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(1),
    NumericDefaults,
    MaxValue(Num(15)),
    Handling<HandlingFlag::WRITE>);

// Loop current and range.
DD_VARIABLE(loopCurrent,
    Label("|en|Analog Output Value"),
    Help("Loop Current- loop current value as perceived by the device."),
    Classes<VarClass::ANALOG_OUTPUT, VarClass::DYNAMIC>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat(".3f"),
    EditFormat("8.3f"),
    ConstantUnit("mA|kt|.b.mA.e."));

DD_VARIABLE(loop_alarm_code,
    Label("|en|Alarm Direction"),
    Help("Analog Output Alarm Type- Defines how the Analog Output will respond when the Field Device detects that the "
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
         "eikyousimasenn."),
    Classes<VarClass::ANALOG_OUTPUT>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, "|en|High"),
    Entry(1, "|en|Low"));

// A display format of its own only: the edit format stays the default.
DD_VARIABLE(percentRange,
    Label("|en|Percent of Range"),
    Help("Percent of Range- Variable that tracks the Digital Value representation with respect to the range defined by "
         "the Lower Range Value and Upper Range Value, for normal operating modes. The units of this variable are "
         "always in percent."
         "|fr|Pourcentage d'?chelle- Variable qui, dans les modes de fonctionnement normaux, suit la repr?sentation "
         "num?rique sur l'?tendue de mesure d?finie par les valeurs haute et basse de l'?chelle. Cette variable est "
         "toujours exprim?e en pourcentage."
         "|de|Prozent Me?spanne- Variable, die den dig. Wert darstellt mit Bezug zur Me?spanne, die durch Me?anfang "
         "und Me?ende bestimmt ist. F?r normale Betriebsbedinungen. Die Einheit ist immer Prozent."
         "|kt|%rennzi - no-maru opere-thinngu mo-dodeno .b.Lower/Upper .e.rennzitiniyoru dezitaruti hyouzidesu. "
         "tanniha tuneni pa-senntodesu."),
    Classes<2, VarClass::DYNAMIC>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat(".3f"),
    ConstantUnit("%|kt|%"));

DD_VARIABLE(transfer_function,
    Label("Xfer fnctn|fr|Fonct tr|de|Uebertr.funkt.|kt|dennsou taipu"),
    Help("Transfer Function- Defines the transformation function that will be applied from the Field Device Variable "
         "to the Analog Output, and Percent Range. The Transfer Function does not affect the Digital Value "
         "representation."
         "|fr|Fonction de transfert- Relation entre la variable d'instrument et la sortie analogique ou le pourcentage "
         "de l'?chelle. La fonction de transfert est sans effet sur la repr?sentation num?rique."
         "|de|Uebertragungsfunktion- bestimmt die Umrechnungsfunktion im Feldger?t zum analogen Ausgang und "
         "Prozentwert der Me?spanne. Die Uebertragungsfunktion beeinflu?t den digitalen Wert nicht."
         "|kt|dennsou taipu - fwi-rudodebaisuno anarogusyuturyokuto pa-senntorennzino dennsou taipuwo teigisimasu. "
         "koreha dezitaruti hyouziniha eikyousimasenn."),
    Classes<2>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, CopyFrom("transfer_function_code")),
    Entry(1, CopyFrom("transfer_function_code")));

// The range ends: no handling of their own.
DD_VARIABLE(upperRange_value,
    Label("|en|Upper Range Value"),
    Help("Upper Range Value- Defines the operational endpoint from which the Analog Value, and the 100% point of the "
         "Percent Range are derived. In addition, the Upper Range Value defines an operational endpoint which the "
         "alarms associated with the Analog Value, and the alarms associated with the Digital Value representation are "
         "derived."
         "|fr|Valeur haute ?chelle- Valeur extr?me par rapport ? laquelle la valeur analogique, le point 100% de "
         "l'?chelle et les alarmes correspondantes sont d?finis."
         "|de|Me?ende- bestimmt den Endpunkt f?r das analoge Ausgangssignal und den 100% Punkt des entsprechenden "
         "Prozentbereiches. Zus?tzlich bestimmt das Me?ende einen Arbeits-Endpunkt von dem die Alarme f?r den "
         "Analogausgang, als auch f?r den entsprechenden digitalen Wert erlangt werden."
         "|kt|.b.URV (.e.altupa- rennzi baryu-) - anarogusyuturyokunitaisuru opere-syonnzyouno enndopoinntonokotode "
         "pa-sennto rennzino 100%ni soutousimasu."),
    Classes<2>,
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat(".3f"),
    EditFormat("8.3f"));

DD_VARIABLE(lowerRange_value,
    Label("|en|Lower Range Value"),
    Help("Lower Range Value- Defines the operational endpoint from which the Analog Value, and the 0% point of the "
         "Percent Range are derived. In addition, the Lower Range Value defines an operational endpoint which the "
         "alarms associated with the Analog Value, and the alarms associated with the Digital Value representation are "
         "derived."
         "|fr|Valeur basse ?chelle- Valeur extr?me par rapport ? laquelle la valeur analogique, le point 0% de "
         "l'?chelle et les alarmes correspondantes sont d?finis."
         "|de|Me?anfang- bestimmt den Anfangspunkt f?r das analoge Ausgangssignal und den 0% Punkt des entsprechenden "
         "Prozentbereiches. Zus?tzlich bestimmt der Me?anfang einen Arbeits-Endpunkt von dem die Alarme f?r den "
         "Analogausgang, als auch f?r den entsprechenden digitalen Wert erlangt werden."
         "|kt|.b.LRV (.e.roua- rennzi baryu-) - anarogusyuturyokunitaisuru opere-syonnzyouno enndopoinntonokotode "
         "pa-sennto rennzino 0%ni soutousimasu."),
    Classes<2>,
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat(".3f"),
    EditFormat("8.3f"));

}  // namespace items::vars
