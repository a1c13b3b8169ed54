// Compiled-in resources of the server file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/guid.h"
#include "platform/picture.h"

namespace resources {

inline constexpr int kManufacturerIconId = 100;
inline constexpr int kDeviceIconId = 101;
inline constexpr int kProductStringId = 1000;

// The images of an icon group; empty for an unknown id.
std::span<const platform::IconImage> IconGroup(int id);

std::optional<std::string_view> String(int id);

struct VersionString {
  std::string_view name;
  std::string_view value;
};

struct VersionInfo {
  std::array<std::uint16_t, 4> fileVersion;
  std::array<std::uint16_t, 4> productVersion;
  std::string_view fileType;
  std::uint16_t language;
  std::uint16_t codePage;
  std::span<const VersionString> strings;
};
const VersionInfo& Version();

// What the server's type library declares: its identity, what it imports and its classes.
struct TypeLibraryClass {
  std::string_view name;
  platform::Guid clsid;
  platform::Guid defaultInterface;
  platform::Guid hostInterface;
};
struct TypeLibrary {
  std::string_view name;
  platform::Guid libid;
  std::uint16_t major;
  std::uint16_t minor;
  std::uint32_t locale;
  platform::Guid imports;
  std::span<const TypeLibraryClass> classes;
};
const TypeLibrary& TypeLib();

// "_IID_DDDATAMODEL" and "_IID_KERNELINFORMATION": a 32-bit little-endian length (16) and the
// default interface's identifier.
std::optional<std::array<std::uint8_t, 20>> InterfaceResource(std::string_view type);

}  // namespace resources
