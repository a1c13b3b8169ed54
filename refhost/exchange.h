// The device exchange of a method run and its response policy: the commands sent with the request
// their layout names, the replies stored as their command carries them, the additional status, the
// actions set for response codes, and the variables without a value that kept a request back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "refhost/locals.h"
#include "refhost/object.h"
#include "refhost/run_gate.h"
#include "refhost/run_port.h"
#include "refhost/scripted.h"
#include "host/methods.h"

namespace refhost {

class DeviceExchange {
 public:
  DeviceExchange(RunPort& port, RunLines& lines, RunGate& gate, Device& device)
      : port_(port), lines_(lines), gate_(gate), device_(device) {}

  // SetAllResponseCodesAction and SetResponseCodeAction: what a reply's response code does.
  void SetAllCodes(host::ResponseAction action) {
    allCodesAction_ = action;
    codeActions_.clear();
  }
  void SetCode(std::uint8_t code, host::ResponseAction action) { codeActions_[code] = action; }
  // A command (of a transaction) sent by the builtin of this name; its status into `status`, if any.
  HRESULT Exchange(platform::Literal builtin, std::int16_t command, std::optional<std::int16_t> transaction,
                   CharArrayObject* status);
  // get_more_status: command 48's reply into the two arrays.
  void MoreStatus(CharArrayObject& status, CharArrayObject& more);
  // The variables without a value that kept a request from going out.
  const std::vector<std::string>& NotSent() const { return notSent_; }

 private:
  // The variables a command's reply carries, as its layout stands; nullopt: its layout unknown.
  using ReplyNames = std::optional<std::vector<std::string>>;
  // Stores the values a reply carries; the line gets them, " [name=value, ...]", if any. A value
  // of a variable that the command's reply does not carry is not stored.
  void StoreReply(std::int16_t command, const DeviceReply& reply, const ReplyNames& carried, std::string& line);

  RunPort& port_;
  RunLines& lines_;
  RunGate& gate_;
  Device& device_;
  std::map<int, host::ResponseAction> codeActions_;
  std::optional<host::ResponseAction> allCodesAction_;
  std::vector<std::string> notSent_;
};

}  // namespace refhost
