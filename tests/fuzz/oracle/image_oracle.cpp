/*
 * Parses one JSON document in a single forward pass and lists the members of its outermost object,
 * stopping at the first fault. ReadImage makes a Reader for each call; its methods share one
 * cursor, at_, and on success leave it just past what they took. Value picks a parser by the next
 * character, and Object and Array call Value again one level deeper. Faults travel as exceptions
 * up to ReadImage, which turns them into an Image without values and, for a number beyond range,
 * asks the Reader which member it stood in.
 */
#include "tests/fuzz/oracle/image_oracle.h"

#include <cstdint>
#include <optional>
#include <set>

#include "tests/support/utf8.h"

namespace oracle {

namespace {

// A JSON fault, thrown where it is found; a number beyond a double's range.
struct JsonFault {};
struct BeyondFault {};

// What a value is, and for the object's members what they give.
struct Read {
  enum class Kind : std::uint8_t { Object, Array, Text, Number, True, False, Null };
  Kind kind;
  std::string text;  // Text: as it reads; Number: as written
};

// Recursive descent over JSON as its standard has it, with a document's limits: at most 32
// containers open at once, no key twice in one object.
class Reader {
 public:
  // Keeps only a view, so the text must outlive the Reader.
  explicit Reader(std::string_view text) : text_(text) {}

  // The member of the document's object being read; none outside one.
  const std::optional<std::string>& Member() const { return member_; }

  Image Document() {
    Image image;
    // A byte-order mark may begin the document.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
    Blanks();
    const Read root = Value(0, &image.values);
    Blanks();
    if (at_ != text_.size()) throw JsonFault{};
    // Judged only once the whole text has parsed: "[1]" is no object, but "[1" is already a JSON
    // fault.
    if (root.kind != Read::Kind::Object) image = {Image::Fault::NotAnObject, {}, {}};
    return image;
  }

 private:
  static constexpr int kDeepest = 32;

  bool More() const { return at_ < text_.size(); }
  // The '\0' can only mean the end here, since ReadImage turns away content that holds a NUL byte.
  char Next() const { return More() ? text_[at_] : '\0'; }
  void Expect(char c) {
    if (!More() || text_[at_] != c) throw JsonFault{};
    ++at_;
  }
  void Blanks() {
    while (More() && (Next() == ' ' || Next() == '\t' || Next() == '\n' || Next() == '\r')) ++at_;
  }

  // A value within `open` containers; the members of an object go to `members` when it is given.
  Read Value(int open, std::vector<ImageValue>* members) {
    switch (Next()) {
      case '{': return Object(open, members);
      case '[': return Array(open);
      case '"': return {Read::Kind::Text, Text()};
      case 't': return Word("true", Read::Kind::True);
      case 'f': return Word("false", Read::Kind::False);
      case 'n': return Word("null", Read::Kind::Null);
      // Any other character, and the end of the text, lands here too; Digits then throws
      // JsonFault.
      default: return {Read::Kind::Number, Number()};
    }
  }

  Read Word(std::string_view word, Read::Kind kind) {
    if (text_.substr(at_, word.size()) != word) throw JsonFault{};
    at_ += word.size();
    return {kind, {}};
  }

  Read Object(int open, std::vector<ImageValue>* members) {
    // The root comes with open 0, so 32 nested containers see 0 to 31 and the 33rd is refused.
    if (open == kDeepest) throw JsonFault{};
    Expect('{');
    Blanks();
    std::set<std::string> keys;
    // The empty object is settled before the loop, so after a comma a key must follow and {"a":
    // 1,} fails.
    if (Next() == '}') {
      ++at_;
      return {Read::Kind::Object, {}};
    }
    for (;;) {
      Blanks();
      if (Next() != '"') throw JsonFault{};
      std::string key = Text();
      if (!keys.insert(key).second) throw JsonFault{};
      // Set before the value is read, so that a BeyondFault thrown inside it finds the name. It is
      // never cleared, but no number is read between a value's end and the next key.
      if (members != nullptr) member_ = key;
      Blanks();
      Expect(':');
      Blanks();
      // Objects further in get no list: they leave member_ alone, and a number beyond range deep
      // inside is put down to the outermost member.
      const Read value = Value(open + 1, nullptr);
      if (members != nullptr) members->push_back(Member(std::move(key), value));
      Blanks();
      if (Next() == '}') {
        ++at_;
        return {Read::Kind::Object, {}};
      }
      Expect(',');
    }
  }

