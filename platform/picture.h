// Picture objects made from icon groups: what a host shows for a manufacturer or a device.
#pragma once

#include <cstdint>
#include <span>

#include "platform/comptr.h"

namespace platform {

inline constexpr std::int16_t PICTYPE_ICON = 3;

// One image of an icon group: a palette of 1 << bitsPerPixel colours (0xRRGGBB) and one palette
// index per pixel, rows top to bottom.
struct IconImage {
  std::int32_t width;
  std::int32_t height;
  std::int32_t bitsPerPixel;
  std::span<const std::uint32_t> palette;
  std::span<const std::uint8_t> pixels;
};

struct IPicture : IDispatch {
  static constexpr Guid iid = Guid::Parse("{DBEEC4D1-BAEF-4D1C-83D5-2ADEFC7431F7}");
  virtual HRESULT Type(std::int16_t* type) = 0;
  // Size of the first image, in pixels.
  virtual HRESULT Width(std::int32_t* width) = 0;
  virtual HRESULT Height(std::int32_t* height) = 0;
  virtual HRESULT ImageCount(std::int32_t* count) = 0;
  virtual HRESULT ImageInfo(std::int32_t index, std::int32_t* width, std::int32_t* height,
                            std::int32_t* bitsPerPixel) = 0;
  // Colour (0xRRGGBB) of one pixel of one image.
  virtual HRESULT Pixel(std::int32_t index, std::int32_t x, std::int32_t y, std::uint32_t* rgb) = 0;

 protected:
  ~IPicture() = default;
};

// Loads the images of an icon group into a picture.
struct IPictureLoad : IUnknown {
  static constexpr Guid iid = Guid::Parse("{34ED95A0-3E40-4A81-881E-4739DE28BE9C}");
  // CTL_E_INVALIDPICTURE for an empty group or an inconsistent image.
  virtual HRESULT LoadIconGroup(std::span<const IconImage> images) = 0;

 protected:
  ~IPictureLoad() = default;
};

inline constexpr Guid CLSID_StdPicture = Guid::Parse("{133AD94E-1062-4A18-B4B3-61926B8B2FAE}");

// A new picture of class CLSID_StdPicture (through the class registry) loaded with the group.
HRESULT CreateIconPicture(std::span<const IconImage> images, IPicture** picture);

// The platform's own picture class, empty until loaded.
HRESULT CreateEmptyPicture(const Guid& riid, void** object);

}  // namespace platform
