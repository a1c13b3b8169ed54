// The reference host's record of every call the server makes on it, in order, with arguments;
// and the switch that makes a chosen call fail.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/bstr.h"
#include "platform/literal.h"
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
  platform::VariantBool value;
};

// An argument shown as it stands: a name such as IGNORE, or a number of another width.
struct RawArg {
  std::string text;
};

// A list of plain values that adds one in a few instructions: the record adds several for each
// call. Memory is taken as it is and grows by doubling; values are copied in whole.
template <class T>
class PlainList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  PlainList() = default;
  PlainList(const PlainList&) = delete;
  PlainList& operator=(const PlainList&) = delete;
  ~PlainList() { std::allocator<T>().deallocate(data_, capacity_); }

  [[gnu::always_inline]] T& Push(const T& value) {
    if (size_ == capacity_) [[unlikely]] Grow();
    return *new (data_ + size_++) T(value);
  }
  // Out of line, so that every Push is only the few instructions above.
  [[gnu::noinline]] void Grow() { Reserve(capacity_ * 2 + 64); }
  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    T* data = std::allocator<T>().allocate(capacity);
    for (std::size_t i = 0; i < size_; ++i) new (data + i) T(data_[i]);
    std::allocator<T>().deallocate(data_, capacity_);
    data_ = data;
    capacity_ = capacity;
  }
  void Clear() { size_ = 0; }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  T& Back() { return data_[size_ - 1]; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

class Recorder {
 public:
  Recorder();

  // A new host object of this record is named by its class and the next serial of the class
  // (Name makes the text, when first asked). Arguments show an object of this record by its
  // name, any other as "object". A class name is known again by where it lies.
  struct Serial {
    const std::string* className;  // kept by the record
    std::uint64_t serial;
  };
  Serial NextSerial(platform::Literal className);
  static std::string Name(const Serial& s);
  std::string NameOf(platform::IUnknown* object) const;

  // Records a call on an object of this record; returns the status it is to fail with, or S_OK
  // to go on. `op` is kept as it is, where it lies. The object and the arguments are kept as small
  // values; their texts are made only when a line is asked for.
  template <class... Args>
  HRESULT Enter(const Serial& object, platform::Literal op, const Args&... args) {
    if (paused_ > 0) return platform::S_OK;
    const HRESULT status = Open(&object, op, sizeof...(Args));
    (Add(args), ...);
    return status;
  }

  // Records the creation of an object of a class; NameCreated names the object once it is made.
  HRESULT EnterCreation(platform::Literal className) {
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
  // Every counter back where it stood when `then` was taken (SerialsNow), one made since at 0.
  void ReturnSerials(const SerialMoves& then);

  // The host's own work that leaves no trace in the record: nothing recorded (a Pause), and the
  // serial counters back where they stood once it is over, so that every object made later is
  // named as without it. What it made is not to outlive it.
  class Aside {
   public:
    explicit Aside(Recorder& rec) : pause_(rec), rec_(rec), then_(rec.SerialsNow()) {}
    ~Aside() { rec_.ReturnSerials(then_); }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;

   private:
    Pause pause_;
    Recorder& rec_;
    SerialMoves then_;
  };
  std::uint64_t Total() const { return total_; }

 private:
  // An argument as recorded: a number, a text in `text_`, or a variant's type with its value.
  // Kept small and plain: a hand-over records two for each of dozens of locals.
  struct Arg {
    enum class Kind : std::uint8_t { Text, Str, NullStr, Number, Bool, Value, Object };
    std::uint16_t vt = 0;  // Value: the variant's type
    Kind kind = Kind::Text;
    bool byRef = false;       // Value: shown as BYREF
    std::uint32_t size = 0;   // Text and arrays: their bytes in `text_`
    union {
      std::size_t at = 0;  // Text and arrays in `text_`; Str and Value's text in `strs_`
      // Object, and Value of VT_DISPATCH or VT_UNKNOWN: the object's class (with serial 0: the
      // class text alone, "Nothing" or "object").
      const std::string* cls;
    };
    union {
      std::int64_t i = 0;
      double d;
      float f;
    };
  };
  static_assert(sizeof(Arg) == 24 && std::is_trivially_copyable_v<Arg>);
  struct Entry {
    Serial object{};  // no class: a creation
    platform::Literal op;
    std::uint32_t firstArg = 0;  // in args_
    std::uint32_t argCount = 0;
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
  [[gnu::always_inline]] HRESULT Open(const Serial* object, platform::Literal op, std::size_t argCount) {
    if (rule_ || listener_) [[unlikely]] return OpenWatched(object, op, argCount);
    ++total_;
    return PushEntry(object, op, argCount, platform::S_OK);
  }
  [[gnu::always_inline]] HRESULT PushEntry(const Serial* object, platform::Literal op, std::size_t argCount,
                                           HRESULT status) {
    entries_.Push({object != nullptr ? *object : Serial{}, op, static_cast<std::uint32_t>(args_.Size()),
                   static_cast<std::uint32_t>(argCount), status});
    return status;
  }
  // Open, with the status a failure rule gives the call, and the lines made final given to the
  // listener first.
  HRESULT OpenWatched(const Serial* object, platform::Literal op, std::size_t argCount);
  // The serial counter of a class, kept under its name.
  std::pair<const std::string, std::uint64_t>& Counter(platform::Literal className);
  std::size_t Keep(std::string_view text, std::uint32_t& size);
  [[gnu::always_inline]] Arg& NewArg(Arg::Kind kind) {
    Arg a;
    a.kind = kind;
    return args_.Push(a);
  }
  void AddRaw(std::string_view text);
  void Add(const platform::Bstr& s);
  void Add(const RawArg& v) { AddRaw(v.text); }
  void Add(std::int32_t v) { NewArg(Arg::Kind::Number).i = v; }
  void Add(std::int16_t v) { NewArg(Arg::Kind::Number).i = v; }
  void Add(BoolArg v) { NewArg(Arg::Kind::Bool).i = v.value != 0; }
  void Add(const platform::Variant& v);
  // A value by reference to anything but a variant that holds its value.
  void AddPointed(const platform::Variant& value);
  // A variant's value into its argument; `shown` is what the argument shows if its type is rare.
  [[gnu::always_inline]] void KeepValue(Arg& a, const platform::Variant& v, const platform::Variant& shown);
  void KeepShown(Arg& a, const platform::Variant& shown);
  [[gnu::always_inline]] void KeepText(Arg& a, const platform::Bstr& s) {
    a.at = strs_.size();
    strs_.push_back(s);
  }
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

  PlainList<Entry> entries_;
  PlainList<Arg> args_;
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
  // thousand, from a few dozen literal class names, with places for a few times as many, so that
  // two names made in turn seldom take the same one.
  struct ClassHint {
    const char* text = nullptr;
    std::size_t size = 0;
    std::pair<const std::string, std::uint64_t>* counter = nullptr;
  };
  std::array<ClassHint, 128> classHints_{};
};

}  // namespace refhost
