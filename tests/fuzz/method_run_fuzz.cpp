// A method run driven by the input: the first byte chooses the method of the catalogue (its top
// bit: run as an abort method), and each byte after it the next thing the run is given: the
// user's answer at a prompt (acknowledge, abort, a choice, a typed value) or the device's reply
// (its code, its status byte and the values it writes). The run is the server's on the reference
// host, set up anew for each input as the method tests set it up, so that it is a function of the
// input; a step limit bounds it. It must end in a status the run can have (an internal error
// cannot), and leave no object alive.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "bench/setups.h"
#include "items/catalogue.h"
#include "platform/comptr.h"
#include "refhost/host.h"
#include "server/data_model.h"
#include "tests/fuzz/own_thread.h"

namespace {

using platform::Variant;
using refhost::Answer;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ == size_; }
  // 0 once the input is used up.
  std::uint8_t Byte() { return Done() ? 0 : data_[at_++]; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What a person types at a value's prompt: numbers at the edges of the types' ranges, the words
// for no value, texts; the bytes of the input stand for anything beyond.
constexpr std::string_view kTyped[] = {
    "0",   "1",    "-1",    "4.5",   "-200",        "850",        "32",   "255",   "256",  "-32768", "65535", "16777215",
    "2147483647", "2147483648", "9007199254740993", "3.4028236e38", "1e-46", "nan", "inf", "-inf", "+-5", " 7 ",
    "null", "empty", "\"a\"", "", "Tag", "abcdefghi", "\xc3\xa9", "\xff"};

std::string Typed(std::uint8_t choice, Input& in) {
  if (choice < std::size(kTyped)) return std::string(kTyped[choice]);
  std::string raw;
  for (std::size_t n = choice % 16; n > 0 && !in.Done(); --n) raw += static_cast<char>(in.Byte());
  return raw;
}

// A byte's two low bits say what the user does; the others choose the option (-8 to 55) or what is typed.
class FuzzedUser final : public refhost::User {
 public:
  explicit FuzzedUser(Input& in) : in_(in) {}
  std::optional<Answer> Acknowledge(const std::string&, refhost::Asked) override { return Next(); }
  std::optional<Answer> Choose(const std::string&, const std::vector<std::string>&, refhost::Asked) override {
    return Next();
  }
  std::optional<Answer> Enter(const std::string&, const refhost::EntryField&, refhost::Asked) override {
    return Next();
  }

 private:
  std::optional<Answer> Next() {
    if (in_.Done()) return std::nullopt;  // nobody answers: the run ends there
    const std::uint8_t b = in_.Byte();
    const auto rest = static_cast<std::uint8_t>(b >> 2);
    switch (b & 3) {
      case 0: return Answer{};
      case 1: return Answer{Answer::Kind::Abort, 0, {}};
      case 2: return Answer{Answer::Kind::Choose, rest - 8, {}};
      default: return Answer{Answer::Kind::Enter, 0, Typed(rest, in_)};
    }
  }
  Input& in_;
};

// The values a reply writes, each of a kind a variable may or may not hold.
Variant ReplyValue(std::uint8_t b) {
  const auto n = static_cast<std::int8_t>(b) >> 3;
  switch (b & 7) {
    case 0: return Variant::UI1(static_cast<std::uint8_t>(n));
    case 1: return Variant::I2(static_cast<std::int16_t>(n * 1000));
    case 2: return Variant::I4(n * 100000000);
    case 3: return Variant::R4(static_cast<float>(n) / 4);
    case 4: return Variant::R8(n * 1e38);
    case 5: return Variant::Str(platform::Bstr(std::string(static_cast<std::size_t>(b >> 3), 'x')));
    case 6: return Variant::Bool(n != 0);
    default: return n < 0 ? Variant::Null() : Variant();
  }
}

// A reply: its code and status byte, then how many values it writes (the count's two low bits),
// each a variable of the catalogue (two bytes) and its value (one).
class FuzzedDevice final : public refhost::Device {
 public:
  explicit FuzzedDevice(Input& in) : in_(in) {}
  refhost::DeviceReply Next(std::int16_t, std::optional<std::int16_t>) override {
    refhost::DeviceReply reply;
    reply.code = in_.Byte();
    reply.status = in_.Byte();
    const auto variables = items::Variables();
    for (int n = in_.Byte() & 3; n > 0; --n) {
      const std::size_t at = (in_.Byte() | std::size_t{in_.Byte()} << 8) % variables.size();
      reply.values.emplace_back(std::string(variables[at].name), ReplyValue(in_.Byte()));
    }
    for (int n = reply.code == 0 ? 0 : in_.Byte() & 3; n > 0; --n) reply.data.push_back(in_.Byte());
    return reply;
  }

 private:
  Input& in_;
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::abort();
}

void Run(Input& in) {
  const std::uint8_t first = in.Byte();
  const auto methods = items::Methods();
  const std::string_view method = methods[(first & 0x7f) % methods.size()].name;
  const bool inAbort = (first & 0x80) != 0;

  const long alive = platform::LiveObjects();
  {
    refhost::Host host;
    platform::ComPtr<host::IDDDataModel> model;
    if (platform::Failed(server::CreateDataModel(host::IDDDataModel::iid, reinterpret_cast<void**>(model.Put())))) {
      Fail("no data model");
    }
    if (platform::Failed(host.RegisterAll(model.Get()))) Fail("registration failed");
    host.FillOnDemand(model.Get());
    for (const auto& [name, value] : scenarios::MethodStartValues()) host.SetValue(name, value);
    FuzzedUser user(in);
    FuzzedDevice device(in);
    refhost::RunSettings settings;
    settings.maxSteps = 2000;
    settings.maxAbortSteps = 500;
    const auto out = host.RunMethod(model.Get(), method, user, device, inAbort, settings);
    if (out.status == platform::E_UNEXPECTED) Fail(std::string(method) + " ended in an internal error");
  }
  if (platform::LiveObjects() != alive) Fail(std::string(method) + " left objects alive");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Input in(data, size);
  fuzz::OnItsOwnThread([&] { Run(in); });
  return 0;
}
