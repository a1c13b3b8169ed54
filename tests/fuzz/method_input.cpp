/*
 * Turns bytes into one run of a method on a host, and a scripted run into bytes that repeat it.
 * RunInput reads one Input front to back: method, limits, starting values, cancels and then, as
 * the run asks, the user's answers and the device's replies. SeedOf writes the same order while it
 * runs a script through wrappers that note each answer and reply, and keeps the bytes only if
 * RunInput repeats the outcome. Reader and writer share constants and the catalogue's order, so a
 * change to one side of the format needs its match in the other.
 */
#include "tests/fuzz/method_input.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "setups/run_values.h"
#include "items/catalogue.h"
#include "server/data_model.h"

namespace fuzz {

namespace {

using refhost::Answer;
using Values = std::vector<std::pair<std::string, Variant>>;

[[noreturn]] void Broken(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::abort();
}

// Must equal the number of kinds below, as ReadValue takes its byte modulo this: 11 reads as kText
// again.
constexpr std::uint8_t kValueKinds = 11;
// The numbers are the first byte of a value in the format, so moving a kind changes what existing
// inputs mean. Output writes the kinds from kUI1 to kNull; kText and kOffered are only read.
enum ValueKind : std::uint8_t { kText, kUI1, kI2, kI4, kR4, kR8, kBool, kStr, kEmpty, kNull, kOffered };
// The top six bits of an answer byte that enters a value: 0 is a text that follows, 1 to 62 an
// offered value, 63 no answer.
constexpr std::uint8_t kTextEntry = 0;
constexpr std::uint8_t kNobody = 63;
// A reply's shape: the values in its low three bits, the data bytes in the rest.
constexpr std::size_t kMaxValues = 7;
constexpr std::size_t kMaxData = 31;
// A reply value's variable: the top bit of its first byte says the reply does not carry it.
constexpr std::uint8_t kNotCarried = 0x80;
constexpr std::size_t kMaxCarriedPlace = 0x7f;
constexpr std::size_t kMaxNotCarriedPlace = 0x7fff;
// Also the mask RunInput puts on the count byte, so it has to stay one less than a power of two.
constexpr std::size_t kMaxCancels = 7;
// A choice has six bits, so 64 numbers, from -8 to 55, can be said.
constexpr int kLowestChoice = -8;
constexpr int kHighestChoice = 63 + kLowestChoice;

std::string Number(double value, bool whole) {
  char text[40];
  if (whole) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.9g", value);
  }
  return text;
}

// A value an entry field offers: one of its entries, a bit or all of them, an end of a range.
std::string Offered(const refhost::EntryField& field, std::uint8_t choice) {
  // Listed as entries, bits, all bits together, then the ends of ranges; the order decides what a
  // choice means. Bits 1, 2 and 4 also offer "7". A choice wraps, so with five offered 7 takes the
  // third, and a field that offers nothing gives "0".
  std::vector<std::string> offered;
  for (const auto& [value, text] : field.entries) offered.push_back(std::to_string(value));
  std::int64_t all = 0;
  for (const auto& [bit, text] : field.bits) {
    offered.push_back(std::to_string(bit));
    all |= bit;
  }
  if (!field.bits.empty()) offered.push_back(std::to_string(all));
  const bool whole = field.holding.kind == refhost::Holding::Kind::Whole;
  for (const auto& range : field.ranges) {
    if (range.min) offered.push_back(Number(*range.min, whole));
    if (range.max) offered.push_back(Number(*range.max, whole));
  }
  return offered.empty() ? "0" : offered[choice % offered.size()];
}

// The inverse of Output::Text. A byte below the number of texts in kTyped picks one of them; a
// larger one is that number plus the length of the raw text after it, which is cut short where the
// input ends.
std::string ReadText(Input& in) {
  const std::uint8_t t = in.Byte();
  if (t < std::size(kTyped)) return std::string(kTyped[t]);
  std::string raw;
  for (std::size_t n = t - std::size(kTyped); n > 0 && !in.Done(); --n) raw += static_cast<char>(in.Byte());
  return raw;
}

// A text the variable reads as it reads any (its holding), else the text as it is.
Variant AsRead(refhost::Host& host, refhost::VarAttrs* var, const std::string& text) {
  Variant value;
  if (var != nullptr && refhost::ReadText(host.HoldingOf(*var), text, value) == refhost::Reading::Held) return value;
  return Variant::Str(platform::Bstr(text));
}

// Draws from the same Input as FuzzedDevice, so answers and replies lie in the bytes in the order
// the run asks for them. The kind of answer comes from the byte and not from the question, so a
// prompt to acknowledge can be answered with a choice.
class FuzzedUser final : public refhost::User {
 public:
  explicit FuzzedUser(Input& in) : in_(in) {}
  std::optional<Answer> Acknowledge(const std::string&, refhost::Asked) override { return Next(nullptr); }
  std::optional<Answer> Choose(const std::string&, const std::vector<std::string>&, refhost::Asked) override {
    return Next(nullptr);
  }
  std::optional<Answer> Enter(const std::string&, const refhost::EntryField& field, refhost::Asked) override {
    return Next(&field);
  }

