// The user at a terminal: prompts written out, answers read a line each with read(2). Ctrl-C at a
// prompt, the end of input and the end of the session are the user's abort; an answer the prompt
// cannot take is asked again, with what it takes.
#pragma once

#include <fcntl.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "refhost/user.h"
#include "tools/ddhost/answering_user.h"
#include "tools/ddhost/output.h"
#include "tools/ddhost/signals.h"
#include "tools/ddhost/unwaiting.h"

namespace ddhost {

// What a prompt's wait for its answer looks at.
struct PromptLooks {
  bool (*pressed)();     // whether the user pressed Ctrl-C since last asked
  bool (*unanswered)();  // whether nobody answers any more
  bool (*resumed)();     // whether ddhost went on after a stop since last asked
  // The signals whose handlers change what the three answer: held while they are asked and the
  // keys read, let in only as the wait for the keys waits.
  std::span<const int> signals;
};

// A run's: Ctrl-C, the session's end or a prompt given up, and the end of a stop.
inline constexpr PromptLooks kRunLooks{&TakeInterrupt, &NobodyAnswers, &TakeResume, kAtAPrompt};

class TerminalUser final : public AnsweringUser {
 public:
  // Answers read from `in`, prompts written to `out`, the wait for each looking at `looks`.
  TerminalUser(int in, FdStream& out, const PromptLooks& looks)
      : in_(in), keys_(in, O_RDONLY), out_(out), looks_(looks) {}

  void Refused(const std::string& event) override;
  // Enter is OK and a aborts; anything else is asked again.
  std::optional<refhost::Answer> Acknowledge(const std::string& prompt, refhost::Asked asked) override;
  std::optional<refhost::Answer> Choose(const std::string& prompt, const std::vector<std::string>& options,
                                        refhost::Asked asked) override;
  // The variable by its label, the entries it takes, and the value it holds (an entry with its
  // text), which Enter keeps.
  std::optional<refhost::Answer> Enter(const std::string& prompt, const refhost::EntryField& field,
                                       refhost::Asked asked) override;
  bool AskAcknowledgementAgain() override;
  bool AskValueAgain() override;
  bool AskChoiceAgain(std::size_t options) override;
  bool AskEntryAgain(const std::string& whatFits) override;
  void Show(const std::string& prompt, std::int16_t seconds) override;

 private:
  // The stream, after a write given up (a second Ctrl-C) made it fail: each prompt tries anew.
  std::ostream& Write();
  // The line of a prompt's keys, which stays open for the answer: kept, to be shown again after
  // a stop.
  std::ostream& Keys();
  // The line typed, trimmed; nullopt when the user pressed Ctrl-C (as the prompt showed, too), the
  // input has ended (for good: every later prompt too) or the session ends. A line typed ahead
  // waits for the next prompt.
  std::optional<std::string> Line();
  // Whether the terminal the answers are typed at shows the line break that ends one.
  bool Echoes() const;

  int in_;
  Unwaiting keys_;  // in_, read without ever waiting inside read(2)
  FdStream& out_;
  PromptLooks looks_;
  std::string typed_;   // read, not yet answered
  bool ended_ = false;  // the input has ended
};

}  // namespace ddhost
