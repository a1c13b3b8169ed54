// The runtime every method body runs on. A body declares its locals, starts the run and then
// calls the host's builtins as plain statements; the runtime makes each call, checks its status,
// hands the locals over before every prompt and performs the abort check after every builtin
// that can end the run.
//
// A failing host call or run-time check throws HostFailure and ends the body with that status.
// An abort check that finds the run aborted runs the abort methods and throws BodyEnded, which
// the body's wrapper takes as a normal end. Once they have run, the run has ended: any later
// call on the host (a builtin, an element or text of a char array, a reference resolved) throws
// BodyEnded at once, without the call.
//
// Every builtin is one full statement, so host calls happen in the order they are written: read
// element and variable values into named temporaries before combining them in a condition.
#pragma once

#include <atomic>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engines/barrier.h"
#include "engines/context.h"
#include "engines/resolver.h"
#include "engines/stable_list.h"
#include "host/attrs.h"
#include "host/methods.h"

namespace engines::methods {

using host::ResponseAction;
using platform::Bstr;
using platform::ComPtr;

inline constexpr ResponseAction IGNORE = ResponseAction::IGNORE;
inline constexpr ResponseAction ABORT = ResponseAction::ABORT;
inline constexpr ResponseAction RETRY = ResponseAction::RETRY;

struct BodyEnded {};

// How often a loop that only the device can end resends or polls before it gives up.
inline constexpr int kRetryBound = 10;

// A method body's request: the host's context, the method's name and object, and whether it runs
// as an abort method. Name and InAbort are the caller's own variables.
struct BodyCall {
  Context context;
  Bstr& Name;
  std::int32_t Obj;
  platform::VariantBool& InAbort;
};

// How a run starts the body of another method: the abort methods of a run go through the frame's
// dispatcher, which the frame hands to every body it runs.
using BodyDispatcher = void (*)(const BodyCall& call);

// A value that does not fit where it is stored ends the run.
template <std::integral To, class From>
To Narrow(From value) {
  if constexpr (std::integral<From>) {
    if (std::cmp_less(value, std::numeric_limits<To>::min()) || std::cmp_greater(value, std::numeric_limits<To>::max())) {
      throw HostFailure{platform::DISP_E_OVERFLOW};
    }
    return static_cast<To>(value);
  } else {
    const double rounded = std::nearbyint(static_cast<double>(value));  // to even, as automation conversions do
    if (!(rounded >= static_cast<double>(std::numeric_limits<To>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<To>::max()))) {
      throw HostFailure{platform::DISP_E_OVERFLOW};
    }
    return static_cast<To>(rounded);
  }
}
// The nearest single-precision value; beyond its range the run ends.
float ToSingle(double value);

// Arithmetic on doubles, checked as the device description's arithmetic is: an invalid operation
// (not a number out of numbers) or an overflow (an infinity out of finite numbers) ends the run
// with DISP_E_OVERFLOW, a finite non-zero number divided by zero with DISP_E_DIVBYZERO. Underflow
// and rounding pass, and a NaN operand goes through quietly. Write a negation as -x, not 0 - x:
// zeros keep their sign.
double FpAdd(double a, double b);
double FpSub(double a, double b);
double FpMul(double a, double b);
double FpDiv(double a, double b);

// Response handling at the start of a body: every setting IGNORE, in the order the method gives.
enum class Prologue : std::uint8_t {
  StatusFirst,       // device status (mask 0xFF), all response codes, transmitter status, transmitter codes
  CodesFirst,        // all response codes, device status, transmitter status, transmitter codes
  StatusFirstTwice,  // StatusFirst, then all response codes and device status once more
  CodesFirstTwice,   // CodesFirst, then all response codes and device status once more
};

// A reference inside a method body: array[index].MEMBER or array[index].MEMBER.MEMBER, its index a
// constant or a variable read with ivar_value once the array is found.
using engines::Ref;

class MethodRun;

// A char-array local: the host's CharArray, made and sized when the body declares it. Every read
// asks the host anew; the body keeps no copy.
class CharArray {
 public:
  std::uint8_t operator[](std::int16_t index) const;
  Bstr Text() const;
  void SetText(Bstr text);

 private:
  friend class MethodRun;
  // The host's array, through the run's gate, which throws BodyEnded once the run has ended.
  host::ICharArray& Object() const;

