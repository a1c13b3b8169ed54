// The reference host's record of every call the server makes on it, in order, with arguments;
// and the switch that makes a chosen call fail.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/bstr.h"
#include "platform/unknown.h"
#include "platform/variant.h"

namespace refhost {

using platform::HRESULT;

struct Call {
  std::string object;  // "VarAttrs#3"; empty for the creation of an object
  std::string op;      // "SetLabel", or "new"
  std::vector<std::string> args;
  HRESULT status = platform::S_OK;

  // VarAttrs#3.SetLabel("Tag") / new VarAttrs#3; a failure adds " -> E_FAIL".
  std::string Line() const;
};

// A Boolean argument, shown as True/False.
struct BoolArg {
  platform::VbBool value;
};

// An argument shown as it stands: a name such as IGNORE, or a number of another width.
struct RawArg {
  std::string text;
};

class Recorder {
 public:
  Recorder();

  // A new host object of this record is named by its class and the next serial of the class
  // (Name makes the text, when first asked). Arguments show an object of this record by its
  // name, any other as "object". A class name is a literal, or text that lives as long as the
  // record and never changes: it is known again by where it lies.
  struct Serial {
    const std::string* className;  // kept by the record
    std::uint64_t serial;
  };
  Serial NextSerial(std::string_view className);
  static std::string Name(const Serial& s);
  std::string NameOf(platform::IUnknown* object) const;

  // Records a call on an object of this record; returns the status it is to fail with, or S_OK
  // to go on. `op` is a literal: it is kept as it is. The object and the arguments are kept as
  // small values; their texts are made only when a line is asked for.
  template <class... Args>
  HRESULT Enter(const Serial& object, std::string_view op, const Args&... args) {
    if (paused_ > 0) return platform::S_OK;
    const HRESULT status = Open(&object, op, sizeof...(Args));
    (Add(args), ...);
    return status;
  }

  // Records the creation of an object of a class; NameCreated names the object once it is made.
  HRESULT EnterCreation(std::string_view className) {
    if (paused_ > 0) return platform::S_OK;
    const HRESULT status = Open(nullptr, "new", 1);
    Arg& a = NewArg(Arg::Kind::Object);
    a.cls = &Counter(className).first;  // the class alone until the object is named
    return status;
  }
  // Nothing while paused: the creation was not recorded.
  void NameCreated(platform::IUnknown* object);
  void NameCreated(const Serial& object);

  // Fails the n-th call (1-based) from now on with the status; with an operation name ("Add") or
  // an object's operation ("ItemRefList#1.Add"), only those calls count. One failure, then calls
  // succeed again.
  void FailNth(std::uint64_t n, HRESULT status, std::string op = {});
  void ClearFailure() { rule_.reset(); }
  bool FailurePending() const { return rule_.has_value(); }

  // Marks the last recorded call as failed with this status (the host refused it after recording).
  void MarkLastFailed(HRESULT status);

  // The calls as recorded, each with its arguments' texts.
  const std::vector<Call>& Calls() const;

  // From now on each call recorded goes to `listener` as its line, once that line is final: when
  // the next call is recorded, or at Flush. An empty listener stops the stream.
  void Stream(std::function<void(const std::string&)> listener);
  void Flush();

  // While paused, calls are neither recorded nor counted, nor made to fail: the host's own work
  // between the server's requests.
  class Pause {
   public:
    explicit Pause(Recorder& rec) : rec_(rec) { ++rec_.paused_; }
    ~Pause() { --rec_.paused_; }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    Recorder& rec_;
  };
  std::vector<std::string> Lines() const;
  void ClearCalls();

  // The serial counters, each with where it stands or how far it moved: work the host skips
  // moves them as far as that work would have, so that every object made later is named alike.
  using SerialMoves = std::vector<std::pair<std::pair<const std::string, std::uint64_t>*, std::uint64_t>>;
  SerialMoves SerialsNow();
  SerialMoves SerialsMovedSince(const SerialMoves& before);
  void MoveSerials(const SerialMoves& moves);
  std::uint64_t Total() const { return total_; }

