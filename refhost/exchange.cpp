// The device exchange of a method run: the commands sent with the request their layout names,
// the replies stored as their command carries them, the additional status and the response
// settings.
#include "refhost/exchange.h"

#include <algorithm>

#include "refhost/attrs.h"
#include "refhost/methods.h"
#include "refhost/values.h"

namespace refhost {

namespace {

using host::ResponseAction;

// A value outside the three names is shown as its number.
std::string ActionName(ResponseAction action) {
  switch (action) {
    case ResponseAction::IGNORE: return "IGNORE";
    case ResponseAction::ABORT: return "ABORT";
    case ResponseAction::RETRY: return "RETRY";
  }
  return std::to_string(static_cast<std::int32_t>(action));
}

RawArg Raw(ResponseAction action) { return {ActionName(action)}; }

RawArg Raw(std::uint8_t byte) { return {std::to_string(byte)}; }

}  // namespace

// The mask and action go to Op alone; the policy in Exchange looks at response codes, not at the
// field-device status.
HRESULT RunObject::SetDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) {
  return Op("SetDeviceStatusAction", Raw(Mask), Raw(Action));
}

HRESULT RunObject::SetAllResponseCodesAction(ResponseAction Action) {
  if (HRESULT hr = Op("SetAllResponseCodesAction", Raw(Action)); platform::Failed(hr)) return hr;
  // This also drops the actions set for single codes, so order matters: a SetResponseCodeAction
  // holds only if it comes after this call.
  exchange_.SetAllCodes(Action);
  return platform::S_OK;
}

HRESULT RunObject::SetResponseCodeAction(std::uint8_t Code, ResponseAction Action) {
  if (HRESULT hr = Op("SetResponseCodeAction", Raw(Code), Raw(Action)); platform::Failed(hr)) return hr;
  exchange_.SetCode(Code, Action);
  return platform::S_OK;
}

HRESULT RunObject::SetXmtrDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) {
  return Op("SetXmtrDeviceStatusAction", Raw(Mask), Raw(Action));
}

HRESULT RunObject::SetXmtrAllResponseCodesAction(ResponseAction Action) {
  return Op("SetXmtrAllResponseCodesAction", Raw(Action));
}

HRESULT RunObject::SetXmtrAllDataAction(ResponseAction Action) { return Op("SetXmtrAllDataAction", Raw(Action)); }

// The reply's values into their variables, each as the variable holds it; what was stored, as the
// transcript shows it, a value the variable cannot hold marked refused.
void DeviceExchange::StoreReply(std::int16_t command, const DeviceReply& reply, const ReplyNames& carried,
                           std::string& line) {
  bool first = true;
  for (const auto& [name, value] : reply.values) {
    auto* var = port_.Variable(name);
    // Skipped before the bracket is opened, so a reply that names only unknown variables adds
    // nothing to the line.
    if (var == nullptr) continue;
    line += first ? " [" : ", ";
    first = false;
    // A reply writes only what the command's reply carries, as its layout stands now.
    if (carried && std::find(carried->begin(), carried->end(), name) == carried->end()) {
      // The device remembers this against the reply it gave last, so no other command may be sent
      // between Next and here. The run itself goes on. With carried as nullopt the check is passed
      // over, but an empty list turns every value away.
      device_.NotCarried(command, name);
      line.append(name).append(" not carried");
      continue;
    }
    const bool held = port_.Hold(*var, value);
    line.append(name).append("=");
    // Shows the value as the variable now holds it, which may differ from the one sent; a refused
    // value is shown as sent.
    AppendLineValue(line, name, held ? var->CurrentValue() : value);
    if (!held) line += " refused";
  }
  if (!first) line += ']';
}

namespace {

// A status array: response code, communication status, field-device status.
std::string StatusBytes(std::uint8_t code, std::uint8_t communication, std::uint8_t status) {
  // The braced list makes a string of exactly three bytes, zeros included: code 5 with status 16
  // gives 5, 0, 16.
  return std::string{static_cast<char>(code), static_cast<char>(communication), static_cast<char>(status)};
}

std::string StatusBytes(const DeviceReply& reply) { return StatusBytes(reply.code, 0, reply.status); }

// What a host puts in the communication status when no reply came: its error flag.
constexpr std::uint8_t kCommunicationError = 0x80;

}  // namespace