 private:
  std::optional<Answer> Next(const refhost::EntryField* field) {
    if (in_.Done()) return std::nullopt;  // nobody answers: the run ends there
    const std::uint8_t b = in_.Byte();
    // The low two bits are the kind and the upper six its detail: 42 is kind 2 with 10, which
    // gives choice 2.
    const auto rest = static_cast<std::uint8_t>(b >> 2);
    switch (b & 3) {
      case 0: return Answer{};
      case 1: return Answer{Answer::Kind::Abort, 0, {}};
      case 2: return Answer{Answer::Kind::Choose, rest + kLowestChoice, {}};
      default:
        if (rest == kNobody) return std::nullopt;
        if (rest == kTextEntry) return Answer{Answer::Kind::Enter, 0, ReadText(in_)};
        // rest is 1 to 62 here, so the offered choice runs from 0 to 61. field is null when the
        // question was not an entry, and "0" is entered.
        return Answer{Answer::Kind::Enter, 0, field != nullptr ? Offered(*field, rest - 1) : "0"};
    }
  }
  Input& in_;
};

// The catalogue's variables a reply that carries `carried` does not, in catalogue order.
std::vector<std::string_view> Uncarried(const std::vector<std::string>& carried) {
  // Both FuzzedDevice and WritingDevice use a place in this list, so its order must be the same
  // for both.
  std::vector<std::string_view> out;
  for (const auto& variable : items::Variables()) {
    if (std::find(carried.begin(), carried.end(), variable.name) == carried.end()) out.push_back(variable.name);
  }
  return out;
}

class FuzzedDevice final : public refhost::Device {
 public:
  // Each reply's variables not carried go to `notCarried`.
  FuzzedDevice(Input& in, refhost::Host& host, std::vector<std::vector<std::string>>& notCarried)
      : in_(in), host_(host), notCarried_(notCarried) {}
  refhost::DeviceReply Next(std::int16_t command, std::optional<std::int16_t> transaction) override {
    refhost::DeviceReply reply;
    reply.code = in_.Byte();
    reply.status = in_.Byte();
    const std::uint8_t shape = in_.Byte();
    const auto carried = host_.ReplyOf(command, transaction.value_or(0));
    // One list is added for each reply, even when it stays empty, so the lists line up with the
    // replies in order.
    auto& given = notCarried_.emplace_back();
    for (std::size_t n = shape & kMaxValues; n > 0; --n) {
      const std::uint8_t at = in_.Byte();
      std::string_view name;
      if ((at & kNotCarried) == 0) {
        if (carried && !carried->empty()) name = (*carried)[(at & kMaxCarriedPlace) % carried->size()];
      } else {
        // Two bytes make the place, high part first: 0x81 then 0x05 is 1 << 8 | 5, or 261, before
        // it wraps round the list.
        const std::size_t place = std::size_t{at & kMaxCarriedPlace} << 8 | in_.Byte();
        const auto others = carried ? Uncarried(*carried) : std::vector<std::string_view>{};
        if (!others.empty()) {
          name = others[place % others.size()];
          given.emplace_back(name);
        }
      }
      // The value is read even when no variable could be named, so the bytes after it keep their
      // meaning; it is then dropped.
      auto value = ReadValue(in_, host_, name);
      if (!name.empty()) reply.values.emplace_back(std::string(name), std::move(value));
    }
    for (std::size_t n = shape >> 3; n > 0; --n) reply.data.push_back(in_.Byte());
    return reply;
  }

