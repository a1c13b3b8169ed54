// The JSON files ddhost reads, a script and a device image: each read whole within its bounds and
// checked as it is read, a number kept as written until what it is for is known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/ddhost/written.h"

namespace ddhost {

using json = nlohmann::ordered_json;  // the file's own order, for what is reported

// The JSON files ddhost reads.
enum class FileOf : std::uint8_t { Script, Image };

// The most ddhost reads of a script or a device image: far more than the largest real script,
// and a bound on what a file that never ends (/dev/zero) can make it hold.
inline constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
// The most values (numbers, texts, true, false, null, lists, objects) such a file holds: far more
// than the largest real script, and a bound on the memory a file can make its reading take, which
// grows with its values more than with its bytes.
inline constexpr std::size_t kMaxFileValues = 1'000'000;
// How deep a file may nest; the deepest part of a sound script (a reply's values or data) stands
// five deep.
inline constexpr std::size_t kMaxScriptDepth = 32;

// A number with a fraction or an exponent, or a whole number beyond 64 bits, is kept as written:
// what it stands for depends on the variable it is for (the nearest single of the number as
// written, not of a double read first). A number beyond a double's range is refused wherever it
// stands. JSON text gives no binary data, so the document keeps both as such.
enum class Mark : std::uint8_t { Number = 1, OutOfRange = 2 };
inline bool IsMarked(const json& j, Mark mark) {
  return j.is_binary() && j.get_binary().subtype() == static_cast<std::uint8_t>(mark);
}
// The text of a number kept as written.
inline std::string NumberText(const json& j) {
  const auto& bytes = j.get_binary();
  return {bytes.begin(), bytes.end()};
}


// "bad script 'FILE': WHY" or "bad device image 'FILE': WHY", as UsageError.
[[noreturn]] void Bad(FileOf of, const std::string& file, const std::string& why);

// The whole file; its name is not empty.
std::string ReadFile(const std::string& file, FileOf of);

// What the file holds, as `parse` reads it from its content; an empty name holds nothing.
template <class Read>
Read Load(const std::string& file, FileOf of, Read (*parse)(const std::string&, std::string_view)) {
  if (file.empty()) return Read{};
  return parse(file, ReadFile(file, of));
}

// The file's content as one JSON object, checked as it is read; `notAnObject` says what the file
// must be, where it is something else.
json ObjectOf(const std::string& file, std::string_view content, FileOf of, const std::string& notAnObject);

// A value as written (a reply's; a device image's, which may be null); what it stands for is read
// once its variable's type is known.
Written WrittenOf(const json& j, const std::string& where, const std::string& file, FileOf of = FileOf::Script);

}  // namespace ddhost
