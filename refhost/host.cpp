#include "refhost/host.h"

#include "refhost/secrets.h"
#include "refhost/text.h"

namespace refhost {

Host::Host() {
  objects_.Components().ServeRuns(
      [this](std::int32_t handle, const Bstr& method) { return runs_.Start(handle, method); });
  Activate();
}

Host::~Host() { objects_.Components().ServeRuns({}); }

void Host::Activate() { classes_.Register(RecPtr()); }

void Host::FillOnDemand(host::IDDDataModel* model) {
  ForgetKept();
  requests_.FillOnDemand(model);
}

HRESULT Host::RegisterAll(host::IDDDataModel* model) {
  ForgetKept();
  return RegisterItems(objects_, model);
}

ComPtr<host::IItemRef> Host::NewRef(std::string_view name, host::ItemKind kind) const {
  auto ref = platform::Make<ItemRef>(RecPtr());
  ref->Assign(Bstr(name), host::Code(kind));
  return ComPtr<host::IItemRef>(ref);
}

std::vector<std::pair<std::string, Variant>> Host::RequestOf(std::int32_t command, std::int32_t transaction) {
  std::vector<std::pair<std::string, Variant>> request;
  EachRequestItem(command, transaction,
                  [&request](std::string_view name, const Variant& value) { request.emplace_back(name, value); });
  return request;
}

namespace {

// The texts of the bits a value sums, in the bits' order; nullopt for no value, 0, or a value with
// a bit that is none of them.
std::optional<std::string> BitsText(const VariableValues::Entries& bits, const Variant& value) {
  std::int32_t n = 0;
  if (value.IsEmpty() || value.IsNull() || platform::Failed(platform::ToI4(value, n)) || n == 0) return std::nullopt;
  std::string shown;
  std::uint32_t left = static_cast<std::uint32_t>(n);
  for (const auto& [mask, text] : bits) {
    const auto bit = static_cast<std::uint32_t>(mask);
    if (bit == 0 || (left & bit) != bit) continue;
    left &= ~bit;
    shown += (shown.empty() ? "" : ", ") + text;
  }
  if (left != 0) return std::nullopt;
  return shown;
}

}  // namespace

EntryField Host::EntryFieldOf(VarAttrs& variable, std::string_view language) {
  // The entries first: the host has the variable described for them, label and unit included.
  auto entries = values_.EntriesOf(variable);
  EntryField field;
  field.variable = variable.ItemName().Str();
  field.secret = IsSecret(field.variable);
  field.label = InLanguage(variable.LabelText().View(), language);
  field.unit = units_.UnitOf(variable, language);
  for (auto& [value, text] : entries) field.entries.emplace_back(value, InLanguage(text, language));
  for (auto& [mask, text] : values_.BitsOf(variable)) field.bits.emplace_back(mask, InLanguage(text, language));
  if (const Variant& now = variable.CurrentValue(); !now.IsEmpty() && !now.IsNull()) {
    // An entry or a sum of bits is shown as the list shows it: its number, which keeps it, with
    // its text or the texts of its bits.
    const auto* text = VariableValues::EntryText(field.entries, now);
    const auto bits = text == nullptr ? BitsText(field.bits, now) : std::nullopt;
    field.current = field.secret      ? std::string(kMasked)
                    : text != nullptr ? ShowValue(now) + ": " + *text
                    : bits            ? ShowValue(now) + ": " + *bits
                                      : ShowValue(now);
  }
  field.ranges = values_.RangesOf(variable);
  field.holding = values_.HoldingOf(variable);
  if (field.holding.kind == Holding::Kind::Any) field.holding = HoldingLike(variable.CurrentValue());
  return field;
}

RunOutcome Host::RunMethod(host::IDDDataModel* model, std::string_view method, User& user, Device& device,
                           bool inAbort, const RunSettings& settings) {
  auto execute = [&](std::string_view body, std::int32_t handle, bool asAbort) {
    Bstr name(body);
    VariantBool abortFlag = platform::ToVariantBool(asAbort);
    return model->ExecuteMethodBody(KernelObject(), Model(), name, handle, abortFlag);
  };
  return RunWith(
      [&](std::int32_t handle) {
        RunObject& run = runs_.At(handle);
        if (inAbort) run.RunsAsAbortMethod();
        const HRESULT hr = execute(method, handle, inAbort);
        // A method stopped by the step limit never reaches its abort check, yet what it left
        // behind (a loop fixed at 4 mA) must be undone: the host runs the abort methods itself,
        // as the check would, with a budget of their own. The run's status stays the limit's.
        if (hr != E_STEPLIMIT || inAbort || !run.LimitStoppedMethod() || run.AbortList().empty()) return hr;
        run.Note("abort methods run after the step limit");
        run.RestartSteps(settings.maxAbortSteps);
        const std::vector<std::string> list = run.AbortList();
        for (auto entry = list.begin(); entry != list.end(); ++entry) {
          const HRESULT failed = execute(*entry, handle, true);
          if (platform::Succeeded(failed)) continue;
          // What is left changed must not go unsaid: the method that failed, and those not run.
          std::string line = "abort method " + *entry + " failed with " + platform::StatusHex(failed);
          for (auto rest = std::next(entry); rest != list.end(); ++rest) {
            line += (rest == std::next(entry) ? "; not run: " : ", ") + *rest;
          }
          run.Note(std::move(line));
          break;
        }
        return hr;
      },
      user, device, settings);
}

RunOutcome Host::RunWith(const std::function<HRESULT(std::int32_t handle)>& execute, User& user, Device& device,
                         const RunSettings& settings) {
  auto run = platform::Make<RunObject>(RecPtr(), *this, user, device, settings);
  const std::int32_t handle = runs_.Open(run);
  layouts_.EndLayouts();
  if (settings.onCall) Rec().Stream(settings.onCall);
  RunOutcome out;
  out.status = execute(handle);
  run->Finish();
  if (settings.onCall) Rec().Stream({});
  runs_.Close(handle);
  layouts_.EndLayouts();
  out.transcript = run->TakeTranscript();
  out.abortList = run->AbortList();
  out.end = run->End();
  out.notSent = run->NotSent();
  out.locals = run->TakeLocalsSeen();
  out.cancelCalls = run->CancelCalls();
  return out;
}

}  // namespace refhost
