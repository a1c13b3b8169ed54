// The device image on any bytes: read as `ddhost run --device FILE` reads it (ParseDeviceImage),
// then given to a host with the server's items registered (ImageValues, Assign), and judged by
// the image's oracle and the oracle of values. An image taken gives each variable it names what
// the oracle says its value is in the variable's type, and leaves every other variable as it
// was; an image refused is one UsageError of one line that names the file and, for a fault of a
// value or a name, the variable (for a fault of JSON, where in the file).
//
// Registering the items takes far longer than reading an image, so the host is set up once: every
// variable described (filled) there, and after each input every variable given back the value it
// had. That is sound where an input changes nothing else, which the target checks after each one
// (no host call recorded, no message logged, no object left alive, no variable left to describe),
// and where a variable's type does not hang on the values in place when it is described, which it
// checks once against a host that described each variable with the shipped image in place.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/unknown.h"
#include "refhost/attrs.h"
#include "refhost/types.h"
#include "tests/fuzz/oracle/image_oracle.h"
#include "tests/fuzz/oracle/value_oracle.h"
#include "tests/fuzz/oracle_terms.h"
#include "tests/fuzz/own_thread.h"
#include "tools/ddhost/names.h"
#include "tools/ddhost/registered_host.h"
#include "tools/ddhost/values.h"

namespace {

using platform::Variant;
using refhost::VarAttrs;

constexpr std::string_view kFile = "fuzz.json";

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

oracle::Type TypeOf(const VarAttrs& var) {
  const auto& type = var.Type();
  return {type.TypeCode(), type.Size() ? std::optional<std::int32_t>(*type.Size()) : std::nullopt};
}

// Every variable the host registered, by name, each described.
std::map<std::string, VarAttrs*, std::less<>> Described(ddhost::RegisteredHost& s) {
  std::map<std::string, VarAttrs*, std::less<>> variables;
  for (auto* item : s.host.Items().HostItems()) {
    if (auto* var = dynamic_cast<VarAttrs*>(item)) {
      (void)s.host.HoldingOf(*var);
      variables[var->ItemName().Str()] = var;
    }
  }
  return variables;
}

// The host every input is given to, as a run starts from it before its image.
class Registered {
 public:
  Registered() {
    // The types as a run describes them: on demand, with the shipped image's values in place.
    std::map<std::string, std::pair<std::optional<std::int32_t>, std::optional<std::int16_t>>> withValues;
    {
      ddhost::RegisteredHost other(server_);
      ddhost::Assign(other, ddhost::ImageValues(other, ddhost::LoadDeviceImage(DD_DEVICE_IMAGE)));
      for (const auto& [name, var] : Described(other)) withValues[name] = {var->Type().TypeCode(), var->Type().Size()};
    }
    loaded_.emplace(server_);
    variables_ = Described(*loaded_);
    for (const auto& [name, var] : variables_) {
      if (withValues[name] != std::pair(var->Type().TypeCode(), var->Type().Size())) {
        Fault("the type of " + name + " hangs on the values in place: a host set up once is not sound");
      }
      start_.emplace_back(var, var->CurrentValue());
    }
    calls_ = loaded_->host.Rec().Calls().size();
    messages_ = loaded_->host.Log().Messages().size();
    objects_ = platform::LiveObjects();
  }

  ddhost::RegisteredHost& Loaded() { return *loaded_; }

  VarAttrs* Variable(std::string_view name) const {
    const auto found = variables_.find(name);
    return found == variables_.end() ? nullptr : found->second;
  }

  // Whether a variable the image does not name still holds what it held before the input.
  void CheckUnchanged(const std::map<const VarAttrs*, bool>& named) const {
    for (const auto& [var, value] : start_) {
      const Variant& now = var->CurrentValue();
      if (!named.contains(var) &&
          (now.Vt() != value.Vt() || !oracle::Same(fuzz::InOracleTerms(now), fuzz::InOracleTerms(value)))) {
        Fault("the image changed " + var->ItemName().Str() + ", which it does not name, to " +
              var->CurrentValue().Describe());
      }
    }
  }

  // Every variable back as it was; and nothing else changed, which would make the next input's
  // outcome hang on this one.
  void PutBack() {
    for (const auto& [var, value] : start_) var->SetCurrentValue(value);
    auto& host = loaded_->host;
    if (host.Rec().Calls().size() != calls_ || host.Log().Messages().size() != messages_ ||
        platform::LiveObjects() != objects_) {
      Fault("an image left the host changed beyond its values: a host set up once is not sound");
    }
    for (const auto& [var, value] : start_) {
      if (!var->Computed()) Fault(var->ItemName().Str() + " is no longer described");
    }
  }

