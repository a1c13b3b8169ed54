// The device a method run talks to: its replies to the commands the run sends.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/variant.h"

namespace refhost {

using platform::Variant;

// One reply of the device: response code, field-device status byte, the values of reply
// variables, and for additional status the bytes of command 48. A status array gets the response
// code in element 0 and the field-device status in element 2 (element 1, the communication
// status, stays 0: it is set only for a request that was not sent).
struct DeviceReply {
  std::uint8_t code = 0;
  std::uint8_t status = 0;
  std::vector<std::pair<std::string, Variant>> values;
  std::vector<std::uint8_t> data;
};

// The device's replies per command ("40") or command and transaction ("40.1"; a command sent
// without a transaction is "40.0"); the transaction's own list goes first. The last reply of a
// list repeats; a command without a list answers 0. A device that answers otherwise (the fuzz
// target's, from its input) overrides Next.
class Device {
 public:
  Device() = default;
  Device(const Device&) = default;
  Device(Device&&) = default;
  Device& operator=(const Device&) = default;
  Device& operator=(Device&&) = default;
  virtual ~Device() = default;
  void Script(std::string key, std::vector<DeviceReply> replies) {
    queues_[std::move(key)] = Queue{std::move(replies), 0};
  }
  virtual DeviceReply Next(std::int16_t command, std::optional<std::int16_t> transaction);
  // How many replies the list under the key has given, each repeat of its last one counted.
  std::size_t Given(std::string_view key) const;
  // The reply just given wrote a variable that the command's reply does not carry: it is not
  // stored, and the first such reply is kept to be told (Refusal).
  void NotCarried(std::int16_t command, std::string_view variable);
  // 'device "15": reply 1 gives sensor_1_type, which command 15 does not carry'.
  const std::optional<std::string>& Refusal() const { return refusal_; }

 private:
  struct Queue {
    std::vector<DeviceReply> replies;
    std::size_t next = 0;
  };
  std::map<std::string, Queue, std::less<>> queues_;
  // Where the reply just given stands: its key and its 1-based place in the list.
  std::string lastKey_;
  std::size_t lastPlace_ = 0;
  std::optional<std::string> refusal_;
};

}  // namespace refhost
