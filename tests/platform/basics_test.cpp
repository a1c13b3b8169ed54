// Identifiers, nullable strings and status codes: the vocabulary every other interface uses.
#include <memory>
#include <string>

#include "platform/bstr.h"
#include "platform/guid.h"
#include "platform/status.h"
#include "test_support.h"

namespace basics_test {

using platform::Bstr;
using platform::Guid;

TEST(Guid, ParsesAndPrintsTheBracedForm) {
  constexpr Guid g = Guid::Parse("{00020400-0000-0000-c000-000000000046}");
  EXPECT_EQ(g.data1, 0x00020400u);
  EXPECT_EQ(g.data4[0], 0xC0);
  EXPECT_EQ(g.data4[7], 0x46);
  EXPECT_EQ(g.ToString(), "{00020400-0000-0000-C000-000000000046}");
  EXPECT_EQ(Guid::TryParse(g.ToString()), g);

  // Little-endian in memory for the first three fields, the last eight bytes as written.
  const auto bytes = Guid::Parse("{01020304-0506-0708-090A-0B0C0D0E0F10}").Bytes();
  const std::array<std::uint8_t, 16> expected = {4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(bytes, expected);
}

TEST(Guid, RejectsAnyDeviationFromTheBracedForm) {
  for (const char* text : {
           "00020400-0000-0000-C000-000000000046",     // no braces
           "{00020400-0000-0000-C000-00000000004}",    // one digit short
           "{00020400-0000-0000-C000-0000000000466}",  // one digit long
           "{00020400+0000-0000-C000-000000000046}",   // wrong separator
           "{0002040G-0000-0000-C000-000000000046}",   // not hex
           "{00020400-0000-0000-C0000-00000000046}",   // dash moved
           "",
       }) {
    EXPECT_FALSE(Guid::TryParse(text).has_value()) << text;
  }
}

TEST(Bstr, NullAndEmptyEqualButAreNotIdentical) {
  const Bstr null;
  const Bstr empty("");
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_TRUE(null.Empty() && empty.Empty());
  EXPECT_TRUE(null == empty);
  EXPECT_FALSE(null.Identical(empty));
  EXPECT_TRUE(Bstr(static_cast<const char*>(nullptr)).IsNull());
  EXPECT_FALSE(Bstr("a") == Bstr("A")) << "no case folding";
  EXPECT_FALSE(Bstr("a") == Bstr("a ")) << "no trimming";
  EXPECT_EQ(platform::Quote(null), "null");
  EXPECT_EQ(platform::Quote(Bstr("a\"b\\\n")), "\"a\\\"b\\\\\\n\"");
  // Every escape between, before and after plain text, so that each line stays one line.
  const std::pair<std::string, std::string> quoted[] = {
      {"", "\"\""},
      {"plain text", "\"plain text\""},
      {"\tlead", "\"\\tlead\""},
      {"trail\r", "\"trail\\r\""},
      {"a\x01" "b\x7F", "\"a\\u0001b\\u007F\""},
      {"\r\n\r\n", "\"\\r\\n\\r\\n\""},
      {"\xC3\xA9t\xC3\xA9", "\"\xC3\xA9t\xC3\xA9\""},
      // Texts are read eight bytes at a time: escapes at the last and first byte of a word (7, 8,
      // 15, 16), in a word that follows a plain one, and in the short tail after whole words.
      {"abcdefg\"hijklmno", "\"abcdefg\\\"hijklmno\""},
      {"abcdefgh\\ijklmno", "\"abcdefgh\\\\ijklmno\""},
      {"abcdefghijklmno\n", "\"abcdefghijklmno\\n\""},
      {"abcdefghijklmnop\r", "\"abcdefghijklmnop\\r\""},
      {"abcdefg\x1F\x7F" "ijklmnop", "\"abcdefg\\u001F\\u007Fijklmnop\""},
      {"abcdefghijklmno\t\"q", "\"abcdefghijklmno\\t\\\"q\""},
      // Characters of two bytes across those edges are plain.
      {"abcdefg\xC3\xA9" "ijklmn\xC3\xA9" "q", "\"abcdefg\xC3\xA9" "ijklmn\xC3\xA9" "q\""},
  };
  for (const auto& [text, expected] : quoted) {
    EXPECT_EQ(platform::Quote(Bstr(text)), expected) << text;
    EXPECT_EQ(platform::QuoteText(text), expected) << text;
  }
}

// Texts of every length around what a string holds in itself: copies and assignments keep the
// text, whichever string goes first, and each stays zero-terminated.
TEST(Bstr, CopiesKeepTheirTextWhicheverGoesFirst) {
  for (const std::size_t length : {0, 1, 21, 22, 23, 40, 300}) {
    SCOPED_TRACE(length);
    std::string text(length, 'x');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    auto original = std::make_unique<Bstr>(text);
    Bstr copy(*original);
    Bstr assigned("something else entirely, long enough to be shared");
    assigned = copy;
    Bstr moved(std::move(copy));
    original.reset();
    for (const Bstr* s : {&assigned, &moved}) {
      EXPECT_FALSE(s->IsNull());
      EXPECT_EQ(s->View(), text);
      EXPECT_EQ(s->View().data()[length], '\0');
    }
    const Bstr& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.Str(), text) << "assigned to itself";
    assigned = Bstr();
    EXPECT_TRUE(assigned.IsNull());
    EXPECT_EQ(moved.Length(), length);
  }
}

TEST(Status, NamesAndParsing) {
  EXPECT_TRUE(platform::Failed(platform::E_FAIL));
  EXPECT_TRUE(platform::Succeeded(platform::S_FALSE));
  EXPECT_EQ(platform::StatusName(platform::DISP_E_OVERFLOW), "DISP_E_OVERFLOW");
  EXPECT_EQ(platform::StatusName(platform::Status(0x80001234)), "0x80001234");
  EXPECT_EQ(platform::StatusHex(platform::E_POINTER), "0x80004003");

  platform::HRESULT hr = 0;
  EXPECT_TRUE(platform::ParseStatus("CTL_E_KEYALREADYEXISTS", hr));
  EXPECT_EQ(hr, platform::CTL_E_KEYALREADYEXISTS);
  EXPECT_TRUE(platform::ParseStatus("0x8002000A", hr));
  EXPECT_EQ(hr, platform::DISP_E_OVERFLOW);
  EXPECT_TRUE(platform::ParseStatus("1", hr));
  EXPECT_EQ(hr, platform::S_FALSE);
  for (const char* bad : {"", "E_NOSUCH", "0x8000400G", "0x100000000"}) {
    EXPECT_FALSE(platform::ParseStatus(bad, hr)) << bad;
  }
}

}  // namespace basics_test
