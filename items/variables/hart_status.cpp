// HART status and mode variables: the extended, standardized, communication and device status
// bytes, the device flags, the response code, the loop current mode and burst mode.
#include "items/catalogue/variables.h"
#include "items/commands/texts.h"

namespace items::vars {

// Extended and standardized status, flags and modes. The bit and entry texts of these come from
// the common code tables at request time; only burst mode carries its own.
DD_VARIABLE(extended_fld_device_status,
    Label("Ext dev status"),
    Help("Extended Field Device Status- This provides additional Device Status information"),
    Classes<VarClass::HART, VarClass::DYNAMIC, VarClass::DIAGNOSTIC>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::BIT_ENUMERATED),
    Size(1),
    LargestBit(4),
    BitEntry(4, CopyFrom("extended_device_status_codes"), "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(2, CopyFrom("extended_device_status_codes"), "",
             Status<SC(StatusClass::SOFTWARE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(1, CopyFrom("extended_device_status_codes"), "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>));

// No handling of its own: the host's default stands.
DD_VARIABLE(loop_current_mode,
    Label("Loop current mode"),
    Help("Loop Current Mode- Indicates whether the loop current is active or fixed (i.e., the device is in "
         "multi-drop)"),
    Classes<VarClass::ANALOG_OUTPUT>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(0, CopyFrom("loop_current_mode_codes")),
    Entry(1, CopyFrom("loop_current_mode_codes")));

// Plain bits, no status; bits 16 and 32 are not defined.
DD_VARIABLE(device_flags,
    Label("Dev flags|fr|Fanions instrument|de|Ger?tekennzeichen|kt|debaisu sirusi"),
    Help("Field Device Flags- Describes special features of the Field Device that affect the Data Link Layer."
         "|fr|Fanions d'instrument- D?crivent des particularit?s de l'instrument touchant ? la couche liaison de "
         "donn?es."
         "|de|Ger?tekennzeichen- beschreibt spezielle Bauart des Feldger?tes, die die Daten?bertrag.schicht betrifft."),
    Classes<VarClass::DEVICE>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::BIT_ENUMERATED),
    Size(1),
    LargestBit(128),
    PlainBit(1, CopyFrom("flag_assignment")),
    PlainBit(2, CopyFrom("flag_assignment")),
    PlainBit(4, CopyFrom("flag_assignment")),
    PlainBit(8, CopyFrom("flag_assignment")),
    PlainBit(64, CopyFrom("flag_assignment")),
    PlainBit(128, CopyFrom("flag_assignment")));

// Write-only, and its handling comes after the entries.
DD_VARIABLE(burst_mode_select,
    Label("|en|Burst Message 1"),
    Help("Burst Mode Select- Selects the mode for the Burst Mode functionality. If Burst is enabled the Field Device "
         "will generate HART messages on the Link without individual requests from the Host."
         "|fr|S?lection de mode rafale- S?lection du mode rafale. Si le mode rafale est activ?, l'instrument "
         "transmettra sur la liaison des messages HART sans y ?tre invit? par l'h?te."
         "|de|Burst-Betriebsart- aktiviert die Burst-Betriebsart. Bei aktivierter Burst-Betriebsart sendet das "
         "Feldger?t HART Informationen aus, ohne Anforderung vom Abfragemedium."
         "|kt|ba-sutomo-do senntaku - ba-sutomo-do kinouno senntakumo-dodesu. ba-sutowosenntakusitabaai "
         "rinnkusaretahosutoga youkyuusinakutemo fwi-rudodebaisuha .b.HART.e.no meltuse-ziwo sousinnsimasu."),
    Classes<VarClass::HART>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(1),
    Entry(1, "|en|Enable"),
    Entry(0, "|en|Disable"),
    Handling<HandlingFlag::WRITE>);

// The help is set, to the empty text; bit 128 is not defined.
DD_VARIABLE(standardized_status_0,
    Label("Device Diagnostic Status 0"),
    Help(""),
    Classes<VarClass::HART, VarClass::DYNAMIC, VarClass::DIAGNOSTIC>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::BIT_ENUMERATED),
    Size(1),
    LargestBit(64),
    BitEntry(64, CopyFrom("standardized_status_0_codes"), "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(32, CopyFrom("standardized_status_0_codes"), "",
             Status<SC(StatusClass::MISC), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(16, CopyFrom("standardized_status_0_codes"), "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(8, CopyFrom("standardized_status_0_codes"), "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(4, CopyFrom("standardized_status_0_codes"), "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(2, CopyFrom("standardized_status_0_codes"), "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(1, CopyFrom("standardized_status_0_codes"), "",
             Status<SC(StatusClass::MODE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>));

// Response code, communication status and device status: what the device returns with every reply.
DD_VARIABLE(response_code,
    Label("Response code"),
    Help("Command Specific Response Code- Data that is returned in the Field Device response, that indicates the "
         "relative success of the Command sent in the Host request. This information may relate to the Data of the "
         "Host request or to the command itself."
         "|fr|Code de r?ponse propre ? la commande- Information contenue dans la r?ponse de l'instrument indiquant le "
         "succ?s relatif de la commande contenue dans la requ?te de l'h?te. Cette information peut se rapporter aux "
         "donn?es de la requ?te de l'h?te ou ? la commande elle-m?me."
         "|de|Befehlspezifischer Antwortcode- Daten, die in der Antwort des Feldger?tes enthalten sind. Dies zeigt den "
         "Erfolg der vom Abfragemedium gestellten Anforderung. Die Daten k?nnen sich auf die Anforderung beziehen, "
         "oder auf den Befehl selbst."),
    Classes<VarClass::HART, VarClass::DIAGNOSTIC>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::ENUMERATED),
    Size(1),
    LargestEnum(64),
    Entry(0, "Success|fr|Succ?s|de|Erfolg|kt|seikou"),
    // The codes the commands share carry the commands' texts.
    Entry(2, Desc(cmds::texts::kInvalidSelection, {})),
    Entry(3, Desc(cmds::texts::kValueTooHigh, {})),
    Entry(4, Desc(cmds::texts::kValueTooLow, {})),
    Entry(5, Desc(cmds::texts::kTooFewDataBytes, {})),
    Entry(6, Desc(cmds::texts::kFieldDeviceSpecificError, {})),
    Entry(7, Desc(cmds::texts::kInWriteProtectMode, {})),
    Entry(16, Desc(cmds::texts::kAccessRestricted, {})),
    Entry(32, Desc(cmds::texts::kBusy, {})),
    Entry(33, "Delayed response initiated"),
    Entry(34, "Delayed response running"),
    Entry(35, "Delayed response dead"),
    Entry(36, "Delayed response conflict"),
    Entry(64, "Command not implemented"));

// Every communication error is a correctable hardware condition.
DD_VARIABLE(comm_status,
    Label("Communication status"),
    Help("Communications Error Summary- The Field Device has detected the following error condition while attempting "
         "to receive the Host request. Therefore the Command was not accepted, and the Host request caused no change "
         "to occur in the Field Device."
         "|fr|Compte rendu d'erreur de communication- L'instrument a d?tect? l'erreur suivante en tentant de recevoir "
         "la requ?te de l'h?te. La commande n'a donc pas ?t? prise en compte et la requ?te de l'h?te n'a eu aucun "
         "effet sur l'instrument."
         "|de|Summe Kommunikationsfehler- Das Feldger?t hat die folgenden Fehlerzust?nde festgestellt w?hrend des "
         "Versuchs die Anforderungen vom Abfragemedium zu empfangen. Deshalb wurden die Befehle nicht durchgef?hrt und "
         "die Daten im Feldger?t blieben unver?ndert."
         "|kt|tuusinn era- naiyou - hosutonoyoukyuunitaisi fwi-rudodebaisuga tuginoyouna zyoutainotoki era-ninarimasu. "
         "komanndowo uketorenaitoki, hosutono youkyuunitasi fwi-rudodebaisuga hennkoudekinairibaaai."),
    Classes<VarClass::HART, VarClass::DYNAMIC, VarClass::DIAGNOSTIC>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::BIT_ENUMERATED),
    Size(1),
    LargestBit(64),
    BitEntry(2, "Buffer overflow|fr|D?bordement tampon|de|Puffer?berlauf|kt|baltufwa- o-ba-huro-", "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::CORRECTABLE)>),
    BitEntry(8, "Longitudinal parity error|fr|Erreur parit? longitudinale|de|L?ngsparit?tsfehler", "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::CORRECTABLE)>),
    BitEntry(16, "Framing error|fr|Erreur trame|de|Formfehler|kt|hure-mu era-", "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::CORRECTABLE)>),
    BitEntry(32, "Overrun error|fr|Erreur cadence|de|Ueberlauffehler|kt|o-ba-rann era-", "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::CORRECTABLE)>),
    BitEntry(64, "Vertical parity error|fr|Erreur parit? verticale|de|Vertikalparit?tsfehl", "",
             Status<SC(StatusClass::HARDWARE), SC(StatusClass::CORRECTABLE)>));

// The help that most bits of the device status byte carry; the variable's own help is empty.
constexpr std::string_view kFieldDeviceStatusHelp =
    "Field Device Status- Data indicating that the Field Device has detected condition(s) in the Field Device relating "
    "to: its hardware / the validity of a variable / its operating status / an internal process."
    "|fr|Etat d'instrument- Donn?es indiquant que l'instrument a d?tect?, ? son niveau, une ou plusieurs conditions "
    "relatives ? son module ?lectronique / ? la validit? d'une variable / ? son ?tat de fonctionnement / ? un "
    "processus interne."
    "|de|Status Feldger?t- Daten die anzeigen, da? das Feldger?t Zustandsver?nderungen festgestellt hat in Verbindung "
    "mit: seinen Bauteilen /die Zul?ssigkeit von Variablen /seiner Arbeitsweise /ein interner Proze?."
    "|kt|fwi-rudodebaisu sute-tasu - fwi-rudodebaisuno ha-dowhea / bariaburuno zyoutai / opere-thinngu sute-tasu / "
    "naibusyorinitaisite kennsyutusareta konndhisyonnwo hyouzisimasu.";

// The four output bits say what happens to the outputs; the others are status classes only.
DD_VARIABLE(device_status,
    Label("Device Status"),
    Help(""),
    Classes<VarClass::HART, VarClass::DYNAMIC, VarClass::DIAGNOSTIC>,
    Handling<HandlingFlag::READ>,
    TypeCode(VarTypeCode::BIT_ENUMERATED),
    Size(1),
    LargestBit(128),
    BitEntry(1, "Primary Variable Out of Limits", kFieldDeviceStatusHelp,
             Status<OC(OutputClassKind::DV, false, true)>),
    BitEntry(2, "Non-Primary Variable Out of Limits", kFieldDeviceStatusHelp,
             Status<OC(OutputClassKind::DV, false, true)>),
    BitEntry(4, "Analog Output Saturated", kFieldDeviceStatusHelp,
             Status<OC(OutputClassKind::AO, false, true)>),
    BitEntry(8, "Analog Output Fixed", kFieldDeviceStatusHelp,
             Status<OC(OutputClassKind::AO, true, false)>),
    BitEntry(16, "More Status Available", kFieldDeviceStatusHelp,
             Status<SC(StatusClass::MORE), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(32, "Cold Start", kFieldDeviceStatusHelp,
             Status<SC(StatusClass::MISC), SC(StatusClass::IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(64, "Configuration Changed",
             "Configuration Changed", Status<SC(StatusClass::MISC)>),
    BitEntry(128, "Field Device Malfunction", kFieldDeviceStatusHelp, Status<SC(StatusClass::MORE)>));

}  // namespace items::vars