  Read Array(int open) {
    if (open == kDeepest) throw JsonFault{};
    Expect('[');
    Blanks();
    if (Next() == ']') {
      ++at_;
      return {Read::Kind::Array, {}};
    }
    for (;;) {
      Blanks();
      (void)Value(open + 1, nullptr);
      Blanks();
      if (Next() == ']') {
        ++at_;
        return {Read::Kind::Array, {}};
      }
      Expect(',');
    }
  }

  static ImageValue Member(std::string name, const Read& value) {
    switch (value.kind) {
      case Read::Kind::Text: return {std::move(name), Written::Text, value.text};
      case Read::Kind::Number:
        // Beyond cannot turn up here, as Number has thrown for it; 1e-999 is Below and gets no
        // kind, while 0 is a number.
        if (RangeOf(value.text) == DoubleRange::Below) return {std::move(name), std::nullopt, {}};
        return {std::move(name), Written::Number, value.text};
      case Read::Kind::True: return {std::move(name), Written::Boolean, "true"};
      case Read::Kind::False: return {std::move(name), Written::Boolean, "false"};
      case Read::Kind::Null: return {std::move(name), Written::Null, {}};
      default: return {std::move(name), std::nullopt, {}};
    }
  }

  bool IsDigit() const { return Next() >= '0' && Next() <= '9'; }
  void Digits() {
    if (!IsDigit()) throw JsonFault{};
    while (IsDigit()) ++at_;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, within the range of a double.
  std::string Number() {
    const std::size_t start = at_;
    if (Next() == '-') ++at_;
    // A leading 0 ends the whole part: in 01 the number is "0", and the 1 left over fails the
    // caller's check for a comma or a closing bracket.
    if (Next() == '0') {
      ++at_;
    } else {
      Digits();
    }
    if (Next() == '.') {
      ++at_;
      Digits();
    }
    if (Next() == 'e' || Next() == 'E') {
      ++at_;
      if (Next() == '+' || Next() == '-') ++at_;
      Digits();
    }
    std::string number(text_.substr(start, at_ - start));
    // Thrown as soon as the number ends, so it wins over a syntax fault later in the text.
    if (RangeOf(number) == DoubleRange::Beyond) throw BeyondFault{};
    return number;
  }

  unsigned Hex4() {
    unsigned unit = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = Next();
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (!More() || digit < 0) throw JsonFault{};
      unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return unit;
  }

  // A string: UTF-8 with no control character, escapes read, a surrogate only in a pair.
  std::string Text() {
    Expect('"');
    std::string text;
    for (;;) {
      if (!More()) throw JsonFault{};
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return text;
      }
      if (static_cast<unsigned char>(c) < 0x20) throw JsonFault{};
      if (c != '\\') {
        const std::size_t length = Utf8Length(text_.substr(at_));
        if (length == 0) throw JsonFault{};
        text += text_.substr(at_, length);
        at_ += length;
        continue;
      }
      ++at_;
      const char e = Next();
      // At the end of the text this steps one past it, but e is then '\0' and the default case
      // throws before at_ is used again.
      ++at_;
      switch (e) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': {
          unsigned cp = Hex4();
          if (cp >= 0xDC00 && cp <= 0xDFFF) throw JsonFault{};
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            Expect('\\');
            Expect('u');
            const unsigned low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) throw JsonFault{};
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          test_support::AppendUtf8(text, cp);
          break;
        }
        default: throw JsonFault{};
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::optional<std::string> member_;
};

}  // namespace

Image ReadImage(std::string_view content) {
  if (content.find('\0') != std::string_view::npos) return {Image::Fault::Json, {}, {}};
  // Declared outside the try block so that the handler below can still ask it for the member.
  Reader reader(content);
  try {
    return reader.Document();
  } catch (const JsonFault&) {
    return {Image::Fault::Json, {}, {}};
  } catch (const BeyondFault&) {
    // Within a member of the document's object, that member's; elsewhere a fault of JSON.
    if (!reader.Member()) return {Image::Fault::Json, {}, {}};
    return {Image::Fault::Beyond, {}, *reader.Member()};
  }
}

}  // namespace oracle