  const MethodRun* run_ = nullptr;
  ComPtr<host::ICharArray> object_;
  platform::IDispatch* dispatch_ = nullptr;  // the same object, as the locals collection takes it
};

// Tests of a response code in element 0 of a status local, which is read anew for every
// comparison and every comparison made (no short-cut).
bool CodeIsOneOf(const CharArray& status, std::initializer_list<std::uint8_t> codes);
bool CodeIsNoneOf(const CharArray& status, std::initializer_list<std::uint8_t> codes);

// A long-array local: 32-bit integers, all 0 at the start.
class LongArray {
 public:
  explicit LongArray(std::size_t length) : values_(length) {}
  std::int32_t& operator[](std::int32_t index);  // outside the array: DISP_E_BADINDEX

 private:
  friend class MethodRun;
  friend class IdList;
  std::vector<std::int32_t> values_;
};

// A prompt or option list: literal text, or the contents of a char-array local, read only when
// the builtin is about to be called (after the locals are handed over). Two words, so that it goes
// to the builtin in registers: a body pushes no arguments, and its frame is quicker to unwind.
class Prompt {
 public:
  Prompt(const char* text) : Prompt(std::string_view(text)) {}
  Prompt(std::string_view text) : size_(text.size()) { at_.text = text.data(); }
  Prompt(const CharArray& local) : size_(kLocal) { at_.local = &local; }

  Bstr Text() const { return size_ == kLocal ? at_.local->Text() : Bstr(std::string_view(at_.text, size_)); }

 private:
  static constexpr std::size_t kLocal = std::numeric_limits<std::size_t>::max();  // no text is this long
  union {
    const char* text;
    const CharArray* local;
  } at_;
  std::size_t size_;
};

// The name a body reference reaches (`ReferenceName`): a text that goes on to the builtins as it
// is, and a string where the body keeps one.
class ReferencedName : public Bstr {
 public:
  explicit ReferencedName(Bstr name) : Bstr(std::move(name)) {}
  operator std::string() const { return Str(); }
};

// A variable's name as a builtin hands it to the host: a name the body writes, made into a text
// when the builtin calls, or a text the host gave (`ReferenceName`), which goes on as it is.
// Two words, as a Prompt is.
class VarText {
 public:
  VarText(const char* name) : VarText(std::string_view(name)) {}
  VarText(std::string_view name) : size_(name.size()) { at_.name = name.data(); }
  VarText(const std::string& name) : VarText(std::string_view(name)) {}
  VarText(const Bstr& name) : VarText(name.View()) {}
  VarText(Bstr&& name) : size_(kGiven) { at_.given = &name; }

  Bstr Take() const { return size_ == kGiven ? std::move(*at_.given) : Bstr(std::string_view(at_.name, size_)); }

 private:
  static constexpr std::size_t kGiven = std::numeric_limits<std::size_t>::max();  // no name is this long
  union {
    const char* name;
    Bstr* given;  // lives to the end of the builtin's statement
  } at_;
  std::size_t size_;
};

// The variable ids a prompt refers to: none (the empty id argument, Integer 0) or a long-array
// local passed by reference.
inline constexpr struct NoIdsTag {
} NoIds;
class IdList {
 public:
  IdList(NoIdsTag) {}
  IdList(LongArray& ids) : ids_(&ids) {}

  platform::Variant Argument() const {
    return ids_ != nullptr ? platform::Variant::RefArrayI4(&ids_->values_) : platform::Variant::I2(0);
  }

 private:
  LongArray* ids_ = nullptr;
};

// The run as every step takes it. A run is made only as a body's (BodyRun, below).
class MethodRun {
 public:
  MethodRun(const MethodRun&) = delete;
  MethodRun& operator=(const MethodRun&) = delete;

  // Locals, declared in the order in which the method hands them over; a char array is made and
  // sized at once, so declare them before Start.
  std::int32_t& Integer(std::string_view name);
  float& Float(std::string_view name);
  CharArray& Chars(std::string_view name, std::int16_t size);
  LongArray& Longs(std::string_view name, std::size_t length);

  // GetMethodContext, then the run object as IMethodBuiltins and as IMethodContext.
  void Start();

