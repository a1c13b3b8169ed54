// The scripted user of tests and ddhost scripts, with the user and the device a method run talks
// to.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "refhost/device.h"
#include "refhost/user.h"

namespace refhost {

// Answers the prompts that ask something (ACKNOWLEDGE, SELECT_FROM_LIST, GET_DEV_VAR_VALUE) in
// order, one answer each. At GET_DEV_VAR_VALUE an Acknowledge keeps the value.
class ScriptedUser final : public User {
 public:
  explicit ScriptedUser(std::vector<Answer> answers) : answers_(answers.begin(), answers.end()) {}
  std::optional<Answer> Acknowledge(const std::string&, Asked) override { return Next(); }
  std::optional<Answer> Choose(const std::string&, const std::vector<std::string>&, Asked) override { return Next(); }
  std::optional<Answer> Enter(const std::string&, const EntryField&, Asked) override { return Next(); }
  std::size_t Left() const { return answers_.size(); }

 private:
  std::optional<Answer> Next();
  std::deque<Answer> answers_;
};

}  // namespace refhost
