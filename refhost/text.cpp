#include "refhost/text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace refhost {

namespace {

// A language tag "|xx|": two letters a to z between bars.
bool TagAt(std::string_view s, std::size_t i) {
  auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
  return i + 4 <= s.size() && s[i] == '|' && letter(s[i + 1]) && letter(s[i + 2]) && s[i + 3] == '|';
}

}  // namespace

std::string_view InLanguagePart(std::string_view text, std::string_view language) {
  // The parts after each tag, found left to right without overlapping; of them only the first in
  // the language, the first in English and the very first count.
  std::string_view untagged;
  std::optional<std::string_view> own;
  std::optional<std::string_view> english;
  std::optional<std::string_view> first;
  auto part = [&](std::string_view tag, std::string_view piece) {
    if (!first) first = piece;
    if (!own && tag == language) own = piece;
    if (!english && tag == "en") english = piece;
  };
  std::size_t pos = 0;
  std::string_view tag;
  bool inTag = false;
  for (std::size_t i = text.find('|'); i != std::string_view::npos; i = text.find('|', i + 1)) {
    if (!TagAt(text, i)) continue;
    const auto piece = text.substr(pos, i - pos);
    if (inTag) {
      part(tag, piece);
    } else {
      untagged = piece;
    }
    tag = text.substr(i + 1, 2);
    inTag = true;
    pos = i + 4;
    i += 3;
  }
  if (!inTag) return text;
  part(tag, text.substr(pos));
  if (own) return *own;
  if (!untagged.empty()) return untagged;
  if (english) return *english;
  return *first;
}

std::string InLanguage(std::string_view text, std::string_view language) {
  return std::string(InLanguagePart(text, language));
}

namespace {

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The conversion of a format a prompt may give a number: up to four of the flags "-+ 0#", a width
// of up to three digits, a precision of one to three digits, then one of "dfFeEgG"; none for
// anything else.
std::optional<char> FormatConversion(std::string_view format) {
  if (format.empty() || std::string_view("dfFeEgG").find(format.back()) == std::string_view::npos) return std::nullopt;
  const char conversion = format.back();
  format.remove_suffix(1);
  if (const auto dot = format.find('.'); dot != std::string_view::npos) {
    const auto precision = format.substr(dot + 1);
    if (precision.empty() || precision.size() > 3 || !AllDigits(precision)) return std::nullopt;
    format = format.substr(0, dot);
  }
  // A '0' may be a flag or the width's first digit: any split of the two will do.
  std::size_t flags = 0;
  while (flags < format.size() && std::string_view("-+ 0#").find(format[flags]) != std::string_view::npos) ++flags;
  for (std::size_t k = 0; k <= std::min<std::size_t>(flags, 4); ++k) {
    if (format.size() - k <= 3 && AllDigits(format.substr(k))) return conversion;
  }
  return std::nullopt;
}

}  // namespace

std::string Formatted(const Variant& value, const std::string& format) {
  const Variant v = value.Deref();
  const auto conversion = FormatConversion(format);
  if (!conversion || v.Vt() == platform::VT_BSTR) return ShowValue(v);
  char buf[128];
  if (*conversion == 'd') {
    std::int32_t n = 0;
    if (platform::Failed(platform::ToI4(v, n))) return ShowValue(v);
    std::snprintf(buf, sizeof buf, ("%" + format).c_str(), n);
  } else {
    double d = 0;
    if (platform::Failed(platform::ToR8(v, d))) return ShowValue(v);
    std::snprintf(buf, sizeof buf, ("%" + format).c_str(), d);
  }
  return buf;
}

std::string Expanded(std::string_view s, const ReferenceValue& valueOf) {
  std::string out;
  out.reserve(s.size() + 32);  // room for a few values in place of their references
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != '%') {
      const auto next = std::min(s.find('%', i), s.size());
      out.append(s, i, next - i);
      i = next;
      continue;
    }
    std::size_t j = i + 1;
    std::string format;
    std::string ref;
    if (j < s.size() && s[j] == '[') {
      const auto close = s.find(']', j);
      if (close != std::string_view::npos) {
        format = std::string(s.substr(j + 1, close - j - 1));
        j = close + 1;
      }
    }
    if (j < s.size() && s[j] == '{') {
      const auto close = s.find('}', j);
      if (close != std::string_view::npos) {
        ref = std::string(s.substr(j + 1, close - j - 1));
        j = close + 1;
      }
    } else if (format.empty() && j < s.size() && s[j] >= '0' && s[j] <= '9') {
      ref = std::string(s.substr(j, 1));
      ++j;
    }
    const auto value = ref.empty() ? std::nullopt : valueOf(ref, format);
    if (value) {
      out += *value;
    } else {
      out += s.substr(i, j - i);
    }
    i = j;
  }
  return out;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace refhost