  // The builtins. (L): the locals are handed over first; (A): the abort check follows.
  void SetDeviceStatusAction(std::uint8_t Mask, ResponseAction Action);
  void SetAllResponseCodesAction(ResponseAction Action);
  void SetResponseCodeAction(std::uint8_t Code, ResponseAction Action);
  void SetXmtrDeviceStatusAction(std::uint8_t Mask, ResponseAction Action);
  void SetXmtrAllResponseCodesAction(ResponseAction Action);
  void SetXmtrAllDataAction(ResponseAction Action);
  std::int16_t abort();                                                           // A
  std::int32_t ACKNOWLEDGE(Prompt prompt, IdList ids);                            // L, A
  platform::VariantBool add_abort_method(std::string_view MethodName);
  platform::VariantBool assign_float(VarText VarName, float Value);
  platform::VariantBool assign_int(VarText VarName, std::int32_t Value);
  void DELAY(std::int16_t Seconds, Prompt prompt, IdList ids);                    // L, A
  void display_response_status(std::int16_t Command, std::int16_t Code);         // A
  void display_xmtr_status(VarText VarName, std::int16_t Value);        // A
  platform::VariantBool fassign(VarText VarName, float Value);
  double fvar_value(VarText VarName);
  std::int32_t GET_DEV_VAR_VALUE(Prompt prompt, IdList ids, VarText VarName);  // L, A
  std::int32_t get_more_status(CharArray& Status, CharArray& MoreDataInfo);       // A
  platform::VariantBool iassign(VarText VarName, std::int32_t Value);
  std::int16_t int_value(VarText VarName);
  std::int16_t ivar_value(VarText VarName);
  // Always inlined (the compiler would split the throw off into a frame of its own), so that the
  // throw stands in the caller's frame: the unwinder walks every frame twice, and this builtin
  // ends the run whenever it is not an abort method. A body's own frame can end without a throw
  // (BodyRun::ProcessAbortEnds); a step cannot, as its caller would go on.
  [[gnu::always_inline]] void process_abort() {                                   // A
    if (RunProcessAbort()) throw BodyEnded{};
  }
  void PUT_MESSAGE(Prompt prompt, IdList ids);                                    // L, A
  platform::VariantBool remove_abort_method(std::string_view MethodName);
  void remove_all_abort();
  std::int32_t save_values();
  std::int32_t SELECT_FROM_LIST(Prompt prompt, IdList ids, Prompt options);      // L, A
  std::int32_t send(std::int16_t Command, CharArray& Status);                    // A
  std::int32_t send_command(std::int16_t Command);                                // A
  std::int32_t send_command_trans(std::int16_t Command, std::int16_t TransactionNumber);  // A
  std::int32_t send_trans(std::int16_t Command, std::int16_t TransactionNumber, CharArray& Status);  // A
  std::int16_t VARID(VarText VarName);                                   // A
  platform::VariantBool vassign(VarText DestVarName, VarText SrcVarName);
  Bstr get_dictionary_string(std::string_view Text);

  // True while the method runs as an abort method.
  bool InAbort() const { return inAbort_ != platform::VARIANT_FALSE; }

  // Steps that many methods share.
  void ResponseHandlingPrologue(Prologue order);
  // A multilingual text in the user's language, stored in a char-array local.
  void DictionaryText(CharArray& local, std::string_view text);
  // The text of the response code in element 0 of a status local.
  void ShowResponse(std::int16_t Command, const CharArray& Status);

  // The checks after a command sent with a status local, each true when the device refused it
  // (response code not 0); the code is read once for the test and once more for its text. Each
  // returns normally when the abort check does not end the body.
  // The stopping check: the code's text, then the abort, without a notice.
  bool StoppingCheck(std::int16_t Command, const CharArray& Status);
  // The reporting check: the code's text, and the body goes on.
  bool ReportingCheck(std::int16_t Command, const CharArray& Status);

  // Sends the command (with the transaction, where one is given) until the device accepts it; each
  // refusal shows the code's text before the next send. With `wait`, a DELAY shown before every
  // send gives the user a prompt to abort at, and the loop is bounded only in an abort method;
  // otherwise only the device can end it and it is always bounded. True once accepted; false after
  // kRetryBound refused sends.
  struct Wait {
    std::int16_t seconds;
    std::string_view text;
  };
  bool SendUntilAccepted(std::int16_t Command, std::optional<std::int16_t> Transaction, CharArray& Status,
                         std::optional<Wait> wait = std::nullopt);

  // The name of the variable a body reference reaches, resolved anew through the kernel at every
  // use (engines::Resolve, its walk Walk::FirstFailure), or "!Nothing!". A missing array or element
  // is silent; every other failed step writes one message to the error log ("path:LLLL,CCC:
  // reason") and stops the later steps.
  ReferencedName ReferenceName(const Ref& ref);

