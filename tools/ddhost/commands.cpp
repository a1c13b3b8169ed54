/*
 * Turns what a server answers into the JSON or the text lines that the info, items, attrs and
 * calls commands write. Info asks a kernel information object directly, while the other three
 * first set up a RegisteredHost. Attrs and Calls share Request, which prepares the host, makes one
 * request and leaves its traces in the host's record and log; they differ only in which of these
 * they show. A failed host status becomes part of the output, whereas bad options throw
 * UsageError.
 */
#include "tools/ddhost/commands.h"

#include <optional>

#include "host/codes.h"
#include "refhost/host.h"
#include "tools/ddhost/names.h"
#include "tools/ddhost/registered_host.h"
#include "tools/ddhost/usage_error.h"
#include "tools/ddhost/values.h"

namespace ddhost {

namespace {

using json = nlohmann::ordered_json;
using platform::Bstr;
using platform::ComPtr;
using platform::HRESULT;

// Three results stay distinct: a failure is an object with its status, a null string is JSON null,
// and an empty text is "".
json Text(HRESULT hr, const Bstr& value) {
  if (platform::Failed(hr)) return json{{"status", platform::StatusHex(hr)}};
  return value.IsNull() ? json(nullptr) : json(value.Str());
}

// A call that succeeds but hands over no picture is also shown by its status, so a success code
// can stand here.
json Picture(HRESULT hr, const ComPtr<platform::IPicture>& picture) {
  if (platform::Failed(hr) || !picture) return json{{"status", platform::StatusHex(hr)}};
  std::int16_t type = 0;
  std::int32_t count = 0;
  (void)picture->Type(&type);
  (void)picture->ImageCount(&count);
  json images = json::array();
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t w = 0, h = 0, bpp = 0;
    // An image whose details cannot be had is left out, so the list may be shorter than the
    // picture's own count.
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

// Gives the kind to request: the one typed, or else the registered one. Both an unknown kind and
// an unregistered name end in UsageError, the kind being checked first.
host::ItemKind KindOf(const RegisteredHost& s, const RequestOptions& options) {
  std::optional<host::ItemKind> kind;
  if (!options.kind.empty()) {
    kind = host::ItemKindFromName(options.kind);
    if (!kind) throw UsageError("unknown kind '" + Named(options.kind) + "'");
  }
  // --kind chooses the request, not the item: the item is still one the server registered.
  const auto registered = s.host.Items().KindOf(options.name);
  if (!registered) throw UsageError(UnknownName(s.host, "item", options.name, std::nullopt));
  return kind.value_or(*registered);
}

// The steps depend on their order: the values are applied before the current value is copied into
// the fresh object, and the record and log are emptied only after this preparation, so that they
// hold the request alone.
refhost::Outcome Request(RegisteredHost& s, const RequestOptions& options) {
  const host::ItemKind kind = KindOf(s, options);
  ApplyValues(s, options.values);
  auto obj = s.host.FreshAttrs(kind, options.name);
  // The host's object of a variable holds the variable's current value.
  const auto* held = kind == host::ItemKind::VARIABLE ? s.host.Variable(options.name) : nullptr;
  // Either pointer may be null, as when the kind asked for is not a variable; the object then goes
  // into the request as it was made.
  if (auto* fresh = refhost::Impl<refhost::VarAttrs>(obj.Get()); fresh != nullptr && held != nullptr) {
    fresh->SetCurrentValue(held->CurrentValue());
  }
  s.host.Rec().ClearCalls();
  s.host.Log().Clear();
  // Armed after the record is cleared, because it notes the record's length to count from;
  // clearing later would leave that mark past the end.
  const ArmedFailure failure(s.host, options.fail);
  auto outcome = s.host.Compute(s.model.Get(), kind, options.name, obj);
  // Throws when the failure asked for never came, so the outcome is not reported as though it had
  // been tested.
  failure.CheckCame("request");
  return outcome;
}

}  // namespace

json Info(const ServerLibrary& server) {
  auto info = server.Create<host::IKernelInformation>(host::CLSID_KernelInformation);
  using KI = host::IKernelInformation;
  // Keys are written in the order they are assigned below, since the JSON type is an ordered one.
  json out = json::object();
  out["ManufacturerIcon"] = PictureMember(info.Get(), &KI::ManufacturerIcon);
  out["ManufacturerName"] = TextMember(info.Get(), &KI::ManufacturerName);
  out["DeviceIcon"] = PictureMember(info.Get(), &KI::DeviceIcon);
  out["DeviceName"] = TextMember(info.Get(), &KI::DeviceName);
  out["DeviceDescription"] = TextMember(info.Get(), &KI::DeviceDescription);
  out["ExternalHelpFile"] = TextMember(info.Get(), &KI::ExternalHelpFile);
  json std = json::object();
  // Each id from -2 to 14 is asked whatever the others answered; a refused one shows its status
  // under its key, such as "-2".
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
  RegisteredHost s(server);
  json items = json::array();
  for (const auto& item : s.host.Items().Items()) {
    // An entry that is not the host's own item type is passed over.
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
  RegisteredHost s(server);
  const auto outcome = Request(s, options);
  // The object and the messages are given even when the status is a failure, so a partly filled
  // object can be seen.
  return json{{"status", platform::StatusHex(outcome.status)},
              {"object", refhost::DumpObject(outcome.obj.Get())},
              {"errors", s.host.Log().Messages()}};
}

std::vector<std::string> Calls(const ServerLibrary& server, const RequestOptions& options) {
  RegisteredHost s(server);
  const auto outcome = Request(s, options);
  auto lines = s.host.Rec().Lines();
  // The request's status comes last, after the calls that led to it.
  lines.push_back("status " + platform::StatusHex(outcome.status));
  return lines;
}

}  // namespace ddhost
