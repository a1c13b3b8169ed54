// HART identity and revision variables: who made the device, which model, its write protection,
// physical layer and operating mode; the preamble counts, revision levels and serial number.
#include "items/catalogue/variables.h"

namespace items::vars {

// Identity: enumerations over the maker's and the model's HART codes; the signalling code and the
// operating mode take their texts from the common code tables at request time.
DD_VARIABLE(manufacturer_id,
    Label("Manufacturer|fr|Fabricant|de|Hersteller|kt|me-ka-"),
    Help("Manufacturer Identification Code- References a specific manufacturer, which is usually a company name, that "
         "is responsible for the manufacture of this Field Device."
         "|fr|Code d'identification de fabricant- D?signe un fabricant particulier. C'est g?n?ralement le nom de "
         "l'entreprise responsable de la fabrication de l'instrument."
         "|de|Herstellerkennzeichen- kennzeichnet eindeutig den Hersteller des Feldger?tes. Ueblicherweise der Name "
         "der Firma, die das entsprechende Feldger?t herstellt."
         "|kt|me-ka- sikibetu ko-do - tuuzyou kaisyameiwo siyousi, fwi-rudodebaisuno seizouzyouno sekininnsyawo "
         "meikakunisimasu."),
    Classes<VarClass::HART>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(124),
    Entry(124, "Brenmoor|kt|burennmu-a"));

// A separate code from manufacturer_id, since the company that sells a device need not be the one
// that made it. Both list only code 124 with the same text, but each holds its own copy, so a
// change of that name has to be made in both places. The two also differ in class: this one is
// DEVICE, the maker's code is HART.
DD_VARIABLE(private_label_distributor,
    Label("Distributor|fr|Distributeur|de|Vertreiber|kt|dhisutoribyu-ta-"),
    Help("Private Label Distributor- References the company that is responsible for the distribution of this Field "
         "Device to customers."
         "|fr|Distributeur- R?f?rence de la soci?t? responsable de la distribution de l'instrument."
         "|de|Vertreiberkennzeichen- kennzeichnet die Firma, die kundenseitig f?r das betreffende Feldger?t zust?ndig "
         "ist."
         "|kt|puraibe-to raberu dhisutoribyu-ta- - fwi-rudodebaisunitaisuru sekininnwo akirakanisurutameno me-ka-meiwo "
         "yu-za-ni sirasemasu."),
    Classes<VarClass::DEVICE>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(124),
    Entry(124, "Brenmoor|kt|burennmu-a"));

// The code means something only beside manufacturer_id, because model codes are unique within one
// maker: 61 under another maker would be another model. Together with device_id the two identify a
// single device, in 1 + 1 + 3 = 5 bytes, and the three are read-only here so that a host user
// cannot alter that identity. Unlike the maker's name, the model name has an English text only. A
// further model needs its own Entry and, if its code is above 61, a higher LargestEnum.
DD_VARIABLE(device_type,
    Label("Model|fr|Type d'instrument|de|Ger?tetyp|kt|moderu"),
    Help("Model- References the type of Field Device, usually an advertised model number, that is unique to a single "
         "manufacturer."
         "|fr|Mod?le- D?signe le type d'instrument. C'est g?n?ralement une d?signation de mod?le propre ? un fabricant."
         "|de|Ger?tetyp- Typ des Feldger?tes, ?blicherweise eine bekannte Typenbezeichnung, die von einem Hersteller "
         "allein verwendet wird."
         "|kt|moderu - fwi-rudodebaisuno taipuwo arawasi, me-ka-gotoni dokuzinikimerareta nannba-de tuuzyou debaisuno "
         "syoukaini siyousimasu."),
    Classes<VarClass::HART>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(61),
    Entry(61, "|en|Kappel"));

// The one variable in this file with WRITE handling; the others describe the device and can only
// be read. Its two texts are written here and not copied from a code table, so they are changed
// here, in the four languages of each entry. The codes work as a plain switch, 0 for off and 1 for
// on. While protection is on, a refused command is reported through response_code, whose entry 7
// carries the write protect text. As the help says, some devices set the mode in hardware, so the
// value may change without a write from the host.
DD_VARIABLE(write_protect,
    Label("Software Write Protect"),
    Help("Write Protect Mode- Indicates whether variables can be written to the Field Device, or whether commands that "
         "cause actions, to be performed in the Field Device, can or cannot occur. Depending on the Field Device, this "
         "is a mode that is controllable by the user, either via the Field Device hardware or the HART Protocol."
         "|fr|Mode de protection en ?criture- Indique si des variables ou des commandes peuvent ?tre transmises ? "
         "l'instrument. Selon l'instrument, la protection en ?criture peut ?tre activ?e ou d?sactiv?e par "
         "l'utilisateur au niveau de l'?lectronique de l'instrument ou ? l'aide du protocole HART."
         "|de|Schreibschutz- bei aktiviertem Schreibschutz akzeptiert das Feldger?t keine Aenderung seiner "
         "Konfiguration, bzw. beschr?nkt die Durchf?hrung von Befehlen. Abh?ngig vom entsprechenden Feldger?t kann der "
         "Schreibschutz vom Anwender kontrolliert werden, entweder ?ber das Ger?t selbst bzw. HART Protokoll."
         "|kt|kakikomikinnsi mo-do - fwi-rudodebaisuni kakikomiwo okonaltutabaai mataha akusyonnkomanndowo "
         "okonaltutabaaini kanouka hukanouwo hyouzisimasu. koreha komyunike-ta mataha debaisuha-dowheade kanntannni "
         "seltuteisurukotogadekimasu."),
    Classes<VarClass::DEVICE>,
    Handling<HandlingFlag::READ, HandlingFlag::WRITE>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, "Off|fr|Arr?t|de|Aus|kt|.b.Off.e."),
    Entry(1, "On|fr|Marche|de|Ein|kt|.b.On.e."));

