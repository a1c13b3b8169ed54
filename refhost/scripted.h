// The user and the device a method run talks to: what a user is asked and answers, and the
// scripted user and device of tests and ddhost scripts.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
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
