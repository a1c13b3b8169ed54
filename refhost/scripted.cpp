#include "refhost/scripted.h"

#include <algorithm>

namespace refhost {

std::optional<Answer> ScriptedUser::Next() {
  if (answers_.empty()) return std::nullopt;
  Answer next = answers_.front();
  answers_.pop_front();
  return next;
}

DeviceReply Device::Next(std::int16_t command, std::optional<std::int16_t> transaction) {
  auto take = [this](const std::string& key) -> std::optional<DeviceReply> {
    const auto it = queues_.find(key);
    if (it == queues_.end() || it->second.replies.empty()) return std::nullopt;
    auto& q = it->second;
    const auto& reply = q.replies[std::min(q.next, q.replies.size() - 1)];
    ++q.next;
    return reply;
  };
  // A command sent without a transaction number sends its transaction 0.
  if (auto reply = take(std::to_string(command) + "." + std::to_string(transaction.value_or(0)))) return *reply;
  if (auto reply = take(std::to_string(command))) return *reply;
  return DeviceReply{};
}

std::size_t Device::Given(std::string_view key) const {
  const auto it = queues_.find(key);
  return it == queues_.end() ? 0 : it->second.next;
}

}  // namespace refhost
