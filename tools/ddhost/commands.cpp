#include "tools/ddhost/commands.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "refhost/host.h"
#include "refhost/secrets.h"
#include "tools/ddhost/script.h"
#include "tools/ddhost/session.h"
#include "host/codes.h"

namespace ddhost {

namespace {

using json = nlohmann::ordered_json;
using platform::Bstr;
using platform::ComPtr;
using platform::HRESULT;
using platform::Variant;

json Text(HRESULT hr, const Bstr& value) {
  if (platform::Failed(hr)) return json{{"status", platform::StatusHex(hr)}};
  return value.IsNull() ? json(nullptr) : json(value.Str());
}

json Picture(HRESULT hr, const ComPtr<platform::IPicture>& picture) {
  if (platform::Failed(hr) || !picture) return json{{"status", platform::StatusHex(hr)}};
  std::int16_t type = 0;
  std::int32_t count = 0;
  (void)picture->Type(&type);
  (void)picture->ImageCount(&count);
  json images = json::array();
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t w = 0, h = 0, bpp = 0;
    if (platform::Succeeded(picture->ImageInfo(i, &w, &h, &bpp))) {
      images.push_back({{"width", w}, {"height", h}, {"bitsPerPixel", bpp}});
    }
  }
  return json{{"type", type}, {"images", images}};
}

template <class Member>
json TextMember(host::IKernelInformation* info, Member member) {
  Bstr value;
  const HRESULT hr = (info->*member)(&value);
  return Text(hr, value);
}

template <class Member>
json PictureMember(host::IKernelInformation* info, Member member) {
  ComPtr<platform::IPicture> picture;
  const HRESULT hr = (info->*member)(picture.Put());
  return Picture(hr, picture);
}

host::ItemKind KindOf(const Session& s, const RequestOptions& options) {
  std::optional<host::ItemKind> kind;
  if (!options.kind.empty()) {
    kind = host::ItemKindFromName(options.kind);
    if (!kind) throw UsageError("unknown kind '" + Named(options.kind) + "'");
  }
  // --kind chooses the request, not the item: the item is still one the server registered.
  const auto registered = s.host.Items().KindOf(options.name);
  if (!registered) throw UsageError(UnknownName(s, "item", options.name, std::nullopt));
  return kind.value_or(*registered);
}

// Counts the calls recorded since the failure was armed that it counted.
std::uint64_t CountedCalls(Session& s, const std::string& op) {
  const auto& calls = s.host.Rec().Calls();
  std::uint64_t n = 0;
  for (auto c = calls.begin() + static_cast<std::ptrdiff_t>(std::min(s.armedAt, calls.size())); c != calls.end(); ++c) {
    if (op.empty() || op == c->op || op == c->object + "." + c->op) ++n;
  }
  return n;
}

refhost::Outcome Request(Session& s, const RequestOptions& options) {
  const host::ItemKind kind = KindOf(s, options);
  ApplyValues(s, options.values);
  auto obj = s.host.FreshAttrs(kind, options.name);
  // The host's object of a variable holds the variable's current value.
  const auto* held = kind == host::ItemKind::VARIABLE ? s.host.Variable(options.name) : nullptr;
  if (auto* fresh = refhost::Impl<refhost::VarAttrs>(obj.Get()); fresh != nullptr && held != nullptr) {
    fresh->SetCurrentValue(held->CurrentValue());
  }
  s.host.Rec().ClearCalls();
  s.host.Log().Clear();
  ArmFailure(s, options.fail);
  return s.host.Compute(s.model.Get(), kind, options.name, obj);
}

}  // namespace

