// The user of a script: its answers in order, one to each prompt that asks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "refhost/user.h"
#include "tools/ddhost/answering_user.h"

namespace ddhost {

class ScriptUser final : public AnsweringUser {
 public:
  ScriptUser(std::vector<refhost::Answer> answers, std::string file);

  std::optional<refhost::Answer> Acknowledge(const std::string&, refhost::Asked) override { return Next(); }
  std::optional<refhost::Answer> Choose(const std::string&, const std::vector<std::string>&, refhost::Asked) override {
    return Next();
  }
  std::optional<refhost::Answer> Enter(const std::string&, const refhost::EntryField&, refhost::Asked) override {
    return Next();
  }
  // The answer given last could not be taken.
  void Refused(const std::string& event) override;

  // The answers given so far, and all the script holds.
  std::size_t Given() const { return next_; }
  std::size_t Total() const { return answers_.size(); }

 private:
  std::optional<refhost::Answer> Next();

  std::vector<refhost::Answer> answers_;
  std::string file_;
  std::size_t next_ = 0;
};

}  // namespace ddhost