HRESULT RunObject::get_more_status(host::ICharArray** Status, host::ICharArray** MoreDataInfo, std::int32_t* Result) {
  if (HRESULT hr = Op("get_more_status", Status ? *Status : nullptr, MoreDataInfo ? *MoreDataInfo : nullptr);
      platform::Failed(hr)) {
    return hr;
  }
  auto* status = Impl<CharArrayObject>(Status ? *Status : nullptr);
  auto* more = Impl<CharArrayObject>(MoreDataInfo ? *MoreDataInfo : nullptr);
  // Both arrays are needed, and the check comes before MoreStatus so that a failed call uses up
  // none of the device's replies.
  if (status == nullptr || more == nullptr) return platform::E_POINTER;
  exchange_.MoreStatus(*status, *more);
  return Give(std::int32_t{0}, Result);
}

void DeviceExchange::MoreStatus(CharArrayObject& status, CharArrayObject& more) {
  // Asked before the values are stored, so that storing them cannot change which variables count
  // as carried.
  const ReplyNames carried = port_.ReplyOf(48, 0);
  const auto reply = device_.Next(48, std::nullopt);
  status.Fill(StatusBytes(reply));
  // Built from a range, so zero bytes are kept and the length is that of the data.
  more.Fill(std::string(reply.data.begin(), reply.data.end()));
  std::string bytes;
  // The bytes are listed as decimal numbers: 1, 0, 16 becomes "1,0,16", and no data leaves empty
  // brackets.
  for (const auto b : reply.data) bytes += (bytes.empty() ? "" : ",") + std::to_string(b);
  std::string line = "get_more_status -> " + std::to_string(reply.code);
  if (reply.status != 0) line += " status " + std::to_string(reply.status);
  line += " [" + bytes + "]";
  StoreReply(48, reply, carried, line);
  lines_.Note(std::move(line));
}

// The common way of the four send builtins into the exchange. A null status means that the caller
// wants no status array; a status that points to no CharArrayObject fails before anything is sent.
HRESULT RunObject::Exchange(platform::Literal builtin, std::int16_t command, std::optional<std::int16_t> transaction,
                            host::ICharArray** status) {
  CharArrayObject* statusArray = nullptr;
  if (status != nullptr) {
    statusArray = Impl<CharArrayObject>(*status);
    if (statusArray == nullptr) return platform::E_POINTER;
  }
  return exchange_.Exchange(builtin, command, transaction, statusArray);
}

