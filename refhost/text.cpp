#include "refhost/text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace refhost {

namespace {

// A language tag: "|xx|", or "|xx yy|" for a further section of language xx (a text may hold a
// second English section after "|en zz|"); two letters a to z each. The length of the tag at
// `i`, or 0.
std::size_t TagAt(std::string_view s, std::size_t i) {
  auto letters = [&](std::size_t at) {
    auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    return at + 2 <= s.size() && letter(s[at]) && letter(s[at + 1]);
  };
  if (i >= s.size() || s[i] != '|' || !letters(i + 1)) return 0;
  if (i + 3 < s.size() && s[i + 3] == '|') return 4;
  if (i + 6 < s.size() && s[i + 3] == ' ' && letters(i + 4) && s[i + 6] == '|') return 7;
  return 0;
}

// Sections of one language stand on lines of their own.
constexpr std::string_view kSectionBreak = "\r\n";

}  // namespace

std::string InLanguage(std::string_view text, std::string_view language) {
  // The sections after each tag, found left to right without overlapping: those of the language,
  // else the English ones (the untagged part is English), else the very first.
  std::string_view untagged;
  std::vector<std::string_view> own;
  std::vector<std::string_view> english;
  std::optional<std::string_view> first;
  auto section = [&](std::string_view tag, std::string_view piece) {
    if (!first) first = piece;
    if (tag == language) own.push_back(piece);
    if (tag == "en") english.push_back(piece);
  };
  std::size_t pos = 0;
  std::string_view tag;
  bool inTag = false;
  for (std::size_t i = text.find('|'); i != std::string_view::npos; i = text.find('|', i + 1)) {
    const std::size_t length = TagAt(text, i);
    if (length == 0) continue;
    const auto piece = text.substr(pos, i - pos);
    if (inTag) {
      section(tag, piece);
    } else {
      untagged = piece;
    }
    tag = text.substr(i + 1, 2);
    inTag = true;
    pos = i + length;
    i += length - 1;
  }
  if (!inTag) return std::string(text);
  section(tag, text.substr(pos));
  if (!untagged.empty()) {
    english.insert(english.begin(), untagged);
    if (language == "en") own.insert(own.begin(), untagged);
  }
  const auto& chosen = !own.empty() ? own : english;
  if (chosen.empty()) return std::string(*first);
  std::string shown(chosen.front());
  for (std::size_t k = 1; k < chosen.size(); ++k) shown.append(kSectionBreak).append(chosen[k]);
  return shown;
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
  // No value, a text or a truth value is shown as it is: a format never makes a number of what is
  // none (0.00 for no value).
  const auto vt = v.Vt();
  if (!conversion || vt == platform::VT_EMPTY || vt == platform::VT_NULL || vt == platform::VT_BSTR ||
      vt == platform::VT_BOOL) {
    return ShowValue(v);
  }
  // A width or precision of up to 999 can make a long text: it is written whole, never cut.
  auto print = [&format](auto n) {
    const std::string directive = "%" + format;
    std::string out(static_cast<std::size_t>(std::max(std::snprintf(nullptr, 0, directive.c_str(), n), 0)), '\0');
    std::snprintf(out.data(), out.size() + 1, directive.c_str(), n);
    return out;
  };
  if (*conversion == 'd') {
    std::int32_t n = 0;
    if (platform::Failed(platform::ToI4(v, n))) return ShowValue(v);
    return print(n);
  }
  double d = 0;
  if (platform::Failed(platform::ToR8(v, d))) return ShowValue(v);
  return print(d);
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
