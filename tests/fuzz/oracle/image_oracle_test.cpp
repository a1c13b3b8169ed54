// The image's oracle on JSON's own edge cases and the image's limits, apart from ddhost's reader.
#include "tests/fuzz/oracle/image_oracle.h"

#include <gtest/gtest.h>

#include <string>

namespace image_oracle_test {

using oracle::Image;
using oracle::Written;

// Flattens an image into one string, so that a row can state fault, names, kinds and order
// together. A fault hides the values.
std::string Shown(const Image& image) {
  switch (image.fault) {
    case Image::Fault::Json: return "JSON fault";
    case Image::Fault::NotAnObject: return "no object";
    case Image::Fault::Beyond: return "beyond a double in " + image.beyond;
    case Image::Fault::None: break;
  }
  std::string shown;
  for (const auto& v : image.values) {
    // Indexed by the enumerator's number, so the order of these words must follow that of Written.
    const char* kinds[] = {"typed", "number", "text", "boolean", "null"};
    shown += v.name + "=" + (v.kind ? kinds[static_cast<int>(*v.kind)] : "none") + ":" + v.text + ";";
  }
  return shown;
}

TEST(ImageOracle, ReadsAnObjectOfValuesAsJsonHasIt) {
  // The object itself counts as one level: 31 arrays inside it reach the limit of 32, and one more
  // array passes it.
  const std::string deep32 = "{\"a\": " + std::string(31, '[') + std::string(31, ']') + "}";
  const std::string deep33 = "{\"a\": " + std::string(32, '[') + std::string(32, ']') + "}";
  // Each row pairs a content with what Shown makes of it. Strings holding a NUL need their length
  // given, 11 and 9 here, or they would be cut at that byte. Two rows fix which fault comes first:
  // with -1e999 ahead of the stray "1 1" the number wins, while a missing comma ahead of 1e999 is
  // a JSON fault.
  const std::pair<std::string, std::string> rows[] = {
      {R"({"tag": "TT101", "x": 1.5E+2, "y": -0, "z": true, "f": false, "n": null})",
       "tag=text:TT101;x=number:1.5E+2;y=number:-0;z=boolean:true;f=boolean:false;n=null:;"},
      {" \t\r\n{} \n", ""},
      {"\xEF\xBB\xBF{\"a\": 1}", "a=number:1;"},
      {R"({"a": "\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"})", "a=text:\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80;"},
      {R"({"a": "x\u0000y"})", std::string("a=text:x\0y;", 11)},
      {R"({"a": [1], "b": {"c": 1}, "c": 1e-999, "d": 1e-310})", "a=none:;b=none:;c=none:;d=number:1e-310;"},
      {R"({"a": 18446744073709551616})", "a=number:18446744073709551616;"},
      {deep32, "a=none:;"},
      {deep33, "JSON fault"},
      {"[1]", "no object"},
      {"\"x\"", "no object"},
      {R"({"a": 1, "a": 2})", "JSON fault"},
      {R"({"a": {"b": 1, "b": 2}})", "JSON fault"},
      {R"({"a": 1e999})", "beyond a double in a"},
      {R"({"a": 1, "b": [{"c": -1e999}], "d": 1 1})", "beyond a double in b"},
      {R"({"a": 1 "b": 1e999})", "JSON fault"},
      {R"([1e999])", "JSON fault"},
      {R"({"a": "\ud800"})", "JSON fault"},
      {R"({"a": "\udc00"})", "JSON fault"},
      {R"({"a": "\ud800\u0041"})", "JSON fault"},
      {R"({"a": "\x"})", "JSON fault"},
      {R"({"a": "\u12G4"})", "JSON fault"},
      {"{\"a\": \"\xFF\"}", "JSON fault"},
      {"{\"a\": \"\xC0\xAF\"}", "JSON fault"},
      {"{\"a\": \"\x01\"}", "JSON fault"},
      {std::string("{\"a\": 1}\0", 9), "JSON fault"},
      {R"({"a": 01})", "JSON fault"},
      {R"({"a": 1.})", "JSON fault"},
      {R"({"a": .5})", "JSON fault"},
      {R"({"a": +1})", "JSON fault"},
      {R"({"a": 1e})", "JSON fault"},
      {R"({"a": tru})", "JSON fault"},
      {R"({"a": 1,})", "JSON fault"},
      {R"({"a": [1,]})", "JSON fault"},
      {R"({"a" 1})", "JSON fault"},
      {R"({a: 1})", "JSON fault"},
      {R"({"a": 1}x)", "JSON fault"},
      {R"({"a": 1)", "JSON fault"},
      {"", "JSON fault"},
  };
  // The content is printed on failure, since the rows have no names of their own.
  for (const auto& [content, shown] : rows) EXPECT_EQ(Shown(oracle::ReadImage(content)), shown) << content;
}

}  // namespace image_oracle_test
