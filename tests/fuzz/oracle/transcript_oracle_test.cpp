// The transcript's mark of a value not carried, read apart from the texts a device may send.
#include "tests/fuzz/oracle/transcript_oracle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace transcript_oracle_test {

TEST(TranscriptOracle, FindsAValueNotCarriedOnlyWhereTheListMarksIt) {
  const std::pair<std::string, bool> rows[] = {
      {"send 15 -> 0 [write_protect=0, sensor_1_type not carried, sensor1_digital_units=33]", true},
      {"send_command 15 -> 0 status 200 [sensor1_digital_units not carried]", true},
      {"send 15 -> 0 [write_protect=0, sensor1_digital_units=33]", false},
      // A text the device sent that holds the words, refused or held.
      {R"(send_command 15 -> 0 status 200 [response_code="x not carried, y" refused])", false},
      {R"(send 13 -> 0 [tag="A not carried]", message="\" not carried]"])", false},
      {R"(send 13 -> 0 [tag="\\", descriptor not carried])", true},
      {"send 13 -> 0 [tag=\"x\\\" not carried,\"]", false},
      {"send 13 -> 0 [tag not carried-ish=1]", false},
      {"send 13 -> 0 not carried", false},
  };
  for (const auto& [line, marked] : rows) EXPECT_EQ(oracle::NotCarriedMark(line), marked) << line;
}

}  // namespace transcript_oracle_test
