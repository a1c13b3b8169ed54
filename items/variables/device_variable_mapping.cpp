// Device-variable codes: the device variable that commands 53 to 56 address, the four that are
// mapped to the dynamic variables, and the burst message's command and slots. The codes are
// indexes into the device-variable arrays; their valid values are whatever the host's array holds
// at the time of the request.
#include "items/catalogue/variables.h"

namespace items::vars {

// No handling: the host's default stands.
DD_VARIABLE(device_variable_code,
    Label("Device Variable"),
    Help("Index into Dynamic Variables Array- An index that identifies a Field Device Variable that is dynamic with "
         "respect to time, with no user input."
         "|fr|Index de groupe de variables dynamiques- Index identifiant une variable d'instrument qui varie en "
         "fonction du temps sans intervention de l'utilisateur."
         "|de|Index in Aufstellung dynamischer Variablen- ein Index zur Identifizierung einer Feldger?te Variablen, "
         "die ohne Zutun des Bedieners sich ?ndern kann."),
    Classes<VarClass::LOCAL>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("deviceVariables"));

// The mapping codes: a change warns the user through an edit action; no handling either.
DD_VARIABLE(primary_variable_code,
    Label("|en|Primary Variable"),
    Help("Primary Index into Dynamic Variables Array- An index location, that indicates which Field Device dynamic "
         "variable has been mapped into the Primary Variable dynamic variable."
         "|fr|Index primaire de groupe de variables dynamiques- Index indiquant ? quelle variable dynamique "
         "d'instrument correspond la variable dynamique primaire."
         "|de|Erster Index in der Aufstellung dynamischer Variablen- ein Indexort, der anzeigt welche dynamische "
         "Variable eines Feldger?tes eingetragen wurde als erste dynamische Variable."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("deviceVariables"),
    EditAction("warning_message"));

DD_VARIABLE(secondary_variable_code,
    Label("|en|Second Variable"),
    Help("Secondary Index into Dynamic Variables Array- An index location, that indicates which Field Device dynamic "
         "variable has been mapped into the Secondary Variable dynamic variable."
         "|fr|Index secondaire de groupe de variables dynamiques- Index indiquant ? quelle variable dynamique "
         "d'instrument correspond la variable dynamique secondaire."
         "|de|Zweiter Index in der Aufstellung dynamischer Variablen- ein Indexort, der anzeigt welche dynamische "
         "Variable eines Feldger?tes eingetragen wurde als zweite dynamische Variable."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("deviceVariables"),
    EditAction("warning_message"));

DD_VARIABLE(tertiary_variable_code,
    Label("|en|Third Variable"),
    Help("Tertiary Index into Dynamic Variables Array- An index location, that indicates which Field Device dynamic "
         "variable has been mapped into the Tertiary Variable dynamic variable."
         "|fr|Index tertiaire de groupe de variables dynamiques- Index indiquant ? quelle variable dynamique "
         "d'instrument correspond la variable dynamique tertiaire."
         "|de|Dritter Index in der Aufstellung dynamischer Variablen- ein Indexort, der anzeigt welche dynamische "
         "Variable eines Feldger?tes eingetragen wurde als dritte dynamische Variable."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("deviceVariables"),
    EditAction("warning_message"));

DD_VARIABLE(quaternary_variable_code,
    Label("|en|Fourth Variable"),
    Help("Quaternary Index into Dynamic Variables Array- An index location, that indicates which Field Device dynamic "
         "variable has been mapped into the Quaternary Variable dynamic variable."
         "|fr|Index quatri?me de groupe de variables dynamiques- Index indiquant ? quelle variable dynamique "
         "d'instrument correspond la variable dynamique quatri?me."
         "|de|Vierter Index in der Aufstellung dynamischer Variablen- ein Indexort, der anzeigt welche dynamische "
         "Variable eines Feldger?tes eingetragen wurde als vierte dynamische Variable."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("deviceVariables"),
    EditAction("warning_message"));

// The burst settings are written to the device and never read back: WRITE without READ, set after
// the entries or the valid indexes.
DD_VARIABLE(burst_command_number,
    Label("|en|Message 1 Content"),
    Help("Burst Option- Selects the variable(s) that will be Bursted if Burst Mode is enabled."
         "|fr|Option de mode rafale- Choix de la ou des variables dont la valeur sera transmise en mode rafale si "
         "celui-ci est activ?."
         "|de|Burst-Option- Auswahl der Variable(n), die bei aktivierter Burst-Betriebsart ausgesendet werden."
         "|kt|ba-suto opusyonn - ba-sutomo-doga .b.On.e.ninaltuteirutokini ba-sutosyuturyokuno opusyonnwo "
         "senntakudekimasu."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(110),
    Entry(110, "Dynamic Variables"),
    Entry(33, "Process Variables"),
    Entry(3, "|en|PV, SV, TV and QV"),
    Entry(2, "|en|Percent of Range"),
    Entry(1, "|en|PV Only"),
    Handling<HandlingFlag::WRITE>);

DD_VARIABLE(burst_variable_code_1,
    Label("|en|First Variable"),
    Help("Burst Variable Slot 1- Device variable code assigned to slot 1 to be read in burst mode."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("burst_deviceVariables"),
    Handling<HandlingFlag::WRITE>);

DD_VARIABLE(burst_variable_code_2,
    Label("|en|Second Variable"),
    Help("Burst Variable Slot 2- Device variable code assigned to slot 2 to be read in burst mode."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("burst_deviceVariables"),
    Handling<HandlingFlag::WRITE>);

DD_VARIABLE(burst_variable_code_3,
    Label("|en|Third Variable"),
    Help("Burst Variable Slot 3- Device variable code assigned to slot 3 to be read in burst mode."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("burst_deviceVariables"),
    Handling<HandlingFlag::WRITE>);

DD_VARIABLE(burst_variable_code_4,
    Label("|en|Fourth Variable"),
    Help("Burst Variable Slot 4- Device variable code assigned to slot 4 to be read in burst mode."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::INDEX),
    Size(1),
    IndexArray("burst_deviceVariables"),
    Handling<HandlingFlag::WRITE>);

}  // namespace items::vars
