// The folder of the running module: where a server looks for the files it ships with.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/module.h"
#include "platform/unknown.h"
#include "test_support.h"

namespace {

int g_markerInThisProgram = 0;

std::string ProgramFolder() {
  char resolved[PATH_MAX];
  if (::realpath("/proc/self/exe", resolved) == nullptr) return {};
  return std::filesystem::path(resolved).parent_path().string();
}

TEST(ModuleFolder, OfAnAddressInThisProgramIsItsAbsoluteFolder) {
  plat::Bstr folder;
  ASSERT_HR(plat::ModuleFolderOf(&g_markerInThisProgram, folder), plat::S_OK);
  const std::string text = folder.Str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '/');
  EXPECT_NE(text.back(), '/');
  EXPECT_EQ(text, ProgramFolder());

  std::string file;
  ASSERT_HR(plat::ModuleFileOf(&g_markerInThisProgram, file), plat::S_OK);
  EXPECT_EQ(std::filesystem::path(file).parent_path().string(), text);
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST(ModuleFolder, OfTheSharedLibraryIsTheLibrarysFolder) {
  std::string file;
  ASSERT_HR(plat::ModuleFileOf(reinterpret_cast<const void*>(&plat::LiveObjects), file), plat::S_OK);
  EXPECT_NE(file.find("libddplatform"), std::string::npos) << file;
  plat::Bstr folder;
  ASSERT_HR(plat::ModuleFolderOf(reinterpret_cast<const void*>(&plat::LiveObjects), folder), plat::S_OK);
  EXPECT_EQ(folder.Str(), std::filesystem::path(file).parent_path().string());
}

TEST(ModuleFolder, OfANullAddressFails) {
  plat::Bstr folder = "untouched";
  EXPECT_HR(plat::ModuleFolderOf(nullptr, folder), plat::E_FAIL);
  EXPECT_EQ(folder, "untouched");
  std::string file;
  EXPECT_HR(plat::ModuleFileOf(nullptr, file), plat::E_FAIL);
}

}  // namespace
