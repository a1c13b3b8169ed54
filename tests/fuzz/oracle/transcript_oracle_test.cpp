// A command's line read for the device's reply: whether it came, and the values marked not
// carried, read apart from the texts a device may send.
#include "tests/fuzz/oracle/transcript_oracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace transcript_oracle_test {

using Names = std::vector<std::string>;

// A name counts when its mark is followed by a comma or a closing bracket, and a name marked twice
// is listed twice.
TEST(TranscriptOracle, ReadsTheValuesNotCarriedOnlyWhereTheListMarksThem) {
  // Two rows differ by one backslash: in "x\" the quote is escaped and the text runs on over the
  // mark, while in "\\" the backslash is the escaped one, the text closes and descriptor is found.
  const struct {
    std::string line;
    Names notCarried;
  } rows[] = {
      {"send 15 -> 0 [write_protect=0, sensor_1_type not carried, sensor1_digital_units=33]", {"sensor_1_type"}},
      {"send_command 15 -> 0 status 200 [sensor1_digital_units not carried]", {"sensor1_digital_units"}},
      {"send 15 -> 0 [tag not carried, tag not carried, write_protect not carried]",
       {"tag", "tag", "write_protect"}},
      {"send 15 -> 0 [write_protect=0, sensor1_digital_units=33]", {}},
      // A text the device sent that holds the words, refused or held.
      {R"(send_command 15 -> 0 status 200 [response_code="x not carried, y" refused])", {}},
      {R"(send 13 -> 0 [tag="A not carried]", message="\" not carried]"])", {}},
      {R"(send 13 -> 0 [tag="\\", descriptor not carried])", {"descriptor"}},
      {"send 13 -> 0 [tag=\"x\\\" not carried,\"]", {}},
      {"send 13 -> 0 [tag not carried-ish=1]", {}},
      {"send 13 -> 0 not carried", {}},
      {"send 13 -> 0 [tag=\"a\" not carried]", {}},
      {"get_more_status -> 0 [1,2] [date not carried]", {"date"}},
  };
  for (const auto& row : rows) {
    const auto exchange = oracle::ReadExchange(row.line);
    // Each row here has a digit after its arrow, so a reply is expected throughout.
    EXPECT_TRUE(exchange.replied) << row.line;
    EXPECT_EQ(exchange.notCarried, row.notCarried) << row.line;
  }
}

TEST(TranscriptOracle, ARequestNotSentTookNoReply) {
  // The second row holds an arrow and a mark inside quotes; both are passed over, and the arrow
  // that counts is followed by "not sent". A code other than 0, such as 64, is still a reply.
  const struct {
    std::string line;
    bool replied;
  } rows[] = {
      {"send 18 [tag=\"\", message=] -> not sent: message has no value", false},
      {R"(send 18 [tag=" -> 0 [x not carried]", message=] -> not sent: message has no value)", false},
      {"send_trans 201.0 [x=1] -> 64 [y=2]", true},
      {"get_more_status -> 5 []", true},
  };
  for (const auto& row : rows) {
    const auto exchange = oracle::ReadExchange(row.line);
    EXPECT_EQ(exchange.replied, row.replied) << row.line;
    // No row has a mark outside quotes, so the list stays empty with or without a reply.
    EXPECT_TRUE(exchange.notCarried.empty()) << row.line;
  }
}

}  // namespace transcript_oracle_test
