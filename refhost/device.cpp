/*
 * Answers commands from scripted queues and remembers which reply was given last. NotCarried
 * relies on that memory, so it must be called before the next call of Next.
 */
#include "refhost/device.h"

#include <algorithm>

namespace refhost {

DeviceReply Device::Next(std::int16_t command, std::optional<std::int16_t> transaction) {
  // Stays empty when the default reply is given, which makes NotCarried do nothing.
  lastKey_.clear();
  auto take = [this](const std::string& key) -> std::optional<DeviceReply> {
    const auto it = queues_.find(key);
    if (it == queues_.end() || it->second.replies.empty()) return std::nullopt;
    auto& q = it->second;
    // The check for an empty list above keeps size() - 1 from wrapping. With two replies,
    // successive calls take places 1, 2, 2, while next counts on to 3.
    lastPlace_ = std::min(q.next, q.replies.size() - 1) + 1;
    lastKey_ = key;
    const auto& reply = q.replies[lastPlace_ - 1];
    ++q.next;
    return reply;
  };
  // Keyed as HART numbers them, 0 to 65535; a command sent without a transaction number sends
  // its transaction 0.
  const auto number = [](std::int16_t n) { return std::to_string(static_cast<std::uint16_t>(n)); };
  if (auto reply = take(number(command) + "." + number(transaction.value_or(0)))) return *reply;
  if (auto reply = take(number(command))) return *reply;
  return DeviceReply{};
}

void Device::NotCarried(std::int16_t command, std::string_view variable) {
  if (refusal_ || lastKey_.empty()) return;
  refusal_ = "device \"" + lastKey_ + "\": reply " + std::to_string(lastPlace_) + " gives " + std::string(variable) +
             ", which command " + std::to_string(static_cast<std::uint16_t>(command)) + " does not carry";
}

std::size_t Device::Given(std::string_view key) const {
  const auto it = queues_.find(key);
  return it == queues_.end() ? 0 : it->second.next;
}

}  // namespace refhost