 private:
  // An argument as recorded: a number, a text in `text_`, or a variant's type with its value.
  struct Arg {
    enum class Kind : std::uint8_t { Text, Str, NullStr, Number, Bool, Value, Object };
    Kind kind = Kind::Text;
    bool byRef = false;    // Value: shown as BYREF
    bool null = false;     // Value of VT_BSTR: a null string
    std::uint16_t vt = 0;  // Value: the variant's type
    std::uint32_t size = 0;
    std::size_t at = 0;  // Text and arrays in `text_`; Str and Value's text in `strs_`
    // Object, and Value of VT_DISPATCH or VT_UNKNOWN: the object's class and serial (serial 0:
    // the class text alone, "Nothing" or "object").
    const std::string* cls = nullptr;
    union {
      std::int64_t i = 0;
      double d;
      float f;
    };
  };
  struct Entry {
    Serial object{};  // no class: a creation
    std::string_view op;
    std::size_t firstArg = 0;  // in args_
    std::size_t argCount = 0;
    HRESULT status = platform::S_OK;
  };
  struct Rule {
    std::uint64_t n;
    HRESULT status;
    std::string op;
    std::uint64_t seen = 0;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // A new entry, for the `argCount` arguments added next.
  HRESULT Open(const Serial* object, std::string_view op, std::size_t argCount);
  // The serial counter of a class, kept under its name.
  std::pair<const std::string, std::uint64_t>& Counter(std::string_view className);
  std::size_t Keep(std::string_view text, std::uint32_t& size);
  Arg& NewArg(Arg::Kind kind) {
    Arg& a = args_.emplace_back();
    a.kind = kind;
    return a;
  }
  void AddRaw(std::string_view text);
  void Add(const platform::Bstr& s);
  void Add(const RawArg& v) { AddRaw(v.text); }
  void Add(std::int32_t v) { NewArg(Arg::Kind::Number).i = v; }
  void Add(std::int16_t v) { NewArg(Arg::Kind::Number).i = v; }
  void Add(BoolArg v) { NewArg(Arg::Kind::Bool).i = v.value != 0; }
  void Add(const platform::Variant& v);
  // A variant's value into its argument; `shown` is what the argument shows if its type is rare.
  void KeepValue(Arg& a, const platform::Variant& v, const platform::Variant& shown);
  void KeepText(Arg& a, const platform::Bstr& s);
  void KeepObject(Arg& a, platform::IUnknown* object);
  void KeepElements(Arg& a, const std::vector<std::int32_t>& elements);
  void Add(platform::IUnknown* object);
  template <class I>
    requires(std::is_base_of_v<platform::IUnknown, I> && !std::is_same_v<I, platform::IUnknown>)
  void Add(I* object) {
    Add(static_cast<platform::IUnknown*>(object));
  }
  // What names the object in a record: its class and serial, or "Nothing" or "object".
  Serial SerialOf(platform::IUnknown* object) const;
  std::string ObjectText(const std::string* cls, std::uint64_t serial) const;
  std::string_view Text(std::size_t at, std::uint32_t size) const { return std::string_view(text_).substr(at, size); }
  std::string ArgText(const Arg& a) const;
  Call Materialize(const Entry& e) const;
  // The texts made for Calls() no longer hold for the last call.
  void LastChanged();

  std::vector<Entry> entries_;
  std::vector<Arg> args_;
  std::string text_;
  std::vector<platform::Bstr> strs_;  // a copy shares a long text, holds a short one in place
  mutable std::vector<Call> calls_;  // Calls(), made from entries_ as far as asked
  std::function<void(const std::string&)> listener_;
  std::size_t streamed_ = 0;  // calls already given to the listener
  std::uint64_t total_ = 0;
  int paused_ = 0;
  std::optional<Rule> rule_;
  std::unordered_map<std::string, std::uint64_t, NameHash, std::equal_to<>> serials_;
  // The counters last used, by where their class name's text lies: objects are made by the
  // thousand, from a few dozen literal class names.
  struct ClassHint {
    const char* text = nullptr;
    std::size_t size = 0;
    std::pair<const std::string, std::uint64_t>* counter = nullptr;
  };
  std::array<ClassHint, 64> classHints_{};
};

}  // namespace refhost
