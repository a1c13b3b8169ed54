// Texts as the check must read them, for its refusal test: it scans this file as though it were one
// of the items'. Two texts are written twice; the rest must not be found.
#include <string_view>

// One text of 120 characters, once in one literal and once in pieces joined over a comment and
// line continuations.
inline constexpr std::string_view kWhole =
    "A text of exactly one hundred and twenty characters, written once in one literal and once again in pieces:\r\nas this one.";
#define DD_PIECES                                                                               \
  "A text of exactly one hundred and twenty characters, " /* a comment between */ "written once " \
  "in one literal and once again in pieces:\r\nas this one."

// A language's part of one text written again in another.
inline constexpr std::string_view kOneText =
    "A short text"
    "|de|Ein Teil eines mehrsprachigen Textes, der in einem anderen Text noch einmal steht: auch so ist er zweimal "
    "geschrieben worden.";
inline constexpr std::string_view kAnotherText =
    "|en|Another short text|de|Ein Teil eines mehrsprachigen Textes, der in einem anderen Text noch einmal steht: auch "
    "so ist er zweimal geschrieben worden.";

// Not found: 119 characters, written in more bytes and more characters of source; a quote as a
// character; a text in comments only.
inline constexpr char kQuote = '"';
inline constexpr std::string_view kShort =
    "A text of one hundred and nineteen characters, the ß one of them and the line break two, written twice:\r\nand not found.";
inline constexpr std::string_view kShortAgain =
    "A text of one hundred and nineteen characters, the ß one of them and the line break two, written twice:\r\nand not found.";
// "A text of one hundred and twenty characters or more that stands in comments only, twice over, and is no text of the device."
/* "A text of one hundred and twenty characters or more that stands in comments only, twice over, and is no text of the device." */
