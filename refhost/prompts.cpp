// The prompts of a method run and their dialogs with the user: the texts shown with their
// references expanded, the answers each prompt takes, and those it asks again.
#include "refhost/prompter.h"

#include <charconv>

#include "refhost/attrs.h"
#include "refhost/locals.h"
#include "refhost/secrets.h"
#include "refhost/text.h"
#include "refhost/values.h"
#include "host/codes.h"

namespace refhost {

namespace {

// The ids of a prompt's list where they lie, read as Deref reads them: no copy for each prompt.
const std::vector<std::int32_t>& IdsIn(const Variant& ids) {
  static const std::vector<std::int32_t> kNone;
  switch (ids.Vt()) {
    case platform::VT_ARRAY | platform::VT_I4: return ids.GetArrayI4();
    case platform::VT_BYREF | platform::VT_ARRAY | platform::VT_I4:
      return *static_cast<const std::vector<std::int32_t>*>(ids.RefPointer());
    case platform::VT_BYREF | platform::VT_VARIANT: return IdsIn(*static_cast<const Variant*>(ids.RefPointer()));
    default: return kNone;
  }
}

}  // namespace

std::optional<std::string> Prompter::ExpandedValue(const std::string& ref, const std::vector<std::int32_t>& ids,
                                                    const std::string& format) const {
  if (!ref.empty() && ref.find_first_not_of("0123456789") == std::string::npos) {
    // A position beyond any list (more digits than a size holds) names no id: shown as written.
    std::size_t n = 0;
    if (std::from_chars(ref.data(), ref.data() + ref.size(), n).ec != std::errc{} || n >= ids.size()) {
      return std::nullopt;
    }
    auto* var = port_.VariableById(ids[n]);
    if (var == nullptr) return std::nullopt;
    if (IsSecret(var->ItemName().View())) return std::string(kMasked);
    // No value shows as nothing: never as an entry's text or a number it does not hold.
    const Variant& now = var->CurrentValue();
    if (now.IsEmpty() || now.IsNull()) return std::string();
    // An enumerated variable shows the text of its current entry, as a person reads it.
    if (const auto text = port_.EnumeratedText(*var, language_)) return *text;
    return Formatted(now, format);
  }
  for (const auto& held : locals_.Held()) {
    if (held.name.View() != ref) continue;
    // A long goes through the formats as the number it holds, without a text in between.
    if (held.vt == platform::VT_I4 && !IsSecret(held.name.View())) {
      return Formatted(Variant::R8(static_cast<double>(held.value.GetI4())), format);
    }
    const LocalCopy local = held.Copy();
    if (IsSecret(local.name) || (local.type != "I4" && local.type != "R4")) return Formatted(Variant::Str(Bstr(local.value)), format);
    // Numbers go through the formats as numbers; a single is shown as the single it is (its copy
    // is the shortest text that reads back as that single), not as the decimal of its copy.
    Variant v;
    float single = 0;
    if (local.type == "R4" &&
        std::from_chars(local.value.data(), local.value.data() + local.value.size(), single).ec == std::errc{}) {
      v = Variant::R4(single);
    } else {
      (void)platform::ChangeType(Variant::Str(Bstr(local.value)), platform::VT_R8, v);
    }
    return Formatted(v, format);
  }
  return std::nullopt;
}

std::string Prompter::Shown(const Bstr& text, const Variant& ids) const {
  const auto& idList = IdsIn(ids);
  return Expanded(InLanguage(text.View(), language_),
                  [this, &idList](const std::string& ref, const std::string& format) {
                    return ExpandedValue(ref, idList, format);
                  });
}

// An answer the prompt cannot take fails the builtin; the user is told why, in words that hold no
// value typed (`told`, when the transcript's line holds one).
HRESULT Prompter::Refuse(std::string line, std::optional<std::string> told) {
  lines_.Note(std::move(line));
  user_.Refused(told ? *told : lines_.Last());
  return platform::E_INVALIDARG;
}

bool Prompter::TakesCancel(std::string_view prompt, const std::string& shown, const std::string& line,
                           std::int16_t seconds) {
  const auto cancel = gate_.TakeHeld();
  if (!cancel) return false;
  user_.Show(shown, seconds);
  const std::string at = cancel->by.Aborted() + " at " + std::string(prompt);
  if (cancel->during.empty()) {
    // Cancelled as it showed: it ends there.
    lines_.Note(line);
    gate_.AbortedByCancel(cancel->by, at);
  } else {
    lines_.Note(line + " -> abort");
    const std::string_view during = cancel->by.endedBy.empty() ? ", cancelled during " : ", during ";
    gate_.AbortedByCancel(cancel->by, at + std::string(during) + cancel->during);
  }
  return true;
}

// The user is asked again for an answer the prompt could not take: the line says so, and the
// answer asked for again is one more step of the run, so that input that never fits ends at the
// step limit.
HRESULT Prompter::AskedAgain(const std::string& line) {
  lines_.Note(line + ", asked again");
  return gate_.Step();
}

HRESULT Prompter::Acknowledge(const Bstr& Prompt, const Variant& Ids, std::int32_t* Result) {
  const auto shown = Shown(Prompt, Ids);
  const std::string line = QuotedAfter("ACKNOWLEDGE ", shown);
  if (TakesCancel("ACKNOWLEDGE", shown, line)) return Give(std::int32_t{0}, Result);
  for (Asked asked = Asked::First;; asked = Asked::Again) {
    const auto answer = user_.Acknowledge(shown, asked);
    if (!answer) {
      lines_.Note(line + " -> no answer");
      return platform::E_ABORT;
    }
    if (answer->kind == Answer::Kind::Choose || answer->kind == Answer::Kind::Enter) {
      // Only OK and abort are offered: anything else never acknowledges.
      if (user_.AskAcknowledgementAgain()) {
        if (HRESULT hr = AskedAgain(line + " -> not offered"); platform::Failed(hr)) return hr;
        continue;
      }
      return Refuse(line + (answer->kind == Answer::Kind::Choose ? " -> a choice" : " -> a value") +
                    " where an acknowledgement was asked");
    }
    if (answer->kind == Answer::Kind::Abort) {
      gate_.AbortAnswered(line);
    } else {
      lines_.Note(line);
    }
    return Give(std::int32_t{0}, Result);
  }
}

HRESULT Prompter::Delay(std::int16_t Seconds, const Bstr& Prompt, const Variant& Ids) {
  const auto shown = Shown(Prompt, Ids);
  const std::string line = QuotedAfter("DELAY " + std::to_string(Seconds) + " ", shown);
  if (TakesCancel("DELAY", shown, line, Seconds)) return platform::S_OK;
  user_.Show(shown, Seconds);
  lines_.Note(line);
  // The user can abort while it shows.
  if (const auto by = gate_.TakeInterruption()) gate_.AbortedByCancel(*by, by->Aborted() + " at DELAY");
  return platform::S_OK;
}

HRESULT Prompter::DisplayResponseStatus(std::int16_t Command, std::int16_t Code) {
  std::string line = "display_response_status " + std::to_string(Command) + " " + std::to_string(Code);
  if (const auto text = port_.ResponseText(Command, Code)) {
    const auto shown = InLanguage(*text, language_);
    user_.Show(shown, 0);
    line += " " + Quoted(shown);
  }
  lines_.Note(line);
  return platform::S_OK;
}

HRESULT Prompter::DisplayXmtrStatus(const Bstr& VarName, std::int16_t Value) {
  std::string line = "display_xmtr_status " + VarName.Str() + " " + std::to_string(Value);
  if (const auto text = port_.BitText(VarName.View(), Value)) {
    const auto shown = InLanguage(*text, language_);
    user_.Show(shown, 0);
    line += " " + Quoted(shown);
  }
  lines_.Note(line);
  return platform::S_OK;
}

HRESULT Prompter::GetDevVarValue(const Bstr& Prompt, const Variant& Ids, const Bstr& VarName, std::int32_t* Result) {
  auto* var = port_.Variable(VarName.View());
  if (var == nullptr) {
    lines_.Note("no variable " + VarName.Str());
    return platform::E_INVALIDARG;
  }
  const auto shown = Shown(Prompt, Ids);
  const std::string line = QuotedAfter("GET_DEV_VAR_VALUE ", shown) + " " + VarName.Str();
  if (TakesCancel("GET_DEV_VAR_VALUE", shown, line)) return Give(std::int32_t{0}, Result);
  const EntryField field = port_.EntryFieldOf(*var, language_);
  for (Asked asked = Asked::First;; asked = Asked::Again) {
    const auto answer = user_.Enter(shown, field, asked);
    if (!answer) {
      lines_.Note(line + " -> no answer");
      return platform::E_ABORT;
    }
    switch (answer->kind) {
      case Answer::Kind::Abort:
        gate_.AbortAnswered(line);
        break;
      case Answer::Kind::Enter: {
        // An enumeration or index takes one of its entries, a bit enumeration a sum of its bits,
        // and a type with ranges a value within one of them, whatever else the type could hold.
        // What is typed is read as the variable holds a value (refhost/values.h).
        Variant value;
        if (ReadText(field.holding, answer->value, value) != Reading::Held || !field.Takes(value)) {
          const std::string misfit =
              line + " -> " + (field.secret ? std::string(kMasked) : Quoted(answer->value)) + " does not fit";
          const std::string fits = field.WhatFits(answer->value);
          if (!user_.AskEntryAgain(fits)) return Refuse(misfit, line + " -> the value does not fit: " + fits);
          if (HRESULT hr = AskedAgain(misfit); platform::Failed(hr)) return hr;
          continue;
        }
        var->SetCurrentValue(value);
        lines_.Note(line + " = " + LineValue(VarName.View(), value));
        break;
      }
      case Answer::Kind::Acknowledge:
        // Keeping is for a value there is: nothing kept would reach the device as an empty field.
        if (!field.current) {
          const std::string nothing = line + " -> no value to keep";
          if (!user_.AskValueAgain()) return Refuse(nothing);
          if (HRESULT hr = AskedAgain(nothing); platform::Failed(hr)) return hr;
          continue;
        }
        lines_.Note(line + " = " + LineValue(VarName.View(), var->CurrentValue()) + " kept");
        break;
      case Answer::Kind::Choose:
        return Refuse(line + " -> a choice where a value was asked");
    }
    return Give(std::int32_t{0}, Result);
  }
}

HRESULT Prompter::PutMessage(const Bstr& Prompt, const Variant& Ids) {
  const auto shown = Shown(Prompt, Ids);
  const std::string line = QuotedAfter("PUT_MESSAGE ", shown);
  if (TakesCancel("PUT_MESSAGE", shown, line)) return platform::S_OK;
  user_.Show(shown, 0);
  lines_.Note(line);
  // The user can abort while it shows.
  if (const auto by = gate_.TakeInterruption()) gate_.AbortedByCancel(*by, by->Aborted() + " at PUT_MESSAGE");
  return platform::S_OK;
}

HRESULT Prompter::SelectFromList(const Bstr& Prompt, const Variant& Ids, const Bstr& Options, std::int32_t* Result) {
  const auto shown = Shown(Prompt, Ids);
  const auto options = Split(InLanguage(Options.View(), language_), ';');
  // Built in place: the prompt quoted, then the options escaped.
  std::string line = QuotedAfter("SELECT_FROM_LIST ", shown);
  line += " [";
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (i > 0) line += '|';
    AppendEscaped(line, options[i]);
  }
  line += ']';
  if (TakesCancel("SELECT_FROM_LIST", shown, line)) return Give(std::int32_t{0}, Result);
  for (Asked asked = Asked::First;; asked = Asked::Again) {
    const auto answer = user_.Choose(shown, options, asked);
    if (!answer) {
      lines_.Note(line + " -> no answer");
      return platform::E_ABORT;
    }
    if (answer->kind == Answer::Kind::Abort) {
      gate_.AbortAnswered(line);
      return Give(std::int32_t{0}, Result);
    }
    const bool chosen = answer->kind == Answer::Kind::Choose;
    const bool offered = chosen && answer->choice >= 0 && static_cast<std::size_t>(answer->choice) < options.size();
    if (!offered && user_.AskChoiceAgain(options.size())) {
      if (HRESULT hr = AskedAgain(line + " -> not offered"); platform::Failed(hr)) return hr;
      continue;
    }
    if (!chosen) return Refuse(line + " -> no such option");
    // Whatever index the user gives comes back as it is; one outside the list is marked.
    lines_.Note(line + " -> " + std::to_string(answer->choice) + (offered ? "" : " (not offered)"));
    return Give(answer->choice, Result);
  }
}

HRESULT Prompter::DictionaryString(const Bstr& Text, Bstr* Result) {
  return Give(Bstr(InLanguage(Text.View(), language_)), Result);
}

}  // namespace refhost