  // How many locals a run holds in itself; any beyond go on in blocks of their own.
  static constexpr std::size_t kLocalsInRoom = 48;
  // How many locals runs have put beyond their room so far: the check that the room holds every
  // method's locals.
  static std::size_t LocalsBeyondRoom() { return beyondRoom_; }

 protected:
  MethodRun(BodyDispatcher dispatch, const BodyCall& call);
  ~MethodRun();

  // process_abort: true when the run ends here, the abort methods run.
  [[nodiscard]] bool RunProcessAbort();

 private:
  // A local with what every hand-over passes for it, made once at its declaration: its name as
  // the key, and the item that refers to its value. The item points into the local itself, so a
  // local is neither copied nor moved: it stays where it is made.
  struct Local {
    template <class T>
    Local(T v, std::string_view name)
        : value(std::move(v)), key(platform::Variant::Str(Bstr(name))), item(ByReference(std::get<T>(value))) {}
    Local(const Local&) = delete;
    Local(Local&&) = delete;
    Local& operator=(const Local&) = delete;
    Local& operator=(Local&&) = delete;
    ~Local() = default;

    std::variant<std::int32_t, float, CharArray, LongArray> value;
    platform::Variant key;
    platform::Variant item;
  };

  friend class CharArray;
  // The gates every call on the host passes: the builtins through Run, a char array's element or
  // text and a reference resolved through Live. Once the run has ended, each throws BodyEnded.
  host::IMethodBuiltins& Run();
  void Live() const;
  [[noreturn]] void NotRunning() const;
  void AbortCheck();
  bool AbortEnds();
  void RunAbortMethods();
  void HandOverLocals();
  template <class T>
  T& Declare(std::string_view name, T value);
  static platform::Variant ByReference(std::int32_t& v);
  static platform::Variant ByReference(float& v);
  static platform::Variant ByReference(CharArray& v);
  static platform::Variant ByReference(LongArray& v);

  BodyDispatcher dispatch_;
  ComPtr<host::IKernel> kernel_;
  ComPtr<host::IComponentModel> model_;
  Bstr& name_;
  std::int32_t obj_;
  platform::VariantBool& inAbort_;
  // The locals in declaration order, where the body holds references to them: the first ones in
  // the run itself, any beyond in blocks made only for them.
  StableList<Local, kLocalsInRoom> locals_;
  // How many locals runs have put beyond their room, over the process.
  static inline std::atomic<std::size_t> beyondRoom_ = 0;
  ComPtr<host::IMethodBuiltins> builtins_;
  ComPtr<host::IMethodContext> context_;
  // What the builtins call: the run object from Start until the abort methods have run for the
  // body's end, null before and after.
  host::IMethodBuiltins* live_ = nullptr;
  bool ended_ = false;
};

// The run as a body's own frame holds it, made only where a body is run (EndingInPlace, RunSteps).
// It alone can end the body without a throw; every step takes it as a MethodRun. The base is
// virtual so that a step cannot cast its MethodRun& back to a BodyRun& (the language refuses a cast
// down from a virtual base); BodyRun being final, the compiler still knows where the base lies.
class BodyRun final : public virtual MethodRun {
 public:
  // process_abort in the body's own frame, which ends by returning: `if (run.ProcessAbortEnds()) return;`.
  // True when the run ends here, the abort methods run. A throw, even caught in that frame, costs
  // the unwinder some ten thousand instructions.
  [[nodiscard]] bool ProcessAbortEnds() { return RunProcessAbort(); }

 private:
  BodyRun(BodyDispatcher dispatch, const BodyCall& call) : MethodRun(dispatch, call) {}
  template <class Written>
  friend void EndingInPlace(BodyDispatcher dispatch, const BodyCall& call);
  friend void RunSteps(void (*steps)(BodyRun& run), BodyDispatcher dispatch, const BodyCall& call);
};

// A body's steps as written, over the body's run.
using Steps = void (*)(BodyRun& run);
// What a method keeps: the frame that makes the body's run, runs the body and takes its end.
using BodyFrame = void (*)(BodyDispatcher dispatch, const BodyCall& call);

// Runs a method's frame: a normal end and an end through the abort check both return; a failure
// throws.
inline void RunFrame(BodyFrame frame, BodyDispatcher dispatch, const BodyCall& call) {
  frame(dispatch, call);
}
// Runs a body as it is, in a frame of its own that makes its run (a body written for a test).
void RunSteps(Steps steps, BodyDispatcher dispatch, const BodyCall& call);

}  // namespace engines::methods