// LargestEnum is the highest code and not the number of entries, although both happen to be 6
// here: the codes are 0 to 4 and 6, with 5 left out. The variable write_protect shows the
// difference, with two entries and a largest code of 1. Adding code 5 would leave LargestEnum
// alone, while adding 7 would raise it to 7. Each entry names the same table,
// physical_signaling_codes, so a new code needs its text there as well.
DD_VARIABLE(physical_signaling_code,
    Label("Physicl signl code|fr|Code signal phys|de|Code phys.Sign.|kt|fwizikaru sigunaru ko-do"),
    Help("Physical Signaling Code- The Physical Signaling Code describes the type of Physical Layer that has been "
         "implemented in the hardware that is responsible for the HART Communication port."
         "|fr|Code de signalisation physique- Le code de signalisation physique d?crit le type de couche physique mis "
         "en oeuvre pour le port de communication HART."
         "|de|Code physikal.Signal- dieser Code beschreibt den Typ der im Ger?t vorgesehenen phys. "
         "Uebertragungsschicht f. HART Kommunikations- Anschlu?."
         "|kt|fwizikaru sigunaruko-do - fwizikaru sigunaru ko-doha .b.HART .e.komyunike-syonn po-tono ha-dowheani "
         "taisite ataerareteiru fwizikaru reiya-no taipuwo hyouzisiteimasu."),
    Classes<VarClass::DEVICE>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(6),
    Entry(0, CopyFrom("physical_signaling_codes")),
    Entry(1, CopyFrom("physical_signaling_codes")),
    Entry(2, CopyFrom("physical_signaling_codes")),
    Entry(3, CopyFrom("physical_signaling_codes")),
    Entry(4, CopyFrom("physical_signaling_codes")),
    Entry(6, CopyFrom("physical_signaling_codes")));

