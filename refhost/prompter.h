// The prompts of a method run and their dialogs with its user: the texts shown with their
// references expanded (the variables' values through the host, the locals as the run holds them),
// the answers each prompt takes, those it asks again, and the cancels a prompt takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

  // The builtins of the same names, once their call is recorded and through the run's gate.
  HRESULT Acknowledge(const Bstr& prompt, const Variant& ids, std::int32_t* result);
  HRESULT Delay(std::int16_t seconds, const Bstr& prompt, const Variant& ids);
  HRESULT PutMessage(const Bstr& prompt, const Variant& ids);
  HRESULT SelectFromList(const Bstr& prompt, const Variant& ids, const Bstr& options, std::int32_t* result);
  HRESULT GetDevVarValue(const Bstr& prompt, const Variant& ids, const Bstr& name, std::int32_t* result);
  HRESULT DisplayResponseStatus(std::int16_t command, std::int16_t code);
  HRESULT DisplayXmtrStatus(const Bstr& name, std::int16_t value);
  HRESULT DictionaryString(const Bstr& text, Bstr* result);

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
