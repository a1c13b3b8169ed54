// Where the items stand in the device-description sources: the paths that messages about a
// reference found at request time start with.
#pragma once

#include <string_view>

namespace items {

// The HART library sources, written with two backslashes between their parts.
inline constexpr std::string_view kUniversalSource = R"(00\\02\\0502\\Univ5_2.ddl)";
inline constexpr std::string_view kCommonSource = R"(00\\03\\0704\\Cmn7_4.ddl)";

// The device's own sources lie in a folder of their own: files ending in ".dd" are joined to it
// with "/", its main file with two backslashes.
inline constexpr std::string_view kMainSource = R"(7C3D0801\\7C3D0801main.ddl)";
inline constexpr std::string_view kMenusSource = "7C3D0801/7C3D0801menus_basic.dd";
inline constexpr std::string_view kRelationsSource = "7C3D0801/7C3D0801relations.dd";
inline constexpr std::string_view kCommandsSource = "7C3D0801/7C3D0801commands.dd";
inline constexpr std::string_view kMethodsSource = "7C3D0801/7C3D0801methods.dd";

}  // namespace items