 private:
  Input& in_;
  refhost::Host& host_;
  std::vector<std::vector<std::string>>& notCarried_;
};

// A limit of a byte, 0 for the one given; and the byte of a limit, 0 for one beyond a byte.
std::uint64_t Limit(std::uint8_t byte, std::uint64_t otherwise) { return byte == 0 ? otherwise : byte; }
// A limit of 0 also becomes 0 and so reads back as the default. 200 stays 200, while 300 turns
// into 0.
std::uint8_t LimitByte(std::uint64_t limit) { return limit <= 255 ? static_cast<std::uint8_t>(limit) : 0; }

// ---- Writing ------------------------------------------------------------------------------

// The bytes of a seed as they are written; not Said from the first thing the format cannot say.
class Output {
 public:
  void Byte(std::uint8_t b) { bytes_.push_back(b); }
  template <class T>
  void Number(T value) {
    // Lowest byte first, as Input::Number reads: 0x1234 goes out as 0x34, 0x12. A negative number
    // is widened with its sign, but only its own sizeof(T) bytes are written.
    auto n = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i, n >>= 8) Byte(static_cast<std::uint8_t>(n));
  }
  void Cannot() { said_ = false; }
  bool Said() const { return said_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  void Text(std::string_view text) {
    const auto* known = std::find(std::begin(kTyped), std::end(kTyped), text);
    if (known != std::end(kTyped)) return Byte(static_cast<std::uint8_t>(known - std::begin(kTyped)));
    if (text.size() > 255 - std::size(kTyped)) return Cannot();
    Byte(static_cast<std::uint8_t>(std::size(kTyped) + text.size()));
    for (const char c : text) Byte(static_cast<std::uint8_t>(c));
  }

  // A value as it is, of its own kind.
  void Value(const Variant& value) {
    switch (value.Vt()) {
      case platform::VT_UI1:
        Byte(kUI1);
        Byte(value.GetUI1());
        return;
      case platform::VT_I2:
        Byte(kI2);
        Number(value.GetI2());
        return;
      case platform::VT_I4:
        Byte(kI4);
        Number(value.GetI4());
        return;
      case platform::VT_R4:
        Byte(kR4);
        // The bits are written, so the sign of zero and the payload of a NaN are kept.
        Number(std::bit_cast<std::uint32_t>(value.GetR4()));
        return;
      case platform::VT_R8:
        Byte(kR8);
        Number(std::bit_cast<std::uint64_t>(value.GetR8()));
        return;
      case platform::VT_BOOL:
        Byte(kBool);
        Byte(value.GetBool() != platform::VARIANT_FALSE ? 1 : 0);
        return;
      case platform::VT_BSTR:
        if (value.GetStr().IsNull()) return Cannot();
        Byte(kStr);
        Text(value.GetStr().View());
        return;
      case platform::VT_EMPTY: return Byte(kEmpty);
      case platform::VT_NULL: return Byte(kNull);
      default: return Cannot();
    }
  }

  // A reply value's variable: its place among those the reply carries, or among those it does not.
  struct Place {
    bool carried = true;
    std::size_t at = 0;
  };
  // places must have one entry for each value, in the same order. 3 values and 2 data bytes make
  // the shape byte 3 | 2 << 3, or 19.
  void Reply(const refhost::DeviceReply& reply, const std::vector<Place>& places) {
    if (reply.values.size() > kMaxValues || reply.data.size() > kMaxData) return Cannot();
    Byte(reply.code);
    Byte(reply.status);
    Byte(static_cast<std::uint8_t>(reply.values.size() | reply.data.size() << 3));
    for (std::size_t i = 0; i < reply.values.size(); ++i) {
      const auto [carried, at] = places[i];
      if (at > (carried ? kMaxCarriedPlace : kMaxNotCarriedPlace)) return Cannot();
      if (carried) {
        Byte(static_cast<std::uint8_t>(at));
      } else {
        Byte(static_cast<std::uint8_t>(kNotCarried | at >> 8));
        Byte(static_cast<std::uint8_t>(at));
      }
      Value(reply.values[i].second);
    }
    for (const auto b : reply.data) Byte(b);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  bool said_ = true;
};

// The scripted user, each answer written as it is given.
class WritingUser final : public refhost::User {
 public:
  WritingUser(std::vector<Answer> answers, Output& out) : user_(std::move(answers)), out_(out) {}
  std::optional<Answer> Acknowledge(const std::string& prompt, refhost::Asked asked) override {
    return Written(user_.Acknowledge(prompt, asked));
  }
  std::optional<Answer> Choose(const std::string& prompt, const std::vector<std::string>& options,
                               refhost::Asked asked) override {
    return Written(user_.Choose(prompt, options, asked));
  }
  std::optional<Answer> Enter(const std::string& prompt, const refhost::EntryField& field,
                              refhost::Asked asked) override {
    return Written(user_.Enter(prompt, field, asked));
  }

 private:
  // Each answer is passed on unchanged, even one the bytes cannot say, so the script's run goes on
  // and SeedOf refuses the seed at the end.
  std::optional<Answer> Written(std::optional<Answer> answer) {
    if (!answer) {
      out_.Byte(kNobody << 2 | 3);
      return answer;
    }
    switch (answer->kind) {
      case Answer::Kind::Acknowledge: out_.Byte(0); break;
      case Answer::Kind::Abort: out_.Byte(1); break;
      case Answer::Kind::Choose:
        if (answer->choice < kLowestChoice || answer->choice > kHighestChoice) {
          out_.Cannot();
          break;
        }
        // Choice 2 becomes (2 + 8) << 2 | 2, or 42, which FuzzedUser reads back as 2.
        out_.Byte(static_cast<std::uint8_t>((answer->choice - kLowestChoice) << 2 | 2));
        break;
      case Answer::Kind::Enter:
        out_.Byte(kTextEntry << 2 | 3);
        out_.Text(answer->value);
        break;
    }
    return answer;
  }
  refhost::ScriptedUser user_;
  Output& out_;
};

// The scripted device, each reply written as it is given, without the values the bytes cannot
// name: all of them for a command with no layout, and any of a variable outside the catalogue.
class WritingDevice final : public refhost::Device {
 public:
  WritingDevice(refhost::Device script, refhost::Host& host, Output& out)
      : script_(std::move(script)), host_(host), out_(out) {}
  refhost::DeviceReply Next(std::int16_t command, std::optional<std::int16_t> transaction) override {
    auto reply = script_.Next(command, transaction);
    const auto carried = host_.ReplyOf(command, transaction.value_or(0));
    // With no values left the predicate below does not run, which it relies on: it dereferences
    // carried without a test.
    if (!carried) reply.values.clear();
    const auto others = carried ? Uncarried(*carried) : std::vector<std::string_view>{};
    std::vector<Output::Place> places;
    // Each value kept adds its place, so places and the values left stay in step for
    // Output::Reply.
    std::erase_if(reply.values, [&](const auto& value) {
      const auto at = std::find(carried->begin(), carried->end(), value.first);
      if (at != carried->end()) {
        places.push_back({true, static_cast<std::size_t>(at - carried->begin())});
        return false;
      }
      // A variable outside the catalogue is not one the bytes can name.
      const auto other = std::find(others.begin(), others.end(), value.first);
      if (other == others.end()) return true;
      places.push_back({false, static_cast<std::size_t>(other - others.begin())});
      return false;
    });
    out_.Reply(reply, places);
    // The trimmed reply is what the run gets, so that it sees the same values as a replay of the
    // bytes.
    return reply;
  }

 private:
  refhost::Device script_;
  refhost::Host& host_;
  Output& out_;
};

// The same value to the bit.
bool Same(const Variant& a, const Variant& b) {
  // Floats are compared by their bits, so a NaN matches itself and 0.0 differs from -0.0, the
  // reverse of ==.
  if (a.Vt() != b.Vt()) return false;
  using std::bit_cast;
  if (a.Vt() == platform::VT_R4) return bit_cast<std::uint32_t>(a.GetR4()) == bit_cast<std::uint32_t>(b.GetR4());
  if (a.Vt() == platform::VT_R8) return bit_cast<std::uint64_t>(a.GetR8()) == bit_cast<std::uint64_t>(b.GetR8());
  if (a.Vt() == platform::VT_BSTR && a.GetStr().IsNull() != b.GetStr().IsNull()) return false;
  return a == b;
}

template <class Catalogue>
std::optional<std::size_t> PlaceIn(const Catalogue& catalogue, std::string_view name) {
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (catalogue[i].name == name) return i;
  }
  return std::nullopt;
}

}  // namespace

