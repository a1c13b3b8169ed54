// Response-code texts the HART libraries share among their commands.
#pragma once

#include <string_view>

namespace items::cmds::texts {

inline constexpr std::string_view kNoSpecificError =
    "No specific error|fr|Pas d'erreur sp?cifique|de|Kein spez.Fehler|kt|tokuteino era-ha arimasenn";
inline constexpr std::string_view kFieldDeviceSpecificError =
    "Field device specific error|fr|Erreur sp?cifique instrument|de|Feldger?te-spez.Fehler|kt|fwi-rudodebaisu era-";
inline constexpr std::string_view kAccessRestricted =
    "Access restricted|fr|Acc?s limit?|de|Zugriff eingeschr|kt|siyouseigennsareteimasu";
inline constexpr std::string_view kUpdateFail =
    "Update fail|fr|La mise ? jour a ?chou?|de|Fehlerbehebung|kt|altupude-toni siltupaisimasita";
inline constexpr std::string_view kTooFewDataBytes =
    "Too few data bytes received|fr|Trop peu d'octets re?us|de|Zu wenig Datenbytes empfang|kt|tadasiku "
    "tuusinnsaremasenndesita";
inline constexpr std::string_view kInWriteProtectMode =
    "In write protect mode|fr|En mode protection d'?criture|de|Schreibschutz aktiv|kt|kakikomikinnsi mo-do";
inline constexpr std::string_view kBusy = "Busy";
inline constexpr std::string_view kInvalidPollAddress = "Invalid poll address selection";
inline constexpr std::string_view kInvalidModeSelection = "Invalid mode selection";
inline constexpr std::string_view kInvalidDateCode = "Invalid date code detected";

}  // namespace items::cmds::texts