// Only code 0 is listed, so LargestEnum(0) is a true maximum and not an unset value. It has a
// second class, DIAGNOSTIC, which no other variable in this file has; dropping it would take the
// mode out of whatever is gathered by that class. A further mode needs a text in
// operating_mode_code, an Entry here and a higher LargestEnum.
DD_VARIABLE(operatingMode,
    Label("Operate mode 1|fr|Mode fonct 1|de|Betriebsart 1|kt|sousa mo-do1"),
    Help("Field Device Specific Operating Mode 1- A possible mode of operation in Field Device."
         "|fr|Mode de fonctionnement 1 de l'instrument- Mode de fonctionnement possible de l'instrument."
         "|de|Feldger?tespezifische Betriebsart 1- Eine Betriebsart des Feldger?tes."
         "|kt|fwi-rudodebaisu supesifwiltuku opere-thinngu mo-do1 - gennzaino fwi-rudodebaisuno opere-syonnmo-do."),
    Classes<VarClass::DEVICE, VarClass::DIAGNOSTIC>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(0),
    Entry(0, CopyFrom("operating_mode_code")));

// Revisions and preambles: read-only unsigned numbers, some bounded below or above.
DD_VARIABLE(request_preambles,
    Label("|en|Requested Preambles"),
    Help("Number of Request Preambles- Number of Preambles required from the Host request by the Field Device."
         "|fr|Nombre de pr?ambules de requ?te- Nombre de pr?ambules que l'instrument s'attend ? recevoir dans la "
         "requ?te de l'h?te."
         "|de|Anzahl der ben. Einleitungen- Vom Abfragemedium verlangte Anzahl der Einleitungen vom Feldger?t."
         "|kt|puriannburusuu - hosutono youkyuunitaisi fwi-rudodebaisuga taioudekiru puriannburuno kazudesu."),
    Classes<VarClass::HART>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(1),
    NumericDefaults);

// Only a lower bound is given, so the upper end is that of one unsigned byte: 5 to 255 are in
// range and 4 is not. Because the variable is read-only, the bound describes the revisions to
// expect from a device and does not limit something the user types. NumericDefaults stands before
// the bound, as in the other bounded variables here; keep that order so that the specific value
// follows the general ones.
DD_VARIABLE(universal_revision,
    Label("Universal"),
    Help("Universal Revision- Revision of the Universal Device Description, that the Field Device conforms to."
         "|fr|Indice universel- Indice de r?vision de la description d'appareil universelle de l'instrument."
         "|de|Universal Revision- Revisionsstand der allgemeinen Ger?tebeschreibung, der das Feldger?t entspricht."
         "|kt|yuniba-saru rebizyonn - fwi-rudodebaisuwo tekigousaseru yuniba-saru debaisu dhisukuripusyonnno "
         "rebizyonndesu."),
    Classes<VarClass::HART>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(1),
    NumericDefaults,
    MinValue(Num(5)));

// Bounded on both sides, unlike universal_revision: 8 is the first revision in range and 253 the
// last, which leaves 253 - 8 + 1 = 246 values. A byte could also hold 0 to 7 and 254 and 255, and
// these fall outside. The number tells which device-specific description fits the device, so it
// must not be confused with software_revision, which follows the firmware.
DD_VARIABLE(transmitter_revision,
    Label("|en|Field Device"),
    Help("Field Device Revision- Revision of the Field Device Specific Device Description, that the Field Device "
         "conforms to."
         "|fr|Indice d'instrument- Indice de r?vision de la description d'appareil sp?cifique de l'instrument."
         "|de|Felger?t Revision- Revisionsstand der Feldger?te- spezifischen Beschreibung, der das Feldger?t "
         "entspricht."
         "|kt|fwi-rudodebaisu rebizyonn - fwi-rudodebaisuwo tekigousaseru fwi-rudodebaisu supesifwiltuku debaisu "
         "dhisukuripusyonnno rebizyonndesu."),
    Classes<VarClass::HART>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(1),
    NumericDefaults,
    MinValue(Num(8)),
    MaxValue(Num(253)));

