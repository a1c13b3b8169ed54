// The registration store, on a file of its own for each test so the user's store is never touched.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/regstore.h"
#include "test_support.h"

namespace regstore_test {

namespace fs = std::filesystem;
using Entries = std::map<std::string, std::string>;
using platform::S_OK;

// Writes, reads and deletes entries in the registration store and checks them through the store's
// own functions, and once in the file itself. The environment variable named here tells the store
// which file to use. The fixture points it into a new temporary folder before each test and puts
// the former setting back afterwards. As the path changes from test to test, the store has to
// follow the variable's current value, not one remembered from an earlier call.
constexpr const char* kVariable = "DDPLATFORM_REGISTRY";

class RegstoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because setenv may invalidate the pointer from getenv. If the variable
    // was not set, saved_ stays empty and TearDown unsets it again; a variable set to an empty
    // text is restored as such.
    if (const char* old = std::getenv(kVariable)) saved_ = old;
    std::string pattern = (fs::temp_directory_path() / "regstore_test.XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // folder name only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // Assigned only once the folder exists. TearDown runs even when SetUp fails, and an empty dir_
    // tells it that there is nothing to remove.
    dir_ = pattern;
    // The file is only named, not created, so a test starts with no store at all.
    path_ = (dir_ / "registry").string();
    ASSERT_EQ(::setenv(kVariable, path_.c_str(), 1), 0);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv(kVariable, saved_->c_str(), 1);
    } else {
      ::unsetenv(kVariable);
    }
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Expects success even before the first write, when there is no file: that reads as no entries.
  Entries All() {
    Entries entries;
    EXPECT_HR(platform::RegistryReadAll(entries), S_OK);
    return entries;
  }
  // Reads the file past the store's own functions, to check the format on disk.
  std::string FileText() {
    std::ifstream in(path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string path_;

 private:
  std::optional<std::string> saved_;
  fs::path dir_;
};

TEST_F(RegstoreTest, SetGetAndOverwrite) {
  EXPECT_EQ(platform::RegistryPath(), path_);
  std::string value = "untouched";
  EXPECT_HR(platform::RegistryGet("CLSID\\{X}", value), platform::REGDB_E_KEYMISSING) << "nothing stored yet";
  EXPECT_TRUE(All().empty());

  const std::string key = "CLSID\\{X}\\InprocServer32";
  ASSERT_HR(platform::RegistrySet(key, "/opt/dd/lib server.so"), S_OK);
  ASSERT_HR(platform::RegistrySet("CLSID\\{X}\\ThreadingModel", "Apartment"), S_OK);
  // An empty value is still an entry and has to appear in the listing below, unlike a key that was
  // never set.
  ASSERT_HR(platform::RegistrySet("CLSID\\{X}\\Empty", ""), S_OK);
  EXPECT_HR(platform::RegistryGet(key, value), S_OK);
  EXPECT_EQ(value, "/opt/dd/lib server.so");

  ASSERT_HR(platform::RegistrySet(key, "/other.so"), S_OK);
  EXPECT_HR(platform::RegistryGet(key, value), S_OK);
  EXPECT_EQ(value, "/other.so");
  EXPECT_EQ(All(), (Entries{{key, "/other.so"},
                            {"CLSID\\{X}\\ThreadingModel", "Apartment"},
                            {"CLSID\\{X}\\Empty", ""}}));
  EXPECT_HR(platform::RegistryGet("CLSID\\{X}", value), platform::REGDB_E_KEYMISSING) << "a parent path is no key";

  // The file at the configured path holds one key<TAB>value line per entry.
  EXPECT_NE(FileText().find("CLSID\\{X}\\ThreadingModel\tApartment\n"), std::string::npos);
}

TEST_F(RegstoreTest, DeleteTreeRemovesTheKeyAndWhatIsBelowIt) {
  // The neighbours of A\B test where its tree ends: A\BC and A\B2\X begin with the same letters
  // but are not below it, and B\A\B has it only further in. A match needs the whole key, or the
  // key followed by a backslash. Three of the eight entries go and five stay.
  for (const char* key : {"A", "A\\B", "A\\B\\C", "A\\B\\C\\D", "A\\BC", "A\\B2\\X", "AB", "B\\A\\B"}) {
    ASSERT_HR(platform::RegistrySet(key, "v"), S_OK);
  }
  EXPECT_HR(platform::RegistryDeleteTree("A\\B"), S_OK);
  EXPECT_EQ(All(), (Entries{{"A", "v"}, {"A\\BC", "v"}, {"A\\B2\\X", "v"}, {"AB", "v"}, {"B\\A\\B", "v"}}));

  // A key with nothing stored under it exactly still takes its subkeys along.
  ASSERT_HR(platform::RegistrySet("P\\Q\\R", "v"), S_OK);
  EXPECT_HR(platform::RegistryDeleteTree("P"), S_OK);
  EXPECT_EQ(All().count("P\\Q\\R"), 0u);

  EXPECT_HR(platform::RegistryDeleteTree("Missing\\Key"), S_OK) << "removing what is not there succeeds";
  // The same five entries that the first deletion left.
  EXPECT_EQ(All().size(), 5u);
}

// In the file a tab ends the key and a line break ends the entry, so neither can be stored inside
// them: a key of A, tab, B could be read back as the key A.
TEST_F(RegstoreTest, TabOrLineBreakInKeyOrValueIsRefused) {
  // A good entry to begin with, so the final check also shows that the refused writes did not
  // damage what was there.
  ASSERT_HR(platform::RegistrySet("Keep", "v"), S_OK);
  const struct {
    const char* label;
    std::string key;
    std::string value;
  } cases[] = {
      {"tab in key", "A\tB", "v"},      {"newline in key", "A\nB", "v"},   {"return in key", "A\rB", "v"},
      {"tab in value", "K", "a\tb"},    {"newline in value", "K", "a\n"}, {"return in value", "K", "a\rb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_HR(platform::RegistrySet(c.key, c.value), platform::E_INVALIDARG);
  }
  EXPECT_EQ(All(), (Entries{{"Keep", "v"}})) << "refused writes change nothing";
}

}  // namespace regstore_test
