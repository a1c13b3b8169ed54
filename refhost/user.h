// The user a method run talks to: what a user is asked at a prompt and answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/variant.h"
#include "refhost/values.h"

namespace refhost {

using platform::Variant;

// What the user answers at a prompt.
struct Answer {
  enum class Kind { Acknowledge, Choose, Enter, Abort };
  Kind kind = Kind::Acknowledge;
  std::int32_t choice = 0;  // Choose: 0-based
  std::string value;        // Enter: the text typed
};

// What an entry prompt tells of the variable it asks for, texts in the run's language.
struct EntryField {
  std::string variable;
  std::string label;                  // empty: none
  // Its constant unit, else the unit its unit relation gives now; empty: none.
  std::string unit;
  // The value as shown (masked for a secret; an entry's number with its text: "32: degC"; a sum
  // of bits with theirs: "65: Sensor 1, Percent of Range"); nullopt: no value.
  std::optional<std::string> current;
  bool secret = false;                // typed unseen
  // The values an enumerated or index variable takes, with their texts; empty: any its type holds.
  std::vector<std::pair<std::int32_t, std::string>> entries;
  // The bits of a bit-enumerated variable, with their texts: it takes any sum of them.
  std::vector<std::pair<std::int32_t, std::string>> bits;
  // The ranges its type gives (minimum and maximum, either side open): a value is taken only
  // within one of them. Empty: any value its type holds.
  struct Range {
    std::optional<double> min;
    std::optional<double> max;
  };
  std::vector<Range> ranges;
  // How the variable holds a value entered; for one the server has not described, the kind of
  // value it holds.
  Holding holding;
  // The variable as the prompt names it: "Analog Output Value (loopCurrent)", or its name alone
  // where it has no label.
  std::string Named() const;
  // Whether it takes a text, where a quoted "a" enters the letter that alone aborts.
  bool TakesText() const { return holding.kind == Holding::Kind::Text; }
  // What to type, when what was typed does not fit, in the prompt's words and without what was
  // typed: "Analog Output Value (loopCurrent) takes a number, like 4.012". The type's own limits
  // only where they are the reason (a number beyond a single's range, a text too long).
  std::string WhatFits(std::string_view typed) const;
  // The ranges as a person reads them, with the unit: "from 21 to 23 mA"; empty without ranges.
  std::string RangesShown() const;
  // Whether a value entered is one the variable takes: an entry, a sum of bits, within a range.
  bool Takes(const Variant& value) const;
};

// Whether a prompt is asked for the first time, or again after an answer it could not take (its
// text is on the screen already, with what it takes).
enum class Asked : std::uint8_t { First, Again };

class User {
 public:
  virtual ~User() = default;
  // No answer (nullopt) fails the builtin with E_ABORT: nobody is there to answer.
  virtual std::optional<Answer> Acknowledge(const std::string& prompt, Asked asked) = 0;
  virtual std::optional<Answer> Choose(const std::string& prompt, const std::vector<std::string>& options,
                                       Asked asked) = 0;
  virtual std::optional<Answer> Enter(const std::string& prompt, const EntryField& field, Asked asked) = 0;
  // DELAY and PUT_MESSAGE: shown, nothing asked.
  virtual void Show(const std::string& /*prompt*/, std::int16_t /*seconds*/) {}
  // The prompt could not take the answer just given (a choice or a value where an acknowledgement
  // is asked, a text where a choice is asked, a value that does not fit the variable, nothing to
  // keep); the builtin fails. `event` says which prompt and why, without the value typed.
  virtual void Refused(const std::string& /*event*/) {}
  // A person at a terminal is asked again where a script's answer fails the builtin: for anything
  // but OK or abort at an acknowledgement, a choice not offered (told how many options there are),
  // a value that does not fit (told what fits), and a value kept where there is none. False, the
  // default: the answer stands as the prompt takes it.
  virtual bool AskAcknowledgementAgain() { return false; }
  virtual bool AskChoiceAgain(std::size_t /*options*/) { return false; }
  virtual bool AskEntryAgain(const std::string& /*whatFits*/) { return false; }
  virtual bool AskValueAgain() { return false; }
};

}  // namespace refhost
