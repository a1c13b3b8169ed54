#include "tools/ddhost/script_user.h"

#include <utility>

#include "platform/contract.h"
#include "tools/ddhost/signals.h"

namespace ddhost {

ScriptUser::ScriptUser(std::vector<refhost::Answer> answers, std::string file)
    : answers_(std::move(answers)), file_(std::move(file)) {}

void ScriptUser::Refused(const std::string& event) {
  // The answer refused is the one given last, which next_ counts from 1.
  DD_EXPECTS(next_ > 0, "a prompt refuses only an answer the script gave");
  Keep("bad script '" + file_ + "': answer " + std::to_string(next_) + " cannot be taken: " + event);
}

std::optional<refhost::Answer> ScriptUser::Next() {
  // Once the session ends nobody answers for the user, as at the terminal: the script's answers
  // were for a run that went on.
  if (SessionEnds()) return refhost::Answer{refhost::Answer::Kind::Abort, 0, {}};
  if (next_ == answers_.size()) return std::nullopt;
  return answers_[next_++];
}

}  // namespace ddhost
