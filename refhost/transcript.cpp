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

std::string Escaped(const std::string& text) {
  const auto quoted = Quoted(text);
  return quoted.substr(1, quoted.size() - 2);
}

std::string ShowValue(const Variant& value) {
  const Variant v = value.Deref();
  char buf[64];
  switch (v.Vt()) {
    case platform::VT_EMPTY: return "";
    case platform::VT_I2: return std::to_string(v.GetI2());
    case platform::VT_I4: return std::to_string(v.GetI4());
    case platform::VT_UI1: return std::to_string(v.GetUI1());
    case platform::VT_R4: return std::string(buf, std::to_chars(buf, buf + sizeof buf, v.GetR4()).ptr);
    case platform::VT_R8: return std::string(buf, std::to_chars(buf, buf + sizeof buf, v.GetR8()).ptr);
    case platform::VT_BSTR: return v.GetStr().Str();
    case platform::VT_BOOL: return v.GetBool() != 0 ? "True" : "False";
    default: return v.Describe();
  }
}

std::string LineValue(std::string_view name, const Variant& value) {
  if (IsSecret(name)) return std::string(kMasked);
  const Variant v = value.Deref();
  return v.Vt() == platform::VT_BSTR ? Quoted(v.GetStr().Str()) : ShowValue(v);
}

LocalCopy HeldLocal::Copy() const {
  LocalCopy copy{name.Str(), platform::VarTypeName(vt), {}};
  if (IsSecret(name.View())) {
    copy.value = kMasked;
  } else if (vt == platform::VT_DISPATCH || vt == platform::VT_UNKNOWN) {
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