HRESULT DeviceExchange::Exchange(platform::Literal builtin, std::int16_t command,
                                 std::optional<std::int16_t> transaction, CharArrayObject* statusArray) {
  // Built in place: every exchange writes one such line.
  std::string line;
  line.reserve(128);
  line.append(builtin).append(" ").append(std::to_string(command));
  // Written only when the caller named a transaction: "send 40", but "send_trans 40.0". The layout
  // and the replies are looked up under 0 in both cases.
  if (transaction) line.append(".").append(std::to_string(*transaction));
  bool first = true;
  std::string empty;  // the first variable of the request without a value
  ReplyNames carried;
  // Walks the request once for two purposes: to write its items into the line and to find the
  // first variable without a value. The same call fills carried, so the reply is checked against
  // the layout from before it is stored.
  port_.EachRequestItem(
      command, transaction.value_or(0),
      [&](std::string_view name, const Variant& value) {
    line += first ? " [" : ", ";
    first = false;
    // An item without a name shows its bare value and is not checked for a missing one.
    if (name.empty()) {
      AppendShown(line, value);
    } else {
      line.append(name).append("=");
      AppendLineValue(line, name, value);
      // Only the first such name is kept, but the walk goes on so that the line shows the whole
      // request.
      if (empty.empty() && (value.IsEmpty() || value.IsNull())) empty = std::string(name);
    }
      },
      &carried);
  if (!first) line += ']';
  if (!empty.empty()) {
    // A request with an empty field never goes out. Nothing comes back, as on a communication
    // error, which ends the run: the status array says so and holds nothing of an earlier reply.
    line.append(" -> not sent: ").append(empty).append(" has no value");
    // Returning before Next leaves the scripted replies untouched: the next command that does go
    // out gets the reply this one would have had.
    notSent_.push_back(empty);
    lines_.Note(std::move(line));
    if (statusArray != nullptr) statusArray->Fill(StatusBytes(0, kCommunicationError, 0));
    // The gate is told of the abort, while the call itself still returns S_OK.
    gate_.Abort("communication error aborts the run");
    return platform::S_OK;
  }
  const auto reply = device_.Next(command, transaction);
  line.append(" -> ").append(std::to_string(reply.code));
  if (reply.status != 0) line.append(" status ").append(std::to_string(reply.status));
  StoreReply(command, reply, carried, line);
  lines_.Note(std::move(line));
  // Filled before the response code is judged, so the array holds the reply even when its code
  // aborts the run.
  if (statusArray != nullptr) statusArray->Fill(StatusBytes(reply));
  if (reply.code != 0) {
    const auto it = codeActions_.find(reply.code);
    // An action for the single code goes before the one for all codes. With ABORT for all and
    // IGNORE for 5, a reply of 5 lets the run go on and a reply of 6 aborts it. Code 0 is never
    // looked up.
    const auto action = it != codeActions_.end() ? std::optional(it->second) : allCodesAction_;
    // Only ABORT acts here; with another action, or none set, the run goes on after this one
    // exchange.
    if (action == ResponseAction::ABORT) gate_.Abort("response code " + std::to_string(reply.code) + " aborts the run");
  }
  return platform::S_OK;
}

HRESULT RunObject::send(std::int16_t Command, host::ICharArray** Status, std::int32_t* Result) {
  if (HRESULT hr = Op("send", Command, Status ? *Status : nullptr); platform::Failed(hr)) return hr;
  // Checked here because Exchange would take null to mean that no status array is wanted.
  if (Status == nullptr) return platform::E_POINTER;
  if (HRESULT hr = Exchange("send", Command, std::nullopt, Status); platform::Failed(hr)) return hr;
  // The result is 0 whatever the device answered; the response code reaches the method through the
  // status array.
  return Give(std::int32_t{0}, Result);
}

HRESULT RunObject::send_command(std::int16_t Command, std::int32_t* Result) {
  if (HRESULT hr = Op("send_command", Command); platform::Failed(hr)) return hr;
  // Without a status array a response code shows only in the line and through the actions set for
  // codes.
  if (HRESULT hr = Exchange("send_command", Command, std::nullopt, nullptr); platform::Failed(hr)) return hr;
  return Give(std::int32_t{0}, Result);
}

HRESULT RunObject::send_command_trans(std::int16_t Command, std::int16_t TransactionNumber, std::int32_t* Result) {
  if (HRESULT hr = Op("send_command_trans", Command, TransactionNumber); platform::Failed(hr)) return hr;
  // The number is passed even when it is 0, so the line then reads "send_command_trans 40.0".
  if (HRESULT hr = Exchange("send_command_trans", Command, TransactionNumber, nullptr); platform::Failed(hr)) return hr;
  return Give(std::int32_t{0}, Result);
}

HRESULT RunObject::send_trans(std::int16_t Command, std::int16_t TransactionNumber, host::ICharArray** Status,
                              std::int32_t* Result) {
  if (HRESULT hr = Op("send_trans", Command, TransactionNumber, Status ? *Status : nullptr); platform::Failed(hr)) return hr;
  // As in send, null must not reach Exchange, where it would pass as a call without a status
  // array.
  if (Status == nullptr) return platform::E_POINTER;
  if (HRESULT hr = Exchange("send_trans", Command, TransactionNumber, Status); platform::Failed(hr)) return hr;
  return Give(std::int32_t{0}, Result);
}

}  // namespace refhost
