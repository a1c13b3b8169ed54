// What a method run's outcome shows: values and texts as transcript lines hold them, and the
// locals as the host copied them at each hand-over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/variant.h"

namespace refhost {

using platform::Variant;

// A text in a transcript line: quoted, with line breaks and other control characters escaped,
// so that every event stays on one line.
std::string Quoted(std::string_view text);
// `head` followed by the text quoted, made in one piece.
std::string QuotedAfter(std::string_view head, std::string_view text);
// The same without the quotes, at the end of `out`: for the options of a list.
void AppendEscaped(std::string& out, std::string_view text);

// A value as a user reads it; AppendShown puts it at the end of `out`.
std::string ShowValue(const Variant& value);
void AppendShown(std::string& out, const Variant& value);

// A value in a transcript line: masked for a secret, a text quoted; AppendLineValue puts it at the
// end of `out`.
std::string LineValue(std::string_view name, const Variant& value);
void AppendLineValue(std::string& out, std::string_view name, const Variant& value);

// A local as the host copied it at a hand-over.
struct LocalCopy {
  std::string name;
  std::string type;   // I4, R4, DISPATCH (a char array), ARRAY I4
  std::string value;  // the number, the char array's text, or the elements joined by ","
  friend bool operator==(const LocalCopy&, const LocalCopy&) = default;
};

// A local as taken at a hand-over: its value as it was then (an object's, a char array's
// included, as a text), shown as a LocalCopy only when asked.
struct HeldLocal {
  platform::Bstr name;
  std::uint16_t vt = 0;  // of the value handed over
  bool secret = false;   // no value kept
  Variant value;
  LocalCopy Copy() const;
};

// A hand-over as kept: how many locals it held and, by position, those that differ from the
// hand-over before it (the first one lists them all). Hand-overs follow one another closely and
// most locals keep their values between them.
struct HandOver {
  std::size_t size = 0;
  std::vector<std::pair<std::size_t, HeldLocal>> changed;
};

// The locals at each hand-over of a run, in order, read like a vector of LocalCopy lists; their
// texts are made when first read.
class HandOvers {
 public:
  using value_type = std::vector<LocalCopy>;
  using const_iterator = std::vector<value_type>::const_iterator;
  using iterator = const_iterator;
  HandOvers() = default;
  explicit HandOvers(std::vector<HandOver> held) : held_(std::move(held)) {}

  std::size_t size() const { return held_.size(); }
  bool empty() const { return held_.empty(); }
  const value_type& operator[](std::size_t i) const { return All()[i]; }
  const value_type& at(std::size_t i) const { return All().at(i); }
  const value_type& front() const { return All().front(); }
  const value_type& back() const { return All().back(); }
  const_iterator begin() const { return All().begin(); }
  const_iterator end() const { return All().end(); }
  friend bool operator==(const HandOvers& a, const std::vector<value_type>& b) { return a.All() == b; }

 private:
  const std::vector<value_type>& All() const;
  std::vector<HandOver> held_;
  mutable std::optional<std::vector<value_type>> copies_;
};

}  // namespace refhost
