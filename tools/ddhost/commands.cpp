#include "tools/ddhost/commands.h"

#include <charconv>
#include <limits>

#include "refhost/host.h"
#include "tools/ddhost/session.h"
#include "host/codes.h"

namespace ddhost {

namespace {

using json = nlohmann::ordered_json;
using plat::Bstr;
using plat::ComPtr;
using plat::HRESULT;
using plat::Variant;

json Text(HRESULT hr, const Bstr& value) {
  if (plat::Failed(hr)) return json{{"status", plat::StatusHex(hr)}};
  return value.IsNull() ? json(nullptr) : json(value.Str());
}

json Picture(HRESULT hr, const ComPtr<plat::IPicture>& picture) {
  if (plat::Failed(hr) || !picture) return json{{"status", plat::StatusHex(hr)}};
  std::int16_t type = 0;
  std::int32_t count = 0;
  (void)picture->Type(&type);
  (void)picture->ImageCount(&count);
  json images = json::array();
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t w = 0, h = 0, bpp = 0;
    if (plat::Succeeded(picture->ImageInfo(i, &w, &h, &bpp))) {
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
  ComPtr<plat::IPicture> picture;
  const HRESULT hr = (info->*member)(picture.Put());
  return Picture(hr, picture);
}

host::ItemKind KindOf(const Session& s, const RequestOptions& options) {
  if (!options.kind.empty()) {
    auto kind = host::ItemKindFromName(options.kind);
    if (!kind) throw UsageError("unknown kind '" + options.kind + "'");
    return *kind;
  }
  auto kind = s.host.Items().KindOf(options.name);
  if (!kind) throw UsageError("no item is named '" + options.name + "'");
  return *kind;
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
  ArmFailure(s, options.failCall, options.failStatus, options.failOp);
  return s.host.Compute(s.model.Get(), kind, options.name, obj);
}

}  // namespace

Session::Session(const ServerLibrary& server) : model(server.Create<host::IDDDataModel>(host::CLSID_DDDataModel)) {
  if (HRESULT hr = host.RegisterAll(model.Get()); plat::Failed(hr)) {
    throw std::runtime_error("registration failed: " + plat::StatusName(hr));
  }
  host.FillOnDemand(model.Get());
}

void ApplyValues(Session& s, const std::vector<std::string>& values) {
  for (const auto& assignment : values) {
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
      throw UsageError("bad --set '" + assignment + "': write VAR=VALUE");
    }
    const std::string variable = assignment.substr(0, eq);
    if (!s.host.SetValue(variable, ParseValue(assignment.substr(eq + 1)))) {
      throw UsageError("bad --set '" + assignment + "': no variable is named '" + variable + "'");
    }
  }
}

void ArmFailure(Session& s, std::uint64_t n, const std::string& status, const std::string& op) {
  if (n == 0) return;
  HRESULT code = plat::E_FAIL;
  if (!plat::ParseStatus(status, code) || plat::Succeeded(code)) {
    throw UsageError("bad --fail-status '" + status + "': give a failure code");
  }
  s.host.Rec().FailNth(n, code, op);
}

Variant ParseValue(const std::string& text) {
  if (text == "true") return Variant::Bool(true);
  if (text == "false") return Variant::Bool(false);
  if (text == "null") return Variant::Null();
  if (text == "empty") return Variant();
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return Variant::Str(Bstr(text.substr(1, text.size() - 2)));
  }
  const char* first = text.data();
  const char* last = text.data() + text.size();
  long long whole = 0;
  if (auto r = std::from_chars(first, last, whole); r.ec == std::errc() && r.ptr == last) {
    if (whole >= std::numeric_limits<std::int16_t>::min() && whole <= std::numeric_limits<std::int16_t>::max()) {
      return Variant::I2(static_cast<std::int16_t>(whole));
    }
    if (whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()) {
      return Variant::I4(static_cast<std::int32_t>(whole));
    }
  }
  double number = 0;
  if (auto r = std::from_chars(first, last, number); r.ec == std::errc() && r.ptr == last) {
    return Variant::R8(number);
  }
  return Variant::Str(Bstr(text));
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
    if (const auto* known = refhost::Impl<refhost::HostItem>(static_cast<plat::IUnknown*>(item.Get()))) {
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
  return json{{"status", plat::StatusHex(outcome.status)},
              {"object", refhost::DumpObject(outcome.obj.Get())},
              {"errors", s.host.Log().Messages()}};
}

std::vector<std::string> Calls(const ServerLibrary& server, const RequestOptions& options) {
  Session s(server);
  const auto outcome = Request(s, options);
  auto lines = s.host.Rec().Lines();
  lines.push_back("status " + plat::StatusHex(outcome.status));
  return lines;
}

}  // namespace ddhost