namespace {

// The edits (a character added, dropped or changed) that make one name of the other.
std::size_t Edits(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

constexpr std::size_t kNearestShown = 3;

}  // namespace

std::string UnknownName(const Session& s, std::string_view what, std::string_view name,
                        std::optional<host::ItemKind> kind) {
  // A name a slip of the keys away: a third of its length in edits, at least two.
  const std::size_t within = std::max<std::size_t>(2, name.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const auto& item : s.host.Items().Items()) {
    const auto* known = refhost::Impl<refhost::HostItem>(static_cast<platform::IUnknown*>(item.Get()));
    if (known == nullptr || (kind && known->Kind() != *kind)) continue;
    std::string candidate = known->ItemName().Str();
    const std::size_t apart = name.size() > candidate.size() ? name.size() - candidate.size() : candidate.size() - name.size();
    if (apart > within) continue;  // never fewer edits than that
    if (const std::size_t edits = Edits(name, candidate); edits <= within) near.emplace_back(edits, std::move(candidate));
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string message = "no " + std::string(what) + " is named '" + Named(name) + "'";
  std::vector<std::string> shown;
  for (const auto& [edits, candidate] : near) {
    if (shown.size() == kNearestShown) break;
    if (std::find(shown.begin(), shown.end(), candidate) == shown.end()) shown.push_back(candidate);
  }
  for (std::size_t i = 0; i < shown.size(); ++i) message.append(i == 0 ? "; nearest: " : ", ").append(shown[i]);
  return message + "; see ddhost items";
}

Session::Session(const ServerLibrary& server) : model(server.Create<host::IDDDataModel>(host::CLSID_DDDataModel)) {
  if (HRESULT hr = host.RegisterAll(model.Get()); platform::Failed(hr)) {
    throw std::runtime_error("registration failed: " + platform::StatusName(hr));
  }
  host.FillOnDemand(model.Get());
}

std::vector<Assignment> SetValues(Session& s, const std::vector<std::string>& values) {
  std::vector<Assignment> assignments;
  for (std::size_t n = 1; const auto& assignment : values) {
    // Messages name the variable, never the value: it may be the password.
    const std::string which = "bad --set number " + std::to_string(n++) + ": ";
    if (!refhost::IsUtf8(assignment)) throw UsageError(which + "not valid UTF-8 text");
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError(which + "write VAR=VALUE");
    const std::string variable = assignment.substr(0, eq);
    auto* var = s.host.Variable(variable);
    if (var == nullptr) throw UsageError("bad --set of '" + Named(variable) + "': no variable is named so");
    assignments.push_back({var, {Written::Kind::Typed, assignment.substr(eq + 1)}, "bad --set of '" + Named(variable) + "': "});
  }
  return assignments;
}

std::vector<Assignment> ImageValues(Session& s, const DeviceImage& image) {
  std::vector<Assignment> assignments;
  for (const auto& [name, value] : image.values) {
    auto* var = s.host.Variable(name);
    if (var == nullptr) BadImage(image.file, "no variable is named '" + Named(name) + "'");
    // A secret is given for the run it is needed in, never kept in a file.
    if (refhost::IsSecret(name)) {
      BadImage(image.file, "'" + name + "' is a secret, which no file holds: give it with --set " + name + "=...");
    }
    assignments.push_back({var, value, "bad device image '" + image.file + "': the value of '" + Named(name) + "': "});
  }
  return assignments;
}

void Assign(Session& s, const std::vector<Assignment>& assignments) {
  // Only the last value given to a variable stands; the others are checked all the same.
  std::unordered_map<const refhost::VarAttrs*, std::size_t> last;
  for (std::size_t i = 0; i < assignments.size(); ++i) last[assignments[i].variable] = i;
  // Every value stands as written first, so that a variable the server describes on demand is
  // described with all of them in place; then each takes its variable's type.
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    const auto& [var, written, refused] = assignments[i];
    if (last[var] != i) continue;
    Variant value;
    switch (written.kind) {
      case Written::Kind::Typed:
      case Written::Kind::Number:
        if (refhost::ReadText({}, written.text, value) != refhost::Reading::Held) value = Variant::Str(Bstr(written.text));
        break;
      case Written::Kind::Text: value = Variant::Str(Bstr(written.text)); break;
      case Written::Kind::Boolean: value = Variant::Bool(written.text == "true"); break;
      case Written::Kind::Null: break;
    }
    var->SetCurrentValue(std::move(value));
  }
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    const auto& [var, written, refused] = assignments[i];
    Variant value;
    try {
      const auto holding = s.host.HoldingOf(*var);
      Variant held;
      if (ReadWritten(holding, written, value) &&
          (last[var] == i ? s.host.Hold(*var, value) : refhost::Fit(holding, value, held))) {
        continue;
      }
    } catch (const UsageError& e) {
      throw UsageError(refused + e.what());
    }
    throw UsageError(refused + "it holds " + WhatFits(s.host.HoldingOf(*var)));
  }
}

void ApplyValues(Session& s, const std::vector<std::string>& values) { Assign(s, SetValues(s, values)); }

