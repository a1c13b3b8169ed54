// The folder of the running module: where a server looks for the files it ships with.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/module.h"
#include "platform/unknown.h"
#include "test_support.h"

namespace module_test {

// Asks the platform layer which module an address lies in, once with the address of this variable
// and once with that of a library function, and checks that the folder and the file it reports
// agree. A null address has to fail. Only the variable's address matters; its value is not used.
int g_markerInThisProgram = 0;

// Gets the expected folder without the platform layer: /proc/self/exe is Linux's link to the
// running executable, and realpath turns it into an absolute path. An empty result means the link
// could not be resolved.
std::string ProgramFolder() {
  char resolved[PATH_MAX];
  if (::realpath("/proc/self/exe", resolved) == nullptr) return {};
  return std::filesystem::path(resolved).parent_path().string();
}

TEST(ModuleFolder, OfAnAddressInThisProgramIsItsAbsoluteFolder) {
  platform::Bstr folder;
  ASSERT_HR(platform::ModuleFolderOf(&g_markerInThisProgram, folder), platform::S_OK);
  const std::string text = folder.Str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '/');
  EXPECT_NE(text.back(), '/');
  EXPECT_EQ(text, ProgramFolder());

  std::string file;
  ASSERT_HR(platform::ModuleFileOf(&g_markerInThisProgram, file), platform::S_OK);
  EXPECT_EQ(std::filesystem::path(file).parent_path().string(), text);
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST(ModuleFolder, OfTheSharedLibraryIsTheLibrarysFolder) {
  std::string file;
  // A function pointer does not convert to const void* by itself, hence the cast.
  ASSERT_HR(platform::ModuleFileOf(reinterpret_cast<const void*>(&platform::LiveObjects), file), platform::S_OK);
  EXPECT_NE(file.find("libddplatform"), std::string::npos) << file;
  platform::Bstr folder;
  ASSERT_HR(platform::ModuleFolderOf(reinterpret_cast<const void*>(&platform::LiveObjects), folder), platform::S_OK);
  EXPECT_EQ(folder.Str(), std::filesystem::path(file).parent_path().string());
}

TEST(ModuleFolder, OfANullAddressFails) {
  platform::Bstr folder = "untouched";
  EXPECT_HR(platform::ModuleFolderOf(nullptr, folder), platform::E_FAIL);
  // A failed call has to leave the output as it was.
  EXPECT_EQ(folder, "untouched");
  std::string file;
  EXPECT_HR(platform::ModuleFileOf(nullptr, file), platform::E_FAIL);
}

}  // namespace module_test