// With an empty name there is no variable, so kText stays plain text. With one, kText is read in
// the variable's own type where it can be, while kStr gives the text as it is.
Variant ReadValue(Input& in, refhost::Host& host, std::string_view variable) {
  auto* var = variable.empty() ? nullptr : host.Variable(variable);
  switch (in.Byte() % kValueKinds) {
    case kText: return AsRead(host, var, ReadText(in));
    case kUI1: return Variant::UI1(in.Byte());
    case kI2: return Variant::I2(in.Number<std::int16_t>());
    case kI4: return Variant::I4(in.Number<std::int32_t>());
    case kR4: return Variant::R4(std::bit_cast<float>(in.Number<std::uint32_t>()));
    case kR8: return Variant::R8(std::bit_cast<double>(in.Number<std::uint64_t>()));
    case kBool: return Variant::Bool(in.Byte() != 0);
    case kStr: return Variant::Str(platform::Bstr(ReadText(in)));
    case kEmpty: return Variant();
    case kNull: return Variant::Null();
    default: {
      const std::uint8_t choice = in.Byte();
      if (var == nullptr) return AsRead(host, var, "0");
      return AsRead(host, var, Offered(host.EntryFieldOf(*var, "en"), choice));
    }
  }
}

RunHost::RunHost() {
  if (platform::Failed(server::CreateDataModel(host::IDDDataModel::iid, reinterpret_cast<void**>(model.Put())))) {
    Broken("no data model");
  }
  if (platform::Failed(host.RegisterAll(model.Get()))) Broken("registration failed");
  host.FillOnDemand(model.Get());
  // Set last, so they override what registering and filling left, and can themselves be overridden
  // by the values RunInput and SeedOf set.
  for (const auto& [name, value] : setups::MethodStartValues()) host.SetValue(name, value);
}

