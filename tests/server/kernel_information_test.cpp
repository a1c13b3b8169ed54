// What the server says of the device: its constants, its menu entry points, its icons and where
// its file lies.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/module.h"
#include "platform/registry.h"
#include "resources/resources.h"
#include "tests/support/server_fixture.h"

namespace kernel_information_test {

using platform::Bstr;
using platform::ComPtr;

// Checks what an IKernelInformation object reports about the device, and the resource data the
// server carries. Each fixture test gets a new object in info, calls it through the interface and
// compares the output strings or pictures with fixed values. On teardown the object is released
// and the live-object count must be back at its starting value, so a leaked picture or factory
// fails the test that caused it. The resource test at the end reads the tables directly and needs
// no object.
class KernelInformation : public ::testing::Test {
 protected:
  // Locals of the test body are already destroyed when this runs, so once info is released,
  // whatever is still counted has leaked.
  void TearDown() override {
    info.Reset();
    EXPECT_EQ(platform::LiveObjects(), baseline);
  }
  // Must stay declared before info: members are initialized in declaration order, and the count
  // has to be taken before the object exists.
  long baseline = platform::LiveObjects();
  ComPtr<host::IKernelInformation> info = testing_support::NewKernelInformation();
};

TEST_F(KernelInformation, StandardMenuEntriesTellNullFromEmpty) {
  struct Case {
    std::int32_t id;
    const char* menu;  // nullptr: a null string
  };
  // Ids 1 to 6 name a menu, and some share one. Ids 7 and 12 succeed with an empty string, while
  // 0, -1 and 13 succeed with a null string, so a caller cannot tell an unknown id from the
  // status.
  const Case cases[] = {
      {1, "upload_variables"}, {2, "upload_variables"}, {3, "root_menu"},
      {4, "__Vorn__process_variables"}, {5, "__Vorn__process_variables"}, {6, "__Vorn__status_display"},
      {7, ""}, {12, ""}, {0, nullptr}, {-1, nullptr}, {13, nullptr},
  };
  for (const auto& c : cases) {
    // The preset text makes a call that writes nothing fail in both branches, since it is neither
    // null nor one of the expected names.
    Bstr menu("unset");
    ASSERT_EQ(info->StdMenuEntry(c.id, &menu), platform::S_OK);
    if (c.menu == nullptr) {
      EXPECT_TRUE(menu.IsNull()) << c.id;
    } else {
      EXPECT_FALSE(menu.IsNull()) << c.id;
      EXPECT_EQ(menu, c.menu) << c.id;
    }
  }
}

TEST_F(KernelInformation, ExtraMenusAreAbsent) {
  for (std::int32_t index : {0, 1, 99}) {
    Bstr menu("unset");
    ASSERT_EQ(info->ExtMenuEntry(index, &menu), platform::S_OK);
    EXPECT_TRUE(menu.IsNull());
  }
  // The first two strings are filled beforehand so that a write to them would show; the call
  // succeeds yet leaves them as they were and the description null.
  Bstr app("a");
  Bstr name("n");
  Bstr description;
  EXPECT_EQ(info->GetExtMenuDescription(0, app, name, description), platform::S_OK);
  EXPECT_TRUE(app.Identical(Bstr("a")));
  EXPECT_TRUE(name.Identical(Bstr("n")));
  EXPECT_TRUE(description.IsNull());
}

TEST_F(KernelInformation, Constants) {
  using Member = platform::HRESULT (host::IKernelInformation::*)(Bstr*);
  // Each row is a member pointer with its expected text. The leading space in the local version is
  // part of the value, and the help file is empty but not null, which is why nullness is checked
  // apart from the text.
  const std::pair<Member, const char*> cases[] = {
      {&host::IKernelInformation::ManufacturerName, "BRENMOOR"},
      {&host::IKernelInformation::DeviceName, "Kappel Rev 0801"},
      {&host::IKernelInformation::DeviceDescription, "Temperature()"},
      {&host::IKernelInformation::ServerName, "VornOstraH7C3D0801.dll"},
      {&host::IKernelInformation::GetLocalVersion, " 1.4.181.4"},
      {&host::IKernelInformation::ExternalHelpFile, ""},
  };
  for (const auto& [member, expected] : cases) {
    Bstr value;
    ASSERT_EQ((info.Get()->*member)(&value), platform::S_OK);
    EXPECT_FALSE(value.IsNull());
    EXPECT_EQ(value, expected);
    EXPECT_EQ((info.Get()->*member)(nullptr), platform::E_POINTER);
  }
  // The device name is the product name of the version block.
  Bstr device;
  ASSERT_EQ(info->DeviceName(&device), platform::S_OK);
  // Without this flag the loop would pass silently if the version block had no ProductName entry.
  bool found = false;
  for (const auto& s : resources::Version().strings) {
    if (s.name == "ProductName") {
      EXPECT_EQ(device, s.value);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(KernelInformation, IconsAreNewPicturesOfTheirGroups) {
  struct Expected {
    std::int32_t width, height, depth;
  };
  // The assertions inside return from the lambda only, not from the test. The count is asserted
  // before the loop because it bounds the index into images.
  auto check = [](const ComPtr<platform::IPicture>& picture, const std::vector<Expected>& images) {
    std::int16_t type = 0;
    ASSERT_EQ(picture->Type(&type), platform::S_OK);
    EXPECT_EQ(type, platform::PICTYPE_ICON);
    std::int32_t count = 0;
    ASSERT_EQ(picture->ImageCount(&count), platform::S_OK);
    ASSERT_EQ(count, static_cast<std::int32_t>(images.size()));
    for (std::int32_t i = 0; i < count; ++i) {
      std::int32_t w = 0, h = 0, bpp = 0;
      ASSERT_EQ(picture->ImageInfo(i, &w, &h, &bpp), platform::S_OK);
      EXPECT_EQ(w, images[static_cast<std::size_t>(i)].width);
      EXPECT_EQ(h, images[static_cast<std::size_t>(i)].height);
      EXPECT_EQ(bpp, images[static_cast<std::size_t>(i)].depth);
    }
  };
  ComPtr<platform::IPicture> manufacturer;
  ASSERT_EQ(info->ManufacturerIcon(manufacturer.Put()), platform::S_OK);
  check(manufacturer, {{32, 32, 4}});
  ComPtr<platform::IPicture> device;
  ComPtr<platform::IPicture> again;
  ASSERT_EQ(info->DeviceIcon(device.Put()), platform::S_OK);
  ASSERT_EQ(info->DeviceIcon(again.Put()), platform::S_OK);
  // Order matters as well as content: index 0 must be the 32 by 32 image and index 1 the 16 by 16
  // one.
  check(device, {{32, 32, 4}, {16, 16, 4}});
  EXPECT_FALSE(platform::SameObject(device.Get(), again.Get()));
}

// A picture that cannot be made ends the member with that status and no picture.
TEST_F(KernelInformation, AnIconThatCannotBeLoadedIsReported) {
  constexpr platform::HRESULT kStatus = platform::Status(0x80041234);
  // This factory answers each creation request with the chosen status. Registered under the
  // picture class, it makes the server's own attempt to create a picture fail.
  auto failing = platform::Make<platform::FunctionFactory>([](const platform::Guid&, void**) { return kStatus; });
  std::uint32_t cookie = 0;
  ASSERT_EQ(platform::RegisterClassObject(platform::CLSID_StdPicture, failing.Get(), &cookie), platform::S_OK);
  ComPtr<platform::IPicture> picture;
  EXPECT_EQ(info->DeviceIcon(picture.Put()), kStatus);
  EXPECT_FALSE(picture);
  EXPECT_EQ(info->ManufacturerIcon(picture.Put()), kStatus);
  EXPECT_FALSE(picture);
  // The cookie identifies this registration. Left in force, it would keep answering picture
  // requests from later tests in the same program.
  ASSERT_EQ(platform::RevokeClassObject(cookie), platform::S_OK);
}

TEST_F(KernelInformation, ServerPathIsTheFolderOfTheServerCode) {
  Bstr path;
  ASSERT_EQ(info->ServerPath(&path), platform::S_OK);
  std::string file;
  // The address of a linked function tells which module file holds the code. If that file were
  // /a/b/prog, ServerPath would have to return /a/b, without a closing slash.
  ASSERT_EQ(platform::ModuleFileOf(reinterpret_cast<const void*>(&testing_support::NewKernelInformation), file),
            platform::S_OK);
  // Linked into this test program, the server code lies in the program's folder.
  EXPECT_EQ(path.Str() + "/" + std::filesystem::path(file).filename().string(), file);
  EXPECT_NE(path.View().back(), '/');
}

TEST(Resources, StringsVersionAndInterfaceResources) {
  EXPECT_EQ(resources::String(1000), "OstraHART");
  EXPECT_FALSE(resources::String(1001));
  const auto& v = resources::Version();
  // The numeric versions are separate from the version strings: the file version here has the same
  // numbers as the ProductVersion string below, not as FileVersion.
  EXPECT_EQ(v.fileVersion, (std::array<std::uint16_t, 4>{1, 4, 181, 4}));
  EXPECT_EQ(v.productVersion, (std::array<std::uint16_t, 4>{1, 4, 0, 181}));
  EXPECT_EQ(v.language, 0x0409);
  EXPECT_EQ(v.codePage, 1200);
  const std::pair<const char*, const char*> strings[] = {
      {"CompanyName", "Calvitek"},         {"ProductName", "Kappel Rev 0801"},
      {"FileVersion", "1.04.0181"},        {"ProductVersion", "1.4.181.4"},
      {"InternalName", "VornOstraH7C3D0801"}, {"OriginalFilename", "VornOstraH7C3D0801.dll"},
      {"OLESelfRegister", ""},
  };
  for (const auto& [name, value] : strings) {
    bool found = false;
    for (const auto& s : v.strings) {
      if (s.name == name) {
        EXPECT_EQ(s.value, value) << name;
        found = true;
      }
    }
    EXPECT_TRUE(found) << name;
  }
  // 16 as a 32-bit little-endian length, then the identifier's bytes as stored.
  const auto blob = resources::InterfaceResource("_IID_DDDATAMODEL");
  ASSERT_TRUE(blob);
  const std::array<std::uint8_t, 20> expected{16,   0,    0,    0,    0x2E, 0xB3, 0x79, 0x4D, 0x50, 0x4F,
                                              0x63, 0x44, 0xA6, 0xDA, 0x34, 0x42, 0xB9, 0x20, 0x7D, 0x0F};
  EXPECT_EQ(*blob, expected);
  const auto ki = resources::InterfaceResource("_IID_KERNELINFORMATION");
  ASSERT_TRUE(ki);
  // Indexes 0 to 3 hold the length, so the identifier starts at index 4.
  EXPECT_EQ((*ki)[4], 0xAC);  // {FE5F6CAC-...}: lowest byte first
  // An unknown group gives an empty result, not an error. The counts 1 and 2 equal the image
  // counts expected of the manufacturer and device icons.
  EXPECT_EQ(resources::IconGroup(100).size(), 1u);
  EXPECT_EQ(resources::IconGroup(101).size(), 2u);
  EXPECT_TRUE(resources::IconGroup(102).empty());
}

}  // namespace kernel_information_test