 private:
  ddhost::ServerLibrary server_{DD_SERVER};
  std::optional<ddhost::RegisteredHost> loaded_;
  std::map<std::string, VarAttrs*, std::less<>> variables_;
  std::vector<std::pair<VarAttrs*, Variant>> start_;
  std::size_t calls_ = 0;
  std::size_t messages_ = 0;
  long objects_ = 0;
};

// What the rules say of the image: taken, or refused for a fault of JSON, of its shape, or of the
// value or the name of a variable (the first such in the file, values before names before fits).
struct Verdict {
  enum class Kind : std::uint8_t { Taken, Json, Shape, Variable };
  Kind kind = Kind::Taken;
  std::string variable;
};

Verdict Judged(const Registered& r, const oracle::Image& image) {
  if (image.fault == oracle::Image::Fault::Json) return {Verdict::Kind::Json, {}};
  if (image.fault == oracle::Image::Fault::NotAnObject) return {Verdict::Kind::Shape, {}};
  if (image.fault == oracle::Image::Fault::Beyond) return {Verdict::Kind::Variable, image.beyond};
  for (const auto& v : image.values) {
    if (!v.kind) return {Verdict::Kind::Variable, v.name};
  }
  for (const auto& v : image.values) {
    // The password is given for the run that needs it, never kept in a file.
    if (r.Variable(v.name) == nullptr || v.name == "password_protection") return {Verdict::Kind::Variable, v.name};
  }
  for (const auto& v : image.values) {
    if (oracle::ReadWritten(TypeOf(*r.Variable(v.name)), *v.kind, v.text).held == oracle::Held::Refused) {
      return {Verdict::Kind::Variable, v.name};
    }
  }
  return {};
}

void CheckRefusal(const std::string& message, const Verdict& verdict) {
  const std::string file = "bad device image '" + std::string(kFile) + "': ";
  auto says = [&](std::string_view part) { return message.find(part) != std::string::npos; };
  for (const char c : message) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) Fault("a refusal of more than one line: " + message);
  }
  if (message.rfind(file, 0) != 0) Fault("a refusal that does not name the file: " + message);
  switch (verdict.kind) {
    case Verdict::Kind::Taken: Fault("refused an image the rules take: " + message);
    case Verdict::Kind::Json:
      if (!says("at byte ") && !says(", column ") && !says("stands twice in one object") &&
          !says("nested deeper than ")) {
        Fault("a fault of JSON refused without where it stands: " + message);
      }
      return;
    case Verdict::Kind::Shape: return;
    case Verdict::Kind::Variable:
      if (!says("'" + ddhost::Named(verdict.variable) + "'")) {
        Fault("a refusal that does not name '" + ddhost::Named(verdict.variable) + "': " + message);
      }
      return;
  }
}

void CheckTaken(const Registered& r, const oracle::Image& image) {
  std::map<const VarAttrs*, bool> named;
  for (const auto& v : image.values) {
    const VarAttrs* var = r.Variable(v.name);
    named[var] = true;
    const auto expected = oracle::ReadWritten(TypeOf(*var), *v.kind, v.text);
    if (!oracle::Same(fuzz::InOracleTerms(var->CurrentValue()), expected)) {
      Fault("the image gave " + v.name + " " + var->CurrentValue().Describe() + ", where the rules give " +
            oracle::Describe(expected));
    }
  }
  r.CheckUnchanged(named);
}

Registered* registered = nullptr;  // set up by the first input

void Read(std::string_view content) {
  if (registered == nullptr) registered = new Registered();
  Registered& r = *registered;
  const auto image = oracle::ReadImage(content);
  const Verdict verdict = Judged(r, image);
  std::optional<std::string> refusal;
  try {
    ddhost::Assign(r.Loaded(),
                   ddhost::ImageValues(r.Loaded(), ddhost::ParseDeviceImage(std::string(kFile), content)));
  } catch (const ddhost::UsageError& e) {
    refusal = e.what();
  }
  if (refusal) {
    CheckRefusal(*refusal, verdict);
  } else if (verdict.kind != Verdict::Kind::Taken) {
    Fault("took an image the rules refuse" + (verdict.variable.empty() ? "" : " for '" + verdict.variable + "'"));
  } else {
    CheckTaken(r, image);
  }
  r.PutBack();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::OnItsOwnThread([&] { Read(std::string_view(reinterpret_cast<const char*>(data), size)); });
  return 0;
}
