// The attribute request of any registered item, of its own kind or of another, on a host that
// fills items on demand, with variables given values from the input and optionally one host call
// failed. The input: the item (two bytes, modulo the registered items), the kind (a byte: 0 the
// item's own, else one of the ten kinds), the failure (a byte: its low bit says whether a call
// fails, the rest the status; then two bytes for the call, from 1, modulo 1024), then the values
// (a count, then each a variable's place in the catalogue, two bytes, and a Value of
// method_input.h: a text read as the variable reads one, or a value of any kind as it is).
// Judged:
// - the request ends in a status a request can have: an injected failure's status when the call
//   came, else success or what a conversion or checked arithmetic of a value reports, never an
//   internal error;
// - a request that failed hands back no object;
// - nothing it made is left alive;
// - the same request on another host set up from the same input makes the same calls, in the
//   same order, with the same status: a function of its input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/codes.h"
#include "items/catalogue.h"
#include "platform/comptr.h"
#include "refhost/services.h"
#include "server/data_model.h"
#include "tests/fuzz/method_input.h"
#include "tests/fuzz/own_thread.h"

namespace {

using host::ItemKind;
using platform::HRESULT;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::abort();
}

constexpr ItemKind kKinds[] = {ItemKind::VARIABLE, ItemKind::COMMAND,      ItemKind::MENU,   ItemKind::EDIT_DISPLAY,
                               ItemKind::METHOD,   ItemKind::REFRESH,      ItemKind::UNIT,   ItemKind::WRITE_AS_ONE,
                               ItemKind::ITEM_ARRAY, ItemKind::COLLECTION};

// Failures a host call may report, an internal error among them.
constexpr HRESULT kFailures[] = {platform::E_FAIL,        platform::E_UNEXPECTED, platform::E_OUTOFMEMORY,
                                 platform::E_POINTER,     platform::E_INVALIDARG, platform::E_ABORT,
                                 platform::DISP_E_TYPEMISMATCH, platform::Status(0x80041234)};

// What a request that no failure was injected into can end in: success, or what converting a
// value or checked arithmetic on it reports.
constexpr HRESULT kStatuses[] = {platform::S_OK, platform::DISP_E_TYPEMISMATCH, platform::DISP_E_OVERFLOW,
                                 platform::DISP_E_DIVBYZERO};

struct Request {
  ItemKind kind{};
  std::string name;
  std::optional<std::pair<std::uint64_t, HRESULT>> failure;
};

// What one request on one host did.
struct Done {
  HRESULT status = platform::S_OK;
  bool injected = false;  // the failing call came
  bool returned = false;  // an object came back
  std::vector<std::string> calls;
};

// A host set up from the input, then the request on it.
Done OnAHost(const std::uint8_t* data, std::size_t size, Request& request) {
  fuzz::Input in(data, size);
  refhost::Host host;
  platform::ComPtr<host::IDDDataModel> model;
  if (platform::Failed(server::CreateDataModel(host::IDDDataModel::iid, reinterpret_cast<void**>(model.Put())))) {
    Fail("no data model");
  }
  if (platform::Failed(host.RegisterAll(model.Get()))) Fail("registration failed");
  host.FillOnDemand(model.Get());

  const auto& items = host.Items().HostItems();
  const auto* item = items[in.Number<std::uint16_t>() % items.size()];
  if (item == nullptr) Fail("a registered item the host does not know");
  const std::uint8_t kind = in.Byte();
  request.kind = kind == 0 ? item->Kind() : kKinds[(kind - 1) % std::size(kKinds)];
  request.name = item->ItemName().Str();
  const std::uint8_t failure = in.Byte();
  const auto call = in.Number<std::uint16_t>();
  if ((failure & 1) != 0) {
    request.failure = {std::uint64_t{call % 1024u} + 1, kFailures[(failure >> 1) % std::size(kFailures)]};
  }
  const auto variables = items::Variables();
  for (std::size_t n = in.Byte(); n > 0; --n) {
    const std::string_view name = variables[in.Number<std::uint16_t>() % variables.size()].name;
    host.SetValue(name, fuzz::ReadValue(in, host, name));
  }

  host.Activate();
  host.Rec().ClearCalls();
  if (request.failure) host.Rec().FailNth(request.failure->first, request.failure->second);
  Done done;
  {
    const auto out = host.Compute(model.Get(), request.kind, request.name);
    done.status = out.status;
    done.returned = out.result.Get() != nullptr;
  }
  done.injected = request.failure && !host.Rec().FailurePending();
  done.calls = host.Rec().Lines();
  return done;
}

void Run(const std::uint8_t* data, std::size_t size) {
  const long alive = platform::LiveObjects();
  Request request;
  const Done first = OnAHost(data, size, request);
  const std::string what = request.name + " asked as " + std::string(host::ItemKindName(host::Code(request.kind)));
  if (platform::LiveObjects() != alive) Fail(what + ": objects left alive");
  if (first.injected) {
    if (first.status != request.failure->second) {
      Fail(what + ": " + platform::StatusHex(first.status) + " where call " + std::to_string(request.failure->first) +
           " failed with " + platform::StatusHex(request.failure->second));
    }
  } else if (std::find(std::begin(kStatuses), std::end(kStatuses), first.status) == std::end(kStatuses)) {
    Fail(what + ": a status no request can have, " + platform::StatusHex(first.status));
  }
  if (platform::Failed(first.status) && first.returned) Fail(what + ": a failed request handed back an object");
  Request again;
  const Done second = OnAHost(data, size, again);
  if (second.status != first.status || second.calls != first.calls) {
    std::size_t at = 0;
    while (at < first.calls.size() && at < second.calls.size() && first.calls[at] == second.calls[at]) ++at;
    Fail(what + ": another host in the same state did otherwise, from call " + std::to_string(at + 1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::OnItsOwnThread([&] { Run(data, size); });
  return 0;
}
