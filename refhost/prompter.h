// The prompts of a method run and their dialogs with its user: the texts shown with their
// references expanded (the variables' values through the host, the locals as the run holds them),
// the answers each prompt takes, those it asks again, and the cancels a prompt takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "refhost/object.h"
#include "refhost/run_gate.h"
#include "refhost/run_port.h"
#include "refhost/scripted.h"

namespace refhost {

class RunLocals;

class Prompter {
 public:
  Prompter(RunPort& port, RunLines& lines, RunGate& gate, const RunLocals& locals, User& user, std::string language)
      : port_(port), lines_(lines), gate_(gate), locals_(locals), user_(user), language_(std::move(language)) {}

  // The builtins of the same names (and their arguments), once their call is recorded and through
  // the run's gate.
  HRESULT Acknowledge(const Bstr& Prompt, const Variant& Ids, std::int32_t* Result);
  HRESULT Delay(std::int16_t Seconds, const Bstr& Prompt, const Variant& Ids);
  HRESULT PutMessage(const Bstr& Prompt, const Variant& Ids);
  HRESULT SelectFromList(const Bstr& Prompt, const Variant& Ids, const Bstr& Options, std::int32_t* Result);
  HRESULT GetDevVarValue(const Bstr& Prompt, const Variant& Ids, const Bstr& VarName, std::int32_t* Result);
  HRESULT DisplayResponseStatus(std::int16_t Command, std::int16_t Code);
  HRESULT DisplayXmtrStatus(const Bstr& VarName, std::int16_t Value);
  HRESULT DictionaryString(const Bstr& Text, Bstr* Result);

 private:
  std::string Shown(const Bstr& text, const Variant& ids) const;
  std::optional<std::string> ExpandedValue(const std::string& ref, const std::vector<std::int32_t>& ids,
                                           const std::string& format) const;
  // The prompt being called takes a cancel that came before it or as it came up: shown, no answer
  // asked, the run aborted. False when there is none.
  bool TakesCancel(std::string_view prompt, const std::string& shown, const std::string& line,
                   std::int16_t seconds = 0);
  HRESULT Refuse(std::string line, std::optional<std::string> told = std::nullopt);
  HRESULT AskedAgain(const std::string& line);

  RunPort& port_;
  RunLines& lines_;
  RunGate& gate_;
  const RunLocals& locals_;
  User& user_;
  std::string language_;
};

}  // namespace refhost