InputRun RunInput(const std::uint8_t* data, std::size_t size) {
  static const bool named = std::all_of(std::begin(kCancellable), std::end(kCancellable), refhost::IsBuiltin);
  if (!named) Broken("a cancellable name that names no builtin");
  Input in(data, size);
  InputRun run;
  RunHost setup;
  refhost::Host& host = setup.host;
  // The low seven bits choose the method, wrapping round the list, and the top bit runs it in
  // abort: 0x83 is place 3, in abort.
  const std::uint8_t first = in.Byte();
  const auto methods = items::Methods();
  run.method = methods[(first & 0x7f) % methods.size()].name;
  run.inAbort = (first & 0x80) != 0;
  refhost::RunSettings settings;
  settings.maxSteps = Limit(in.Byte(), kMaxSteps);
  settings.maxAbortSteps = Limit(in.Byte(), kMaxAbortSteps);
  const auto variables = items::Variables();
  // At most 255 values. Where the input ends early, zeros fill the rest, so the loop still ends. A
  // variable named twice is set twice, the later value last.
  for (std::size_t n = in.Byte(); n > 0; --n) {
    const std::string_view name = variables[in.Number<std::uint16_t>() % variables.size()].name;
    host.SetValue(name, ReadValue(in, host, name));
  }
  for (std::size_t n = in.Byte() & kMaxCancels; n > 0; --n) {
    const std::string_view builtin = kCancellable[in.Byte() % std::size(kCancellable)];
    // The byte is one less than the call, so 0 cancels the first call and 255 the 256th.
    settings.cancelAt[std::string(builtin)].insert(std::uint64_t{in.Byte()} + 1);
  }
  FuzzedUser user(in);
  FuzzedDevice device(in, host, run.notCarried);
  run.outcome = host.RunMethod(setup.model.Get(), run.method, user, device, run.inAbort, settings);
  return run;
}