// No bounds are set, so any value of the byte counts, from 0 to 255. It is a single number and not
// a major and minor pair: 12 means revision 12, not 1.2. It is in class DEVICE, as is
// hardware_revision, while the two revisions that name a description, universal_revision and
// transmitter_revision, are in class HART.
DD_VARIABLE(software_revision,
    Label("|en|Software"),
    Help("Field Device Software Revision- This revision corresponds to the software or firmware, that is embedded in "
         "the Field Device."
         "|fr|Indice logiciel- Indice de r?vision du logiciel ou du micrologiciel interne ? l'instrument."
         "|de|Software Revision Feldger?t- Revisionsstand der Software oder Firmware, die im Feldger?t vorhanden ist."
         "|kt|fwi-rudodebaisu sohutowhea rebizyonn - koreha sohutowheamataha fwa-muwheano rebizyonnnokotode, "
         "fwi-rudodebaisuni kakikomareteimasu."),
    Classes<VarClass::DEVICE>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(1),
    NumericDefaults);

// In the HART identity reply this number shares one byte with physical_signaling_code: the
// revision takes the upper five bits and the code the lower three. A byte of 0x1E, which is 30 = 3
// * 8 + 6, gives revision 3 and signaling code 6. Size(1) describes the variable by itself, so the
// split has to be made where the reply is laid out. Five bits also mean that a revision read this
// way cannot exceed 31, though no maximum is declared.
DD_VARIABLE(hardware_revision,
    Label("|en|Hardware"),
    Help("Hardware Revision- Revision that corresponds to the electronics hardware of the Field Device."
         "|fr|Indice mat?riel- Indice de r?vision du module ?lectronique de l'instrument."
         "|de|Hardware Revision- Revisionsstand der Elektronikbauteile des Feldger?tes."
         "|kt|ha-dowhea rebizyonn - fwi-rudodebaisuno erekutoronikusu ha-dowheano rebizyonndesu."),
    Classes<VarClass::DEVICE>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(1),
    NumericDefaults);

// Three bytes: the serial number of the electronics.
DD_VARIABLE(device_id,
    Label("Electronics S/N"),
    Help("|en|Electronics Serial Number- Uniquely identifies the Field Device when combined with the Manufacturer "
         "Identification and Device Type. Therefore, this variable cannot be modified by the Host user."),
    Classes<VarClass::DEVICE>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(3),
    NumericDefaults);

// The counterpart of request_preambles, and easy to swap with it: that one is the number the
// device needs in front of a host request, this one the number the device sends in front of its
// reply. Only this count has bounds, 5 to 20, so 5 and 20 are in range while 4 and 21 are not. It
// is read-only in this catalogue, so a host can show the count but not set it through this
// variable.
DD_VARIABLE(response_preambles,
    Label("Num resp preams|fr|Nbre pr?amb req|de|Anz.Antw.Einl.|kt|puriannburusuu"),
    Help("Number of Response Preambles- Number of Preambles to be sent in the response message from the Field Device "
         "to the Host."
         "|fr|Nombre de pr?ambules de r?ponse- Nombre de pr?ambules dans la r?ponse transmise ? l'h?te par "
         "l'instrument."
         "|de|Anzahl der Antwort-Einleitungen- Notwendige Anzahl der Einleitungen, die das Feldger?t in Antwort auf "
         "die Anforderung vom Abfragemedium senden mu?."
         "|kt|puriannburusuu - hosutono youkyuunitaisi fwi-rudodebaisuga taioudekiru puriannburuno kazudesu."),
    Classes<VarClass::HART>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::UNSIGNED_INTEGER),
    Size(1),
    NumericDefaults,
    MinValue(Num(5)),
    MaxValue(Num(20)));

}  // namespace items::vars
