// Response-code texts the HART libraries share among their commands, and with the entries of the
// response code variable.
#pragma once

#include <string_view>

namespace items::cmds::texts {

// One string holds every language: the English text comes first, then each translation behind its
// tag, as in |fr| or |de|. The bar is the separator, so it must not occur inside a text. Being
// inline constexpr, the constant is one object across all source files that include this header.
inline constexpr std::string_view kNoSpecificError =
    "No specific error|fr|Pas d'erreur sp?cifique|de|Kein spez.Fehler|kt|tokuteino era-ha arimasenn";
// Goes with code 6 in the universal command tables, where it is classed as MISC_ERROR.
inline constexpr std::string_view kFieldDeviceSpecificError =
    "Field device specific error|fr|Erreur sp?cifique instrument|de|Feldger?te-spez.Fehler|kt|fwi-rudodebaisu era-";
// Goes with code 16 as a MODE_ERROR in the universal and the diagnostic tables, for reads as well
// as writes.
inline constexpr std::string_view kAccessRestricted =
    "Access restricted|fr|Acc?s limit?|de|Zugriff eingeschr|kt|siyouseigennsareteimasu";
// The dynamic variable reads give this as code 8 and class it as a warning. The same number stands
// for kSetToNearestValue in two diagnostic writes, so a code has no meaning without its command.
inline constexpr std::string_view kUpdateFail =
    "Update fail|fr|La mise ? jour a ?chou?|de|Fehlerbehebung|kt|altupude-toni siltupaisimasita";
// Only the wording is shared. The class is chosen in each table: code 5 is a MISC_ERROR in the
// diagnostic commands and a DATA_ENTRY_ERROR in the universal writes. Adjacent literals are joined
// with nothing between them, so the space that ends the first piece is needed to keep two words
// apart.
inline constexpr std::string_view kTooFewDataBytes =
    "Too few data bytes received|fr|Trop peu d'octets re?us|de|Zu wenig Datenbytes empfang|kt|tadasiku "
    "tuusinnsaremasenndesita";
// Also listed for commands that send no new setting but still change the device, such as clearing
// the min/max values or taking a new thermocouple baseline.
inline constexpr std::string_view kInWriteProtectMode =
    "In write protect mode|fr|En mode protection d'?criture|de|Schreibschutz aktiv|kt|kakikomikinnsi mo-do";
inline constexpr std::string_view kInvalidSelection =
    "Invalid selection|fr|Mauvaise s?lection|de|Ung?ltige Wahl|kt|mukouna senntakudesu";
inline constexpr std::string_view kValueTooHigh =
    "Value was too high|fr|Val trop haute|de|Wert war zu hoch|kt|suutiga takasugimasu";
inline constexpr std::string_view kValueTooLow =
    "Value was too low|fr|Val trop basse|de|Wert w.z.niedrig|kt|suutiga hikusugimasu";
// Unlike kValueTooHigh and kValueTooLow, this tells of a value that was set, though adjusted. The
// tables therefore pair it with a warning class.
inline constexpr std::string_view kSetToNearestValue =
    "Set to nearest possible value|fr|Prend la plus proche val possible|de|Auf n?chstm?gl.Wert gesetzt|kt|tikai "
    "ataini seltutosimasu";
// Within the kt part, .b. and .e. enclose a word kept in Latin letters, here Lower. They come in
// pairs and must be edited together.
inline constexpr std::string_view kLowerRangeTooHigh =
    "Lower range value too high|fr|Val basse ?ch trop haute|de|Me?anfang zu hoch|kt|.b.Lower .e.rennzino ataiga "
    "takasugimasu";
inline constexpr std::string_view kLowerRangeTooLow =
    "Lower range value too low|fr|Val basse ?ch trop basse|de|Me?anfang zu niedrig|kt|.b.Lower .e.rennzino ataiga "
    "hikusugimasu";
inline constexpr std::string_view kUpperRangeTooHigh =
    "Upper range value too high|fr|Valeur haute ?ch trop haute|de|Me?ende zu hoch|kt|.b.Upper .e.rennzino ataiga "
    "takasugimasu";
inline constexpr std::string_view kUpperRangeTooLow =
    "Upper range value too low|fr|Valeur haute ?ch trop basse|de|Me?ende zu niedrig|kt|.b.Upper .e.rennzino ataiga "
    "hikusugimasu";
// Covers both ends of the range in one message, where the four texts above each name one end and
// one direction.
inline constexpr std::string_view kRangeValuesOutOfLimits =
    "Lower range value and upper range value out of limits|fr|Valeurs haute et basse ?ch hors limites|de|Me?anfang "
    "und -ende au?erhalb Me?grenzen|kt|.b.Lower .e.rennzino ataito .b.Upper .e.rennzino ataiga rimiltutowo "
    "koeteimasu";
inline constexpr std::string_view kSpanTooSmall =
    "Span too small|fr|Etendue de mesure r?gl?e trop petite|de|Me?sp.zu klein|kt|supannwo hirogetekudasai";
inline constexpr std::string_view kInMultidropMode =
    "In multidrop mode|fr|En mode multipoint|de|Multikommunikat.|kt|marutidoroltupu mo-doni naltuteimasu";
inline constexpr std::string_view kNotInFixedCurrentMode =
    "Not in fixed current mode|fr|Pas en mode courant constant|de|Stromausg.ni.auf Festwert|kt|kotei "
    "dennryuumo-doni naltuteimasenn";
inline constexpr std::string_view kUpdateInProgress =
    "Update In progress|fr|Mise ? jour en cours|de|Aktualis.in Arbeit|kt|altupude-to ziltukoutyuudesu";
// Code 17 of the min/max configuration write, returned when the variable chosen for a slot is not
// accepted. This differs from code 9 there, which rejects the slot number itself.
inline constexpr std::string_view kInvalidDeviceVariableCode =
    "Invalid field device variable code|fr|Mauvais code variable d'instrument|de|Ung?lt.Code:Feldger?te "
    "Variable|kt|mukouna fwi-rudodebaisuno koumokuko-dodesu";
inline constexpr std::string_view kInvalidUnit =
    "Invalid unit|fr|Mauvaise unit?|de|Ung?lt.phys.Einh|kt|mukouna tannidesu";
// Has no tag and no translations, so the whole string is the English text. The tables give it as
// code 32, a MODE_ERROR.
inline constexpr std::string_view kBusy = "Busy";
inline constexpr std::string_view kInvalidPollAddress = "Invalid poll address selection";
inline constexpr std::string_view kInvalidModeSelection = "Invalid mode selection";
// Used as code 9 when writing the tag, descriptor and date, a number that means an invalid sensor
// in the diagnostic commands.
inline constexpr std::string_view kInvalidDateCode = "Invalid date code detected";

// Texts of the device's own commands. A text whose English part stands alone is passed with its
// "|en|" tag where the device description gives one, and bare where it gives none.
inline constexpr std::string_view kInvalidSensorNumber = "|en|Invalid Sensor Number";
inline constexpr std::string_view kUnitSetToNewSensorLimits =
    "Unit, 4 & 20 mA set to new sensor limits|fr|Unit? + 4 & 20 mA r?gl?s aux lim pour nouveau capteur|de|Einh.,4 & "
    "20 mA auf neue Me?b.grenz.ges.|kt|tanni, 4 & 20 .b.mA.e.wo atarasiisennsa-rimiltutoni hennkousimasita";
// One message split over two literals. It names several conditions at once, since the code alone
// does not say which of them blocked the change.
inline constexpr std::string_view kCannotChangeSensorToNotUsed =
    "Cannot change sensor to 'Not Used' when it set to PV, or PV is set to First Good, Average or Differential "
    "temperatures. You also need to ensure Hot Backup and Sensor Drift are disabled.";
inline constexpr std::string_view kInvalidSensorConnectionCode =
    "Invalid sensor connection code|fr|Mauvais code connexion capteur|de|Ung?lt.Code:Sensor-Anschlu?|kt|mukouna "
    "sennsa- setuzoku ko-dodesu";
inline constexpr std::string_view kDriftAlertOrHotBackupEnabled = "|en|Drift Alert or Hot Backup Enabled";
inline constexpr std::string_view kTrimTypeNotSetToUser =
    "Trim type not set to user|fr|Type d'ajustage non pour utilisateur|de|Abgleichart ni.Anwender|kt|torimutaipuga "
    "yu-za-ni senntakusareteimasenn";
// The break falls directly after the kt tag, so no space ends the first piece: the translation has
// to start right behind the bar.
inline constexpr std::string_view kInvalidTrimPointUnitCode =
    "Invalid trim point unit code|fr|Mauvais code unit? de point d'ajustage|de|Ung?lt.Code:Einh.Abgleichpkt|kt|"
    "mukouna torimu poinnto tanniko-dodesu";
inline constexpr std::string_view kInvalidCalibrationMode = "|en|Invalid Calibration Mode";
inline constexpr std::string_view kInvalidDecimalPointOption = "|en|Invalid decimal point option";
inline constexpr std::string_view kInvalidBarGraphOption = "|en|Invalid bar graph option";
inline constexpr std::string_view kInvalidMeterDisplayCode = "|en|Invalid meter display code";
inline constexpr std::string_view kInvalidHighAlarmValue = "|en|Invalid High Alarm Value";
inline constexpr std::string_view kInvalidHighSaturationValue = "|en|Invalid High Saturation Value";
inline constexpr std::string_view kInvalidLowAlarmValue = "|en|Invalid Low Alarm Value";
inline constexpr std::string_view kInvalidLowSaturationValue = "|en|Invalid Low Saturation Value";
// Concerns changing the protection setting itself, whereas kInWriteProtectMode reports that active
// protection stopped another write.
inline constexpr std::string_view kCannotModifyWriteProtect = "Cannot Modify Write Protect (LOI menu active)";
inline constexpr std::string_view kInvalidPassword = "Invalid Password";
inline constexpr std::string_view kInvalidSensorTypeCode =
    "Invalid sensor type code|fr|Mauvais code type de capteur|de|Ung?lt.Code:Typ Sensor|kt|mukouna sennsa-taipu "
    "ko-dodesu";
// Code 13 of commands 198, 201 and 205 points here, so rewording it also changes what the min/max
// and thermocouple writes report.
inline constexpr std::string_view kInvalidDriftAlertMode = "|en|Invalid Drift Alert Mode";
inline constexpr std::string_view kInvalidConfigForDriftAlert = "|en|Invalid Config for Drift Alert";
// Tells the user what to check before trying again, as the rebaseline command sends nothing but a
// sensor number that could be corrected.
inline constexpr std::string_view kCannotCalculateTcBaseline =
    "Cannot calculate a thermocouple resistance baseline. Please ensure active calibrator mode is off.";

}  // namespace items::cmds::texts
