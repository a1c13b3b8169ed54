// The resources of the server file: icon groups 100 and 101, string 1000, the version block, the
// type library's description and the two interface resources.
#include "resources/resources.h"

#include <array>

#include "dd_version.h"

#include "host/classes.h"
#include "host/server.h"

namespace resources {

namespace {

// The standard 16-colour palette, 0xRRGGBB.
constexpr std::uint32_t kPalette16[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Pixels are drawn as rows of hex digits, one palette index a pixel.
template <std::size_t W, std::size_t H>
consteval std::array<std::uint8_t, W * H> Pixels(const char* const (&rows)[H]) {
  std::array<std::uint8_t, W * H> out{};
  for (std::size_t y = 0; y < H; ++y) {
    for (std::size_t x = 0; x < W; ++x) {
      const char c = rows[y][x];
      out[y * W + x] = static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
  }
  return out;
}

constexpr const char* kManufacturer32[32] = {
    "00000000000000000000000000000000",
    "00444444444444444444444444444400",
    "04444444444444444444444444444440",
    "04444444444444444444444444444440",
    "04444444444444444444444444444440",
    "04444444444444444444444444444440",
    "044444444FFFFFFFFFF4444444444440",
    "044444444FFFFFFFFFFF444444444440",
    "044444444FFFFFFFFFFF444444444440",
    "044444444FFFFFFFFFFF444444444440",
    "044444444FFFF444444FFF4444444440",
    "044444444FFFF444444FFF4444444440",
    "044444444FFFF444444FFF4444444440",
    "044444444FFFF444444FFF4444444440",
    "044444444FFFFFFFFFFFFF4444444440",
    "044444444FFFFFFFFFFFFF4444444440",
    "044444444FFFFFFFFFFFFFFF44444440",
    "044444444FFFFFFFFFFFFFFF44444440",
    "044444444FFFF4444444FFFF44444440",
    "044444444FFFF4444444FFFF44444440",
    "044444444FFFF4444444FFFF44444440",
    "044444444FFFF4444444FFFF44444440",
    "044444444FFFFFFFFFFFFFFF44444440",
    "044444444FFFFFFFFFFFFFFF44444440",
    "044444444FFFFFFFFFFFFF4444444440",
    "044444444FFFFFFFFFFFFF4444444440",
    "04444444444444444444444444444440",
    "044444BBBBBBBBBBBBBBBBBBBB444440",
    "044444BBBBBBBBBBBBBBBBBBBB444440",
    "04444444444444444444444444444440",
    "00444444444444444444444444444400",
    "00000000000000000000000000000000",
};

constexpr const char* kDevice32[32] = {
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000088888888888888888888000000",
    "00000088888888888888888888000000",
    "00000088777777777777777788000000",
    "00000088777777777777777788000000",
    "00000088772222222222227788000000",
    "00000088772AA2AA2AAAA27788000000",
    "00000088772AA2AA2AAAA27788000000",
    "00000088772222222222227788000000",
    "00000088777777777777777788000000",
    "00000088777777777777777788000000",
    "00000088777777777777777788000000",
    "00000088777777777777777788000000",
    "00000088888888888888888888000000",
    "00000088888888888888888888000000",
    "00000000000008888880000000000000",
    "00000000000008888880000000000000",
    "00000000000008888880000000000000",
    "00000000000000799700000000000000",
    "00000000000000799700000000000000",
    "00000000000000799700000000000000",
    "00000000000000799700000000000000",
    "00000000000000799700000000000000",
    "00000000000000799700000000000000",
    "00000000000000799700000000000000",
    "00000000000000999900000000000000",
    "00000000000009CCCC90000000000000",
    "00000000000009CCCC90000000000000",
    "00000000000009CCCC90000000000000",
    "00000000000000999900000000000000",
    "00000000000000000000000000000000",
};

constexpr const char* kDevice16[16] = {
    "0000000000000000",
    "0008888888888000",
    "0008777777778000",
    "000872AAAA278000",
    "0008722222278000",
    "0008777777778000",
    "0008777777778000",
    "0008888888888000",
    "0000007997000000",
    "0000007997000000",
    "0000007997000000",
    "0000007997000000",
    "0000007997000000",
    "0000000990000000",
    "0000009999000000",
    "0000000990000000",
};

constexpr auto kManufacturer32Pixels = Pixels<32, 32>(kManufacturer32);
constexpr auto kDevice32Pixels = Pixels<32, 32>(kDevice32);
constexpr auto kDevice16Pixels = Pixels<16, 16>(kDevice16);

constexpr platform::IconImage kManufacturerIcon[] = {
    {32, 32, 4, kPalette16, kManufacturer32Pixels},
};
constexpr platform::IconImage kDeviceIcon[] = {
    {32, 32, 4, kPalette16, kDevice32Pixels},
    {16, 16, 4, kPalette16, kDevice16Pixels},
};

constexpr VersionString kVersionStrings[] = {
    {"CompanyName", "Calvitek"},
    {"LegalCopyright", "Copyright (C) Calvitek. All rights reserved."},
    {"ProductName", "Kappel Rev 0801"},
    {"FileVersion", DD_FILE_VERSION_TEXT},
    {"ProductVersion", DD_VERSION_TEXT},
    {"InternalName", "VornOstraH7C3D0801"},
    {"OriginalFilename", "VornOstraH7C3D0801.dll"},
    {"OLESelfRegister", ""},
};

constexpr VersionInfo kVersion{
    {DD_VERSION_MAJOR, DD_VERSION_MINOR, DD_VERSION_PATCH, DD_VERSION_TWEAK},
    {DD_VERSION_MAJOR, DD_VERSION_MINOR, 0, DD_VERSION_PATCH},
    "dynamic-link library", 0x0409, 1200, kVersionStrings,
};

constexpr TypeLibraryClass kTypeLibraryClasses[] = {
    {"DDDataModel", host::CLSID_DDDataModel, host::_DDDataModel::iid, host::IDDDataModel::iid},
    {"KernelInformation", host::CLSID_KernelInformation, host::_KernelInformation::iid,
     host::IKernelInformation::iid},
};

constexpr TypeLibrary kTypeLibrary{
    "VornOstraH7C3D0801", host::LIBID_VornOstraH7C3D0801, 1, 0, 0x409, host::LIBID_VornHartComps,
    kTypeLibraryClasses,
};

std::array<std::uint8_t, 20> IidBlob(const platform::Guid& iid) {
  std::array<std::uint8_t, 20> out{16, 0, 0, 0};
  const auto bytes = iid.Bytes();
  for (std::size_t i = 0; i < bytes.size(); ++i) out[4 + i] = bytes[i];
  return out;
}

}  // namespace

std::span<const platform::IconImage> IconGroup(int id) {
  switch (id) {
    case kManufacturerIconId: return kManufacturerIcon;
    case kDeviceIconId: return kDeviceIcon;
    default: return {};
  }
}

std::optional<std::string_view> String(int id) {
  if (id == kProductStringId) return "OstraHART";
  return std::nullopt;
}

const VersionInfo& Version() { return kVersion; }

const TypeLibrary& TypeLib() { return kTypeLibrary; }

std::optional<std::array<std::uint8_t, 20>> InterfaceResource(std::string_view type) {
  if (type == "_IID_DDDATAMODEL") return IidBlob(host::_DDDataModel::iid);
  if (type == "_IID_KERNELINFORMATION") return IidBlob(host::_KernelInformation::iid);
  return std::nullopt;
}

}  // namespace resources
