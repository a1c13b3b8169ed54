#include "tools/ddhost/written.h"

#include <string_view>

namespace ddhost {

namespace {

using platform::Bstr;
using platform::Variant;

bool ReadTyped(const refhost::Holding& holding, std::string_view text, Variant& value) {
  switch (refhost::ReadText(holding, text, value)) {
    case refhost::Reading::Held: return true;
    case refhost::Reading::Misfit: return false;
    case refhost::Reading::Inexact: throw UsageError("the whole number is too large to hold exactly");
    case refhost::Reading::OutOfRange: throw UsageError("the number is beyond the range of a double");
  }
  return false;
}

}  // namespace

bool ReadWritten(const refhost::Holding& holding, const Written& written, Variant& value) {
  switch (written.kind) {
    case Written::Kind::Typed:
      if (written.text == "null" || written.text == "empty") {
        value = written.text == "null" ? Variant::Null() : Variant();
        return true;
      }
      return ReadTyped(holding, written.text, value);
    case Written::Kind::Number: return ReadTyped(holding, written.text, value);
    case Written::Kind::Text:
      // Where the type does not say, a text stays a text; a number type reads it as typed.
      if (holding.kind == refhost::Holding::Kind::Any) {
        value = Variant::Str(Bstr(written.text));
        return true;
      }
      return ReadTyped(holding, written.text, value);
    // As --set reads the word: a Boolean where the type says nothing, a text type's text.
    case Written::Kind::Boolean: return ReadTyped(holding, written.text, value);
    case Written::Kind::Null: value = Variant(); return true;
  }
  return false;
}

}  // namespace ddhost