namespace {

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

std::uint64_t CountOf(const std::string& option, const std::string& text) {
  const std::string bad = "bad " + option + " '" + Named(text) + "': ";
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const bool negative = !text.empty() && text.front() == '-';
  std::uint64_t n = 0;
  const auto r = std::from_chars(negative ? first + 1 : first, last, n);
  if (text.empty() || r.ptr != last || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) {
    throw UsageError(bad + "give a whole number, counted from 1");
  }
  if (negative) throw UsageError(bad + "counted from 1");
  if (r.ec == std::errc::result_out_of_range) throw UsageError(bad + "too large");
  if (n == 0) throw UsageError(bad + "counted from 1");
  return n;
}

void ArmFailure(Session& s, const FailOptions& fail) {
  if (fail.call.empty()) return;
  const std::uint64_t n = CountOf("--fail", fail.call);
  HRESULT code = platform::E_FAIL;
  if (!platform::ParseStatus(fail.status, code) || platform::Succeeded(code)) {
    throw UsageError("bad --fail-status '" + Named(fail.status) + "': give a failure code");
  }
  s.armedAt = s.host.Rec().Calls().size();
  s.host.Rec().FailNth(n, code, fail.op);
}

void CheckFailureCame(Session& s, const FailOptions& fail, const std::string& what) {
  if (fail.call.empty() || !s.host.Rec().FailurePending()) return;
  s.host.Rec().ClearFailure();
  const std::uint64_t made = CountedCalls(s, fail.op);
  if (!fail.op.empty() && made == 0) {
    throw UsageError("bad --fail-op '" + Named(fail.op) + "': the " + what + " made no host call of " + Named(fail.op));
  }
  throw UsageError("bad --fail " + fail.call + ": the " + what + " made " + std::to_string(made) + " host call" +
                   (made == 1 ? "" : "s") + (fail.op.empty() ? "" : " of " + Named(fail.op)));
}

json Info(const ServerLibrary& server) {
  auto info = server.Create<host::IKernelInformation>(host::CLSID_KernelInformation);
  using KI = host::IKernelInformation;
  json out = json::object();
  out["ManufacturerIcon"] = PictureMember(info.Get(), &KI::ManufacturerIcon);
  out["ManufacturerName"] = TextMember(info.Get(), &KI::ManufacturerName);
  out["DeviceIcon"] = PictureMember(info.Get(), &KI::DeviceIcon);
  out["DeviceName"] = TextMember(info.Get(), &KI::DeviceName);
  out["DeviceDescription"] = TextMember(info.Get(), &KI::DeviceDescription);
  out["ExternalHelpFile"] = TextMember(info.Get(), &KI::ExternalHelpFile);
  json std = json::object();
  for (std::int32_t id = -2; id <= 14; ++id) {
    Bstr menu;
    const HRESULT hr = info->StdMenuEntry(id, &menu);
    std[std::to_string(id)] = Text(hr, menu);
  }
  out["StdMenuEntry"] = std;
  json ext = json::object();
  for (std::int32_t index = 0; index <= 2; ++index) {
    Bstr menu;
    const HRESULT hr = info->ExtMenuEntry(index, &menu);
    ext[std::to_string(index)] = Text(hr, menu);
  }
  out["ExtMenuEntry"] = ext;
  out["ServerPath"] = TextMember(info.Get(), &KI::ServerPath);
  out["ServerName"] = TextMember(info.Get(), &KI::ServerName);
  out["GetLocalVersion"] = TextMember(info.Get(), &KI::GetLocalVersion);
  return out;
}

json Items(const ServerLibrary& server) {
  Session s(server);
  json items = json::array();
  for (const auto& item : s.host.Items().Items()) {
    if (const auto* known = refhost::Impl<refhost::HostItem>(static_cast<platform::IUnknown*>(item.Get()))) {
      items.push_back({{"name", known->ItemName().Str()},
                       {"kind", std::string(host::ItemKindName(host::Code(known->Kind())))}});
    }
  }
  return json{{"items", items},
              {"CommandList", s.host.Commands().Names()},
              {"RelationList", s.host.Relations().Names()}};
}

json Attrs(const ServerLibrary& server, const RequestOptions& options) {
  Session s(server);
  const auto outcome = Request(s, options);
  CheckFailureCame(s, options.fail, "request");
  return json{{"status", platform::StatusHex(outcome.status)},
              {"object", refhost::DumpObject(outcome.obj.Get())},
              {"errors", s.host.Log().Messages()}};
}

std::vector<std::string> Calls(const ServerLibrary& server, const RequestOptions& options) {
  Session s(server);
  const auto outcome = Request(s, options);
  CheckFailureCame(s, options.fail, "request");
  auto lines = s.host.Rec().Lines();
  lines.push_back("status " + platform::StatusHex(outcome.status));
  return lines;
}

}  // namespace ddhost
