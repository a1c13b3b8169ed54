#include "platform/picture.h"

#include <vector>

#include "platform/registry.h"

namespace platform {

namespace {

struct Image {
  std::int32_t width;
  std::int32_t height;
  std::int32_t bitsPerPixel;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> pixels;
};

bool Valid(const IconImage& im) {
  if (im.width < 1 || im.width > 256 || im.height < 1 || im.height > 256) return false;
  if (im.bitsPerPixel != 1 && im.bitsPerPixel != 4 && im.bitsPerPixel != 8) return false;
  if (im.palette.size() != (std::size_t{1} << im.bitsPerPixel)) return false;
  if (im.pixels.size() != static_cast<std::size_t>(im.width) * static_cast<std::size_t>(im.height)) {
    return false;
  }
  for (const auto p : im.pixels) {
    if (p >= im.palette.size()) return false;
  }
  return true;
}

class Picture final : public Implements<IPicture, IPictureLoad> {
 public:
  HRESULT LoadIconGroup(std::span<const IconImage> images) override {
    if (images.empty()) return CTL_E_INVALIDPICTURE;
    std::vector<Image> loaded;
    for (const auto& im : images) {
      if (!Valid(im)) return CTL_E_INVALIDPICTURE;
      loaded.push_back({im.width, im.height, im.bitsPerPixel,
                        {im.palette.begin(), im.palette.end()},
                        {im.pixels.begin(), im.pixels.end()}});
    }
    images_ = std::move(loaded);
    return S_OK;
  }

  HRESULT Type(std::int16_t* type) override {
    if (type == nullptr) return E_POINTER;
    *type = images_.empty() ? 0 : PICTYPE_ICON;
    return S_OK;
  }
  HRESULT Width(std::int32_t* width) override {
    if (width == nullptr) return E_POINTER;
    *width = images_.empty() ? 0 : images_.front().width;
    return S_OK;
  }
  HRESULT Height(std::int32_t* height) override {
    if (height == nullptr) return E_POINTER;
    *height = images_.empty() ? 0 : images_.front().height;
    return S_OK;
  }
  HRESULT ImageCount(std::int32_t* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<std::int32_t>(images_.size());
    return S_OK;
  }
  HRESULT ImageInfo(std::int32_t index, std::int32_t* width, std::int32_t* height,
                    std::int32_t* bitsPerPixel) override {
    if (width == nullptr || height == nullptr || bitsPerPixel == nullptr) return E_POINTER;
    if (index < 0 || static_cast<std::size_t>(index) >= images_.size()) return DISP_E_BADINDEX;
    const auto& im = images_[static_cast<std::size_t>(index)];
    *width = im.width;
    *height = im.height;
    *bitsPerPixel = im.bitsPerPixel;
    return S_OK;
  }
  HRESULT Pixel(std::int32_t index, std::int32_t x, std::int32_t y, std::uint32_t* rgb) override {
    if (rgb == nullptr) return E_POINTER;
    if (index < 0 || static_cast<std::size_t>(index) >= images_.size()) return DISP_E_BADINDEX;
    const auto& im = images_[static_cast<std::size_t>(index)];
    if (x < 0 || y < 0 || x >= im.width || y >= im.height) return DISP_E_BADINDEX;
    *rgb = im.palette[im.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(im.width) +
                                static_cast<std::size_t>(x)]];
    return S_OK;
  }

 private:
  std::vector<Image> images_;
};

}  // namespace

HRESULT CreateEmptyPicture(const Guid& riid, void** object) { return MakeAndQuery<Picture>(riid, object); }

HRESULT CreateIconPicture(std::span<const IconImage> images, IPicture** picture) {
  if (picture == nullptr) return E_POINTER;
  *picture = nullptr;
  ComPtr<IPictureLoad> loader;
  if (HRESULT hr = CreateInstance(CLSID_StdPicture, loader); Failed(hr)) return hr;
  if (HRESULT hr = loader->LoadIconGroup(images); Failed(hr)) return hr;
  ComPtr<IPicture> result;
  if (HRESULT hr = loader.As(result); Failed(hr)) return hr;
  *picture = result.Detach();
  return S_OK;
}

}  // namespace platform
