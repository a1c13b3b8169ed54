/*
 * Turns values and held locals into text. AppendShown writes the plain form, and AppendLineValue
 * builds on it for transcript lines, masking secrets and quoting texts. HeldLocal::Copy makes the
 * text of one local, and HandOvers::All uses it to rebuild the full lists from the stored changes
 * at the first read.
 */
#include "refhost/transcript.h"

#include <charconv>

#include "platform/bstr.h"
#include "refhost/secrets.h"

namespace refhost {

std::string Quoted(std::string_view text) { return platform::QuoteText(text); }

std::string QuotedAfter(std::string_view head, std::string_view text) {
  std::string line(head);
  platform::AppendQuoted(line, text);
  return line;
}

void AppendEscaped(std::string& out, std::string_view text) {
  const auto at = out.size();
  platform::AppendQuoted(out, text);
  // Takes off the closing quote, then the opening one at the old end: "x," with the text b becomes
  // x,"b" and then x,b.
  out.pop_back();
  out.erase(at, 1);
}

namespace {

// The value itself, or the one a value by reference points to, read into `room`: most values
// are not by reference, and are not copied.
const Variant& Pointed(const Variant& value, Variant& room) {
  // The result refers to the caller's value or to `room`, so both have to outlive its use.
  if (!value.IsByRef()) return value;
  room = value.Deref();
  return room;
}

// A number's shortest text, at the end of `out`.
template <class N>
void AppendNumber(std::string& out, N n) {
  char buf[64];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

}  // namespace

void AppendShown(std::string& out, const Variant& value) {
  Variant room;
  const Variant& v = Pointed(value, room);
  switch (v.Vt()) {
    case platform::VT_EMPTY: break;
    case platform::VT_I2: AppendNumber(out, v.GetI2()); break;
    case platform::VT_I4: AppendNumber(out, v.GetI4()); break;
    case platform::VT_UI1: AppendNumber(out, v.GetUI1()); break;
    // Written as a float: 0.1f widened to a double first would show as 0.10000000149011612.
    case platform::VT_R4: AppendNumber(out, v.GetR4()); break;
    case platform::VT_R8: AppendNumber(out, v.GetR8()); break;
    case platform::VT_BSTR: out += v.GetStr().View(); break;
    case platform::VT_BOOL: out += v.GetBool() != 0 ? "True" : "False"; break;
    default: out += v.Describe();
  }
}

std::string ShowValue(const Variant& value) {
  std::string out;
  AppendShown(out, value);
  return out;
}

void AppendLineValue(std::string& out, std::string_view name, const Variant& value) {
  // Tested before the value is looked at, so that a secret's type and length do not show either.
  if (IsSecret(name)) {
    out += kMasked;
    return;
  }
  Variant room;
  const Variant& v = Pointed(value, room);
  if (v.Vt() == platform::VT_BSTR) {
    platform::AppendQuoted(out, v.GetStr().View());
  } else {
    AppendShown(out, v);
  }
}

std::string LineValue(std::string_view name, const Variant& value) {
  std::string out;
  AppendLineValue(out, name, value);
  return out;
}

LocalCopy HeldLocal::Copy() const {
  LocalCopy copy{name.Str(), platform::VarTypeName(vt), {}};
  if (IsSecret(name.View())) {
    copy.value = kMasked;
  } else if (vt == platform::VT_DISPATCH || vt == platform::VT_UNKNOWN) {
    // The held value of an object is already its text, while vt still names the type handed over.
    copy.value = value.GetStr().Str();
  } else if (vt == (platform::VT_ARRAY | platform::VT_I4)) {
    for (std::size_t i = 0; i < value.GetArrayI4().size(); ++i) {
      copy.value += (i ? "," : "") + std::to_string(value.GetArrayI4()[i]);
    }
  } else {
    copy.value = ShowValue(value);
  }
  return copy;
}

const std::vector<HandOvers::value_type>& HandOvers::All() const {
  if (!copies_) {
    copies_.emplace();
    copies_->reserve(held_.size());
    // Carried from one hand-over to the next, since each lists only its changes: locals 1 and 5,
    // followed by a change of position 1 to 6, give the lists 1, 5 and 1, 6. Positions in
    // `changed` have to be below `size`.
    value_type now;
    for (const auto& handOver : held_) {
      now.resize(handOver.size);
      for (const auto& [at, local] : handOver.changed) now[at] = local.Copy();
      copies_->push_back(now);
    }
  }
  return *copies_;
}

}  // namespace refhost
