// What engines/ must not hold, as it would stand there: an item of this device, a device text and
// the device's code. The refusal test scans this file as though it were one of the engines'.
#include <string_view>

inline constexpr std::string_view kGuard = "write_protect";
inline constexpr std::string_view kQuestion = "|en|Do you want to try again?";
inline constexpr std::string_view kSource = "7C3D0801/7C3D0801methods.dd";
