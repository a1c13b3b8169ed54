// Icon pictures: what a valid group loads to, which groups are refused, and that pictures are
// made through the class registry.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/picture.h"
#include "platform/registry.h"
#include "test_support.h"

namespace picture_test {

using platform::ComPtr;
using platform::IconImage;
using platform::IPicture;
using platform_tests::LeakCheckedTest;
using platform_tests::ScopedRegistration;

// Two images of different size and depth.
constexpr std::array<std::uint32_t, 2> kMonoPalette = {0x000000, 0xFFFFFF};
// One palette index per byte, whatever the depth, row by row: black and white on top, white and
// black below.
constexpr std::array<std::uint8_t, 4> kMonoPixels = {0, 1, 1, 0};  // 2 x 2
// A depth of 4 bits calls for 2^4 = 16 entries. The last one has a colour of its own, so a lookup
// of index 15 can be recognised.
constexpr std::array<std::uint32_t, 16> kPalette16 = {0x000000, 0x800000, 0x008000, 0, 0, 0, 0, 0,
                                                      0,        0,        0,        0, 0, 0, 0, 0x00FF7F};
constexpr std::array<std::uint8_t, 3> kPixels16 = {1, 2, 15};  // 3 x 1

// Width, height, bits per pixel, palette, pixels. This image needs 2^1 = 2 colours and 2 x 2 = 4
// pixels; kColour needs 16 colours and 3 x 1 = 3 pixels.
const IconImage kMono{2, 2, 1, kMonoPalette, kMonoPixels};
const IconImage kColour{3, 1, 4, kPalette16, kPixels16};

// Checks the status here, so a test only states the one it expects. The tests check the returned
// pointer as well, since a refused group must yield no picture.
ComPtr<IPicture> Load(std::vector<IconImage> group, platform::HRESULT expected) {
  ComPtr<IPicture> picture;
  EXPECT_HR(platform::CreateIconPicture(group, picture.Put()), expected);
  return picture;
}

using PictureTest = LeakCheckedTest;

TEST_F(PictureTest, ValidGroupGivesAnIconWithItsImages) {
  auto picture = Load({kMono, kColour}, platform::S_OK);
  // Stops the test on an empty pointer, because everything below calls through it.
  ASSERT_TRUE(picture);

  std::int16_t type = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t count = 0;
  std::int32_t bits = 0;
  EXPECT_HR(picture->Type(&type), platform::S_OK);
  EXPECT_EQ(type, 3) << "an icon";
  EXPECT_HR(picture->Width(&width), platform::S_OK);
  EXPECT_HR(picture->Height(&height), platform::S_OK);
  EXPECT_EQ(width, 2) << "the first image's size";
  EXPECT_EQ(height, 2);
  EXPECT_HR(picture->ImageCount(&count), platform::S_OK);
  EXPECT_EQ(count, 2);

  // Width and Height speak for the first image only; ImageInfo reaches each image by its index, in
  // the order of the group.
  EXPECT_HR(picture->ImageInfo(0, &width, &height, &bits), platform::S_OK);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(bits, 1);
  EXPECT_HR(picture->ImageInfo(1, &width, &height, &bits), platform::S_OK);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(bits, 4);
  // Indexes start at 0, so with two images 2 is the first one out of range.
  EXPECT_HR(picture->ImageInfo(2, &width, &height, &bits), platform::DISP_E_BADINDEX);

  // Pixels map through the palette, rows top to bottom.
  std::uint32_t rgb = 0;
  // The arguments are image, x and y. In the first image x 1, y 0 is pixel 0 * 2 + 1 = 1, which
  // holds index 1, white; x 1, y 1 is pixel 3, which holds index 0, black. Reading the rows from
  // the bottom up would swap the two results.
  EXPECT_HR(picture->Pixel(0, 1, 0, &rgb), platform::S_OK);
  EXPECT_EQ(rgb, 0xFFFFFFu);
  EXPECT_HR(picture->Pixel(0, 1, 1, &rgb), platform::S_OK);
  EXPECT_EQ(rgb, 0x000000u);
  // The third pixel holds index 15, so this reads the last palette entry.
  EXPECT_HR(picture->Pixel(1, 2, 0, &rgb), platform::S_OK);
  EXPECT_EQ(rgb, 0x00FF7Fu);
  // With a width of 3 the columns run from 0 to 2, so x 3 is refused instead of running into other
  // data.
  EXPECT_HR(picture->Pixel(1, 3, 0, &rgb), platform::DISP_E_BADINDEX);
}

// The rules a group has to keep: at least one image, exactly width x height pixels, exactly
// 2^depth palette entries, and pixel values below the palette's size.
TEST_F(PictureTest, InconsistentGroupIsAnInvalidPicture) {
  const std::array<std::uint8_t, 3> tooFewPixels = {0, 1, 1};
  const std::array<std::uint8_t, 5> tooManyPixels = {0, 1, 1, 0, 0};
  const std::array<std::uint32_t, 1> shortPalette = {0};
  const std::array<std::uint32_t, 4> longPalette = {0, 0, 0, 0};
  // The value 2 is one too high for a palette of two entries.
  const std::array<std::uint8_t, 4> outsidePalette = {0, 1, 2, 0};
  const struct {
    const char* label;
    // The last case puts a valid image first, so checking only the first image would miss it: its
    // 3 x 2 image needs 6 pixels and has 3.
    std::vector<IconImage> group;
  } cases[] = {
      {"empty group", {}},
      {"too few pixels", {{2, 2, 1, kMonoPalette, tooFewPixels}}},
      {"too many pixels", {{2, 2, 1, kMonoPalette, tooManyPixels}}},
      {"palette smaller than the depth", {{2, 2, 1, shortPalette, kMonoPixels}}},
      {"palette larger than the depth", {{2, 2, 1, longPalette, kMonoPixels}}},
      {"pixel outside the palette", {{2, 2, 1, kMonoPalette, outsidePalette}}},
      {"second image wrong", {kMono, {3, 2, 4, kPalette16, kPixels16}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(Load(c.group, platform::CTL_E_INVALIDPICTURE));
  }
}

TEST_F(PictureTest, EachCallMakesADistinctObject) {
  auto a = Load({kMono}, platform::S_OK);
  auto b = Load({kMono}, platform::S_OK);
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(platform::SameObject(a.Get(), b.Get()));
}

TEST_F(PictureTest, PicturesComeFromTheClassRegistry) {
  // The factory's lambda refers to this counter, so it is declared before the factory and outlives
  // it.
  int calls = 0;
  {
    auto failing = platform::Make<platform::FunctionFactory>([&calls](const platform::Guid&, void**) {
      ++calls;
      return platform::E_OUTOFMEMORY;
    });
    // Covers the platform's own picture class until the block ends. The factory's error coming
    // back unchanged, with one call counted, shows that CreateIconPicture gets its object through
    // the registry.
    ScopedRegistration registration(platform::CLSID_StdPicture, failing.Get());
    EXPECT_FALSE(Load({kMono}, platform::E_OUTOFMEMORY));
    EXPECT_EQ(calls, 1);
  }
  EXPECT_TRUE(Load({kMono}, platform::S_OK)) << "the platform's own class once the registration is revoked";
}

}  // namespace picture_test
