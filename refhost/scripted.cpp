#include "refhost/scripted.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace refhost {

namespace {

// A limit as its type gives it, shortest: 3.3, not 3.2999999999999998.
std::string Limit(double value) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

std::string Listed(const std::vector<std::pair<std::int32_t, std::string>>& values) {
  std::string listed;
  for (std::size_t i = 0; i < values.size(); ++i) listed += (i == 0 ? " " : ", ") + std::to_string(values[i].first);
  return listed;
}

}  // namespace

std::string EntryField::RangesShown() const {
  std::string shown;
  for (const auto& range : ranges) {
    if (!shown.empty()) shown += " or ";
    if (range.min && range.max) {
      shown += "from " + Limit(*range.min) + " to " + Limit(*range.max);
    } else if (range.min) {
      shown += "from " + Limit(*range.min) + " up";
    } else if (range.max) {
      shown += "up to " + Limit(*range.max);
    }
  }
  if (!shown.empty() && !unit.empty()) shown += " " + unit;
  return shown;
}

std::string EntryField::WhatFits(const std::string& typeFits) const {
  std::string fits = variable + " holds ";
  if (!entries.empty()) return fits + "one of its entries:" + Listed(entries);
  if (!bits.empty()) return fits + "a sum of its bits:" + Listed(bits);
  if (!ranges.empty()) return fits + (whole ? "a whole number " : "a number ") + RangesShown();
  return fits + typeFits;
}

bool EntryField::Takes(const Variant& value) const {
  std::int32_t n = 0;
  if (!entries.empty()) {
    return platform::Succeeded(platform::ToI4(value, n)) &&
           std::any_of(entries.begin(), entries.end(), [n](const auto& e) { return e.first == n; });
  }
  if (!bits.empty()) {
    std::int32_t all = 0;
    for (const auto& bit : bits) all |= bit.first;
    return platform::Succeeded(platform::ToI4(value, n)) && (n & ~all) == 0;
  }
  if (ranges.empty()) return true;
  double d = 0;
  if (platform::Failed(platform::ToR8(value, d))) return false;
  // 0.01 as a single is a little below 0.01: a single's limit is the single nearest it.
  auto limit = [this](double l) { return single && std::fabs(l) <= FLT_MAX ? double{static_cast<float>(l)} : l; };
  return std::any_of(ranges.begin(), ranges.end(), [&](const Range& r) {
    return (!r.min || d >= limit(*r.min)) && (!r.max || d <= limit(*r.max));
  });
}

std::optional<Answer> ScriptedUser::Next() {
  if (answers_.empty()) return std::nullopt;
  Answer next = answers_.front();
  answers_.pop_front();
  return next;
}

DeviceReply Device::Next(std::int16_t command, std::optional<std::int16_t> transaction) {
  lastKey_.clear();
  auto take = [this](const std::string& key) -> std::optional<DeviceReply> {
    const auto it = queues_.find(key);
    if (it == queues_.end() || it->second.replies.empty()) return std::nullopt;
    auto& q = it->second;
    lastPlace_ = std::min(q.next, q.replies.size() - 1) + 1;
    lastKey_ = key;
    const auto& reply = q.replies[lastPlace_ - 1];
    ++q.next;
    return reply;
  };
  // A command sent without a transaction number sends its transaction 0.
  if (auto reply = take(std::to_string(command) + "." + std::to_string(transaction.value_or(0)))) return *reply;
  if (auto reply = take(std::to_string(command))) return *reply;
  return DeviceReply{};
}

void Device::NotCarried(std::int16_t command, std::string_view variable) {
  if (refusal_ || lastKey_.empty()) return;
  refusal_ = "device \"" + lastKey_ + "\": reply " + std::to_string(lastPlace_) + " gives " + std::string(variable) +
             ", which command " + std::to_string(command) + " does not carry";
}

std::size_t Device::Given(std::string_view key) const {
  const auto it = queues_.find(key);
  return it == queues_.end() ? 0 : it->second.next;
}

}  // namespace refhost
