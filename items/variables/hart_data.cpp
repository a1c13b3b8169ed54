// HART data variables: the device's texts, date and final assembly number, the device-variable
// codes and polling address, the loop current with its alarm direction and transfer function,
// and the range it is scaled on.
#include "items/catalogue/variables.h"
#include "items/variables/analog_output_texts.h"

namespace items::vars {

using namespace items::analog_output;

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

// Size counts characters for packed ASCII, not bytes: HART packs four six-bit characters into
// three bytes, so these 32 characters travel as 24 bytes. Six bits leave room for 64 characters,
// so lowercase letters cannot be stored. The help is one string, because the compiler joins
// adjacent literals and puts nothing between them. Each piece therefore has to bring its own
// trailing space, and a comma between two pieces would split the help into two arguments.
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

// Half the length of message and twice that of tag: 16 characters, which pack into 12 bytes. Keep
// any new length a multiple of four, as 8, 16 and 32 are, so that the characters fill whole groups
// of three bytes. The length is part of the HART data layout, so changing it here alone would put
// this text out of step with the device.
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

// The three bytes are not one number. HART sends the day, the month and the year less 1900, one
// byte each, so 5 March 2024 travels as 5, 3, 124. The year byte ends at 255, which makes 2155 the
// last year that fits. Since the type is DATE and not a numeric one, the declaration takes no
// NumericDefaults, bounds or number formats, unlike final_assembly_number, which has the same
// size.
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
// These are defined directly, without DD_VARIABLE, because their whole content is the one shared
// array. An edit to kDeviceVariableCode therefore changes the four together; a code that must
// differ needs an array of its own. The array is constexpr at namespace scope, so it is ready
// before any dynamic initialization and lasts as long as the program. The qualified names only
// compile if item already declares them, so a fifth code needs its declaration there first.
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

// Zero is a real answer here, not a sign that nothing is set: 0 reads as High and 1 as Low. The
// entry texts are written in place, while the help comes from the shared analog output texts, so
// rewording that constant also changes its other users. LargestEnum is the highest code offered;
// an added entry 2 would need it raised to 2.
DD_VARIABLE(loop_alarm_code,
    Label("|en|Alarm Direction"),
    Help(kAlarmTypeHelp),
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
    Help(kPercentRangeHelp),
    Classes<2, VarClass::DYNAMIC>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat(".3f"),
    ConstantUnit("%|kt|%"));

// The label is spelled out here in four languages, but the texts for 0 and 1 are taken from
// transfer_function_code, so a wording change belongs in that table. Adding a function takes three
// steps: the code in the table, an Entry here and a higher LargestEnum. The class is given as a
// number, as for percentRange and the range ends, so a search for VarClass names misses it.
DD_VARIABLE(transfer_function,
    Label("Xfer fnctn|fr|Fonct tr|de|Uebertr.funkt.|kt|dennsou taipu"),
    Help(kTransferFunctionHelp),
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
    Help(kUpperRangeHelp),
    Classes<2>,
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat(".3f"),
    EditFormat("8.3f"));

// Keep the formats equal to those of upperRange_value, so that the two ends of the range show the
// same precision. In printf terms, 8.3f gives three decimals in a field at least eight wide:
// -100.5 becomes -100.500, which fills it exactly, and 4 becomes 4.000 with three leading spaces.
// No constant unit is set, unlike loopCurrent with mA and percentRange with %, so this declaration
// alone does not say what the number is measured in.
DD_VARIABLE(lowerRange_value,
    Label("|en|Lower Range Value"),
    Help(kLowerRangeHelp),
    Classes<2>,
    TypeCode(VarTypeCode::FLOAT),
    NumericDefaults,
    DisplayFormat(".3f"),
    EditFormat("8.3f"));

}  // namespace items::vars