std::optional<Seed> SeedOf(const Script& script) {
  Output out;
  Seed seed;
  {
    RunHost setup;
    refhost::Host& host = setup.host;
    const auto method = PlaceIn(items::Methods(), script.method);
    // The top bit belongs to inAbort, so a method beyond place 127 cannot be said.
    if (!method || *method > 0x7f) return std::nullopt;
    out.Byte(static_cast<std::uint8_t>(*method | (script.inAbort ? 0x80 : 0)));
    // A limit beyond a byte is the input's default: the seed stands only if the run stays the script's.
    out.Byte(LimitByte(script.maxSteps));
    out.Byte(LimitByte(script.maxAbortSteps));
    if (script.values.size() > 255) return std::nullopt;
    out.Byte(static_cast<std::uint8_t>(script.values.size()));
    for (const auto& [name, value] : script.values) {
      const auto place = PlaceIn(items::Variables(), name);
      if (!place || *place > 0xffff) return std::nullopt;
      out.Number(static_cast<std::uint16_t>(*place));
      out.Value(value);
      host.SetValue(name, value);
    }
    std::vector<std::pair<std::size_t, std::uint64_t>> cancels;
    for (const auto& [builtin, calls] : script.cancelAt) {
      const auto* known = std::find(std::begin(kCancellable), std::end(kCancellable), builtin);
      if (known == std::end(kCancellable)) return std::nullopt;
      for (const auto call : calls) {
        if (call < 1 || call > 256) return std::nullopt;
        cancels.emplace_back(static_cast<std::size_t>(known - std::begin(kCancellable)), call);
      }
    }
    if (cancels.size() > kMaxCancels) return std::nullopt;
    out.Byte(static_cast<std::uint8_t>(cancels.size()));
    for (const auto& [builtin, call] : cancels) {
      out.Byte(static_cast<std::uint8_t>(builtin));
      out.Byte(static_cast<std::uint8_t>(call - 1));
    }
    refhost::RunSettings settings;
    // The limits go through the byte and back, so the script runs under the limits its replay will
    // have: 300 becomes kMaxSteps in both.
    settings.maxSteps = Limit(LimitByte(script.maxSteps), kMaxSteps);
    settings.maxAbortSteps = Limit(LimitByte(script.maxAbortSteps), kMaxAbortSteps);
    settings.cancelAt = script.cancelAt;
    // Everything ahead of the run has been written by now; the two wrappers append to out as it
    // goes, in the order RunInput will read.
    WritingUser user(script.answers, out);
    WritingDevice device(script.device, host, out);
    seed.outcome = host.RunMethod(setup.model.Get(), script.method, user, device, script.inAbort, settings);
  }
  if (!out.Said()) return std::nullopt;
  seed.bytes = out.Take();
  const auto again = RunInput(seed.bytes.data(), seed.bytes.size());
  if (again.outcome.status != seed.outcome.status || again.outcome.transcript != seed.outcome.transcript ||
      again.outcome.abortList != seed.outcome.abortList) {
    return std::nullopt;
  }
  return seed;
}

std::optional<Values> ValuesBeyondStart(refhost::Host& host) {
  // What a run starts from, once: a host of its own, gone before anything else is asked.
  static const Values start = [] {
    Values values;
    RunHost setup;
    for (const auto& variable : items::Variables()) {
      const auto* var = setup.host.Variable(variable.name);
      values.emplace_back(variable.name, var != nullptr ? var->CurrentValue() : Variant());
    }
    return values;
  }();
  Values beyond;
  // Used only to ask whether each value can be said; its bytes are thrown away. One that cannot be
  // said makes the whole answer nullopt, not a shorter list.
  Output check;
  for (const auto& [name, value] : start) {
    const auto* var = host.Variable(name);
    if (var == nullptr || Same(var->CurrentValue(), value)) continue;
    beyond.emplace_back(name, var->CurrentValue());
    check.Value(var->CurrentValue());
  }
  if (!check.Said()) return std::nullopt;
  return beyond;
}

}  // namespace fuzz
