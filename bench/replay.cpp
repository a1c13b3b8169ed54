#include "bench/replay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/registry.h"
#include "bench/replay_steps.h"
#include "refhost/host.h"

namespace replay {

namespace steps {

// ---- the recorded forms of arguments, read back ------------------------------------------------

bool ParseText(std::string_view text, Prep& prep, Bstr& out) {
  if (text == "null") {
    out = Bstr();
    return true;
  }
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
  std::string s;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      s += c;
      continue;
    }
    if (++i >= text.size() - 1) return false;  // a backslash must escape something
    switch (text[i]) {
      case 'n': s += '\n'; break;
      case 'r': s += '\r'; break;
      case 't': s += '\t'; break;
      case 'u': {
        unsigned code = 0;
        if (i + 4 >= text.size() - 1) return false;
        const auto r = std::from_chars(text.data() + i + 1, text.data() + i + 5, code, 16);
        if (r.ec != std::errc()) return false;
        s += static_cast<char>(code);
        i += 4;
        break;
      }
      default: s += text[i];
    }
  }
  out = prep.Text(s);
  return true;
}

bool ParseScalar(std::string_view text, std::int16_t& out) {
  if (text == "True") return out = -1, true;
  if (text == "False") return out = 0, true;
  return ParseNumber(text, out);
}
bool ParseScalar(std::string_view text, std::int32_t& out) { return ParseNumber(text, out); }
bool ParseScalar(std::string_view text, std::uint8_t& out) { return ParseNumber(text, out); }
bool ParseScalar(std::string_view text, std::uint32_t& out) { return ParseNumber(text, out); }

// A single as the record shows it: shortest round-trip digits, nan and inf as such.
bool ParseScalar(std::string_view text, float& out) {
  if (text.starts_with("R4(") && text.ends_with(")")) text = text.substr(3, text.size() - 4);
  return ParseNumber(text, out);
}

bool ParseScalar(std::string_view text, host::ResponseAction& out) {
  if (text == "IGNORE") out = host::ResponseAction::IGNORE;
  else if (text == "ABORT") out = host::ResponseAction::ABORT;
  else if (text == "RETRY") out = host::ResponseAction::RETRY;
  else {
    std::int32_t v = 0;
    if (!ParseNumber(text, v)) return false;
    out = static_cast<host::ResponseAction>(v);
  }
  return true;
}

bool ParseObject(std::string_view text, Prep& prep, const Guid& iid, std::uint32_t& slot) {
  if (text == "Nothing") {
    slot = kEmptySlot;
    return true;
  }
  if (text == "object") return false;  // the record could not name it
  const auto found = prep.Use(text, iid);
  if (found) slot = *found;
  return found.has_value();
}

namespace {

bool ParseDouble(std::string_view text, double& out) {
  if (text == "NaN") out = std::numeric_limits<double>::quiet_NaN();
  else if (text == "Infinity") out = std::numeric_limits<double>::infinity();
  else if (text == "-Infinity") out = -std::numeric_limits<double>::infinity();
  else return ParseNumber(text, out);
  return true;
}

// An argument of the form NAME(...) : the part between the parentheses.
bool Inner(std::string_view text, std::string_view head, std::string_view& inner) {
  if (!text.starts_with(head) || !text.ends_with(")")) return false;
  inner = text.substr(head.size(), text.size() - head.size() - 1);
  return true;
}

bool ParseArray(std::string_view in, std::vector<std::int32_t>& out) {
  while (!in.empty()) {
    const auto comma = in.find(',');
    std::int32_t v = 0;
    if (!ParseNumber(in.substr(0, comma), v)) return false;
    out.push_back(v);
    in = comma == std::string_view::npos ? std::string_view() : in.substr(comma + 1);
  }
  return true;
}

// A variant without an object.
bool ParseValue(std::string_view text, Prep& prep, Variant& value) {
  std::string_view in;
  if (text == "EMPTY") value = Variant();
  else if (text == "NULL") value = Variant::Null();
  else if (text == "BOOL(True)") value = Variant::Bool(true);
  else if (text == "BOOL(False)") value = Variant::Bool(false);
  else if (Inner(text, "I2(", in)) {
    std::int16_t v = 0;
    if (!ParseNumber(in, v)) return false;
    value = Variant::I2(v);
  } else if (Inner(text, "I4(", in)) {
    std::int32_t v = 0;
    if (!ParseNumber(in, v)) return false;
    value = Variant::I4(v);
  } else if (Inner(text, "UI1(", in)) {
    std::uint8_t v = 0;
    if (!ParseNumber(in, v)) return false;
    value = Variant::UI1(v);
  } else if (text.starts_with("R4(")) {
    float v = 0;
    if (!ParseScalar(text, v)) return false;
    value = Variant::R4(v);
  } else if (Inner(text, "R8(", in)) {
    double v = 0;
    if (!ParseDouble(in, v)) return false;
    value = Variant::R8(v);
  } else if (Inner(text, "BSTR(", in)) {
    Bstr s;
    if (!ParseText(in, prep, s)) return false;
    value = Variant::Str(s);
  } else if (Inner(text, "ERROR(0x", in)) {
    std::uint32_t v = 0;
    const auto r = std::from_chars(in.data(), in.data() + in.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != in.data() + in.size()) return false;
    value = Variant::Error(static_cast<HRESULT>(v));
  } else if (Inner(text, "I4[](", in)) {
    std::vector<std::int32_t> a;
    if (!ParseArray(in, a)) return false;
    value = Variant::ArrayI4(std::move(a));
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool VariantArg::Parse(std::string_view text, Prep& prep) {
  const bool byRef = text.starts_with("BYREF ");
  if (byRef) text.remove_prefix(6);
  std::string_view in;
  const bool isDispatch = Inner(text, "DISPATCH(", in);
  if (isDispatch || Inner(text, "UNKNOWN(", in)) {
    if (byRef && !isDispatch) return false;
    dispatch = isDispatch;
    if (!ParseObject(in, prep, isDispatch ? platform::IDispatch::iid : IUnknown::iid, slot)) return false;
    form = byRef ? Form::RefDispatch : Form::Object;
    return true;
  }
  if (!ParseValue(text, prep, value)) return false;
  if (!byRef) {
    form = Form::Value;
    return true;
  }
  // The references the server hands over point at its own numbers and id lists.
  switch (value.Vt()) {
    case platform::VT_I4: form = Form::RefI4, i4Value = value.GetI4(); break;
    case platform::VT_R4: form = Form::RefR4, r4Value = value.GetR4(); break;
    case platform::VT_ARRAY | platform::VT_I4: form = Form::RefArrayI4; break;
    default: form = Form::RefVariant;
  }
  if (form == Form::RefArrayI4 || form == Form::RefVariant) cells = std::make_unique<Cells>();
  return true;
}

void VariantArg::Stage() {
  switch (form) {
    case Form::Value: current = value; break;
    case Form::Object: break;
    case Form::RefI4:
      i4 = i4Value;
      current = Variant::RefI4(&i4);
      break;
    case Form::RefR4:
      r4 = r4Value;
      current = Variant::RefR4(&r4);
      break;
    case Form::RefDispatch: current = Variant::RefDispatch(&object); break;
    case Form::RefArrayI4:
      cells->array = value.GetArrayI4();
      current = Variant::RefArrayI4(&cells->array);
      break;
    case Form::RefVariant:
      cells->inner = value;
      current = Variant::RefVariant(&cells->inner);
      break;
  }
}

void TakeObject(Machine& m, Variant& value, std::uint32_t slot) {
  IUnknown* object = nullptr;
  if (value.Vt() == platform::VT_DISPATCH) object = value.GetDispatch();
  else if (value.Vt() == platform::VT_UNKNOWN) object = value.GetUnknown();
  else return;
  if (object != nullptr) object->AddRef();
  m.slots[slot] = object;
  value = Variant();
}

void TakeItems(Machine& m, platform::IKeyedCollection* list, std::vector<std::uint32_t>& slots) {
  platform::IEnumVariant* each = nullptr;
  if (platform::Failed(list->NewEnum(&each)) || each == nullptr) return;
  for (std::size_t i = 0;; ++i) {
    Variant item;
    std::uint32_t fetched = 0;
    if (platform::Failed(each->Next(1, &item, &fetched)) || fetched == 0) break;
    item = item.Deref();
    if (i >= slots.size()) {
      if (m.prep == nullptr) continue;  // more than when the program was made: not used
      slots.push_back(m.prep->Output());
    }
    TakeObject(m, item, slots[i]);
  }
  each->Release();
}

}  // namespace steps

namespace {

using platform::Guid;
using platform::IUnknown;
using steps::kEmptySlot;

// Creates an object of a host class as the server does, asking for the interface its first use
// needs (learned once the program goes on to that use).
struct Creation final : steps::Pack {
  Guid clsid{};
  Guid iid = IUnknown::iid;
  std::uint32_t out = kEmptySlot;
  // RunEmpty's call, read from the step as the call's is read from the library's table.
  platform::HRESULT (*nothing)(const Guid&, IUnknown*, const Guid&, void**) =
      &steps::Nothing<const Guid&, IUnknown*, const Guid&, void**>;
};

template <bool Empty>
platform::HRESULT Create(steps::Machine& m, steps::Pack& pack) {
  auto& c = static_cast<Creation&>(pack);
  void** out = reinterpret_cast<void**>(&m.slots[c.out]);
  if constexpr (Empty) return c.nothing(c.clsid, nullptr, c.iid, out);
  return platform::CreateInstance(c.clsid, nullptr, c.iid, out);
}

// Another interface of an object, asked for as the server asks for it before it uses that one.
struct Query final : steps::Pack {
  Guid iid{};
  std::uint32_t out = kEmptySlot;
  platform::HRESULT (*nothing)(IUnknown*, const Guid&, void**) = &steps::Nothing<IUnknown*, const Guid&, void**>;
};

template <bool Empty>
platform::HRESULT Ask(steps::Machine& m, steps::Pack& pack) {
  auto& q = static_cast<Query&>(pack);
  IUnknown* object = m.slots[q.target];
  void** out = reinterpret_cast<void**>(&m.slots[q.out]);
  // RunEmpty's slots stay empty: its call is made all the same.
  if constexpr (Empty) return q.nothing(object, q.iid, out);
  return object != nullptr ? object->QueryInterface(q.iid, out) : platform::E_POINTER;
}

// What RunEmpty lets go of an object on.
[[gnu::noinline]] std::uint32_t LetGoOfNothing(IUnknown*) { return 0; }

// Every interface of the host derives from IDispatch but the enumerator's.
bool Serves(const Guid& held, const Guid& wanted) {
  if (held == wanted || wanted == IUnknown::iid) return true;
  return wanted == platform::IDispatch::iid && held != IUnknown::iid && held != platform::IEnumVariant::iid;
}

}  // namespace

struct Program::State {
  std::vector<steps::Step> steps;
  std::vector<std::unique_ptr<steps::Pack>> packs;
  std::vector<std::uint32_t> releases;
  std::vector<IUnknown*> slots;  // all empty between runs
  std::vector<std::uint32_t> entrySlots;
  std::vector<std::int32_t*> handleCells;
  std::size_t calls = 0;
  std::string error;
  bool staged = false;  // since the last run
  // Read at each release, so that RunEmpty's call is as indirect as the object's own.
  std::uint32_t (*letGo)(IUnknown*) = &LetGoOfNothing;

  void Stage() {
    for (const auto& pack : packs) pack->Stage();
    staged = true;
  }

  template <bool Empty>
  void Steps(std::span<const Entry> entries) {
    for (std::size_t i = 0; i < entries.size() && i < entrySlots.size(); ++i) slots[entrySlots[i]] = entries[i].object;
    steps::Machine m{slots.data()};
    const std::uint32_t* released = releases.data();
    for (const auto& step : steps) {
      (void)(Empty ? step.empty : step.run)(m, *step.pack);
      for (auto i = step.releaseBegin; i != step.releaseEnd; ++i) {
        IUnknown*& object = m.slots[released[i]];
        if constexpr (Empty) {
          // RunEmpty's slots stay empty: each object a run lets go of here is let go of all the same.
          (void)letGo(object);
          object = nullptr;
        } else if (object != nullptr) {
          object->Release();
          object = nullptr;
        }
      }
    }
    for (const auto slot : entrySlots) slots[slot] = nullptr;
  }
};

namespace {

// Makes the program: each call bound once to its operation and arguments, and made on the dry
// host to learn which object each result is.
class Preparation final : public steps::Prep {
 public:
  Preparation(Program::State& s, refhost::Recorder& dryRec, std::int32_t handle) : s_(s), rec_(dryRec), handle_(handle) {
    NewSlot(IUnknown::iid);  // Nothing
  }
  ~Preparation() {
    for (std::size_t k = 0; k < dry_.size(); ++k) {
      if (dry_[k] != nullptr && !slots_[k].borrowed) dry_[k]->Release();
    }
  }
  Preparation(const Preparation&) = delete;
  Preparation& operator=(const Preparation&) = delete;

  void AddEntry(const std::string& name, const Entry& entry) {
    const auto slot = NewSlot(entry.iid);
    slots_[slot].borrowed = true;
    dry_[slot] = entry.object;
    names_[name].push_back(slot);
    s_.entrySlots.push_back(slot);
  }

  // Adds the steps of one recorded call; false when it cannot be made again.
  bool Add(const refhost::Call& call, std::size_t n);

  void Finish();

  std::optional<std::uint32_t> Use(std::string_view name, const Guid& iid) override;
  std::uint32_t Output() override {
    const auto slot = NewSlot(IUnknown::iid);
    touched_.push_back(slot);
    return slot;
  }
  std::int32_t DryHandle() const override { return handle_; }
  void HandleCell(std::int32_t* cell) override { s_.handleCells.push_back(cell); }
  const platform::Bstr& Text(std::string_view characters) override {
    const auto [it, made] = texts_.try_emplace(std::string(characters));
    if (made) it->second = platform::Bstr(characters);
    return it->second;
  }

 private:
  struct SlotInfo {
    Guid iid{};
    bool borrowed = false;   // an entry: the request's caller holds it
    Creation* made = nullptr;  // an object made whose interface its first use decides
    std::size_t lastUse = 0;
  };

  std::uint32_t NewSlot(const Guid& iid) {
    slots_.push_back({iid});
    dry_.push_back(nullptr);
    machine_.slots = dry_.data();
    return static_cast<std::uint32_t>(slots_.size() - 1);
  }
  // Makes the step on the dry host and adds it to the program.
  void Append(steps::Built built) {
    const std::size_t index = s_.steps.size();
    built.pack->Stage();
    (void)built.run(machine_, *built.pack);
    for (const auto slot : touched_) slots_[slot].lastUse = index;
    touched_.clear();
    s_.steps.push_back({built.run, built.empty, built.pack.get()});
    s_.packs.push_back(std::move(built.pack));
  }
  std::vector<std::uint32_t>* Named(std::string_view name) {
    const auto it = names_.find(std::string(name));
    return it == names_.end() ? nullptr : &it->second;
  }

  Program::State& s_;
  refhost::Recorder& rec_;
  std::int32_t handle_;
  std::vector<SlotInfo> slots_;
  std::vector<IUnknown*> dry_;  // the dry host's objects, by slot
  steps::Machine machine_{nullptr, this};
  // Object names by the slots that hold them, the latest last.
  std::unordered_map<std::string, std::vector<std::uint32_t>> names_;
  std::vector<std::uint32_t> touched_;  // slots the step being made uses
  std::unordered_map<std::string, platform::Bstr> texts_;  // the program's texts, by their characters
};

std::optional<std::uint32_t> Preparation::Use(std::string_view name, const Guid& iid) {
  auto* held = Named(name);
  if (held == nullptr) return std::nullopt;
  std::optional<std::uint32_t> found;
  for (auto it = held->rbegin(); it != held->rend() && !found; ++it) {
    auto& slot = slots_[*it];
    if (slot.made != nullptr) {
      // The object made is asked for as the interface of its first use.
      slot.made->iid = iid;
      slot.made = nullptr;
      slot.iid = iid;
      IUnknown* object = dry_[*it];
      dry_[*it] = nullptr;
      if (object != nullptr) {
        (void)object->QueryInterface(iid, reinterpret_cast<void**>(&dry_[*it]));
        object->Release();
      }
      found = *it;
    }
  }
  for (auto it = held->rbegin(); it != held->rend() && !found; ++it) {
    if (Serves(slots_[*it].iid, iid)) found = *it;
  }
  if (!found) {
    auto query = std::make_unique<Query>();
    query->target = held->back();
    query->iid = iid;
    query->out = NewSlot(iid);
    held = Named(name);
    held->push_back(query->out);
    found = query->out;
    const auto saved = std::exchange(touched_, {query->target, query->out});
    Append({std::move(query), &Ask<false>, &Ask<true>});
    touched_ = saved;
  }
  touched_.push_back(*found);
  return found;
}

bool Preparation::Add(const refhost::Call& call, std::size_t n) {
  touched_.clear();
  if (call.object.empty()) {
    // new Class#k: made as the server makes it.
    if (call.op != "new" || call.args.size() != 1) return false;
    const std::string& name = call.args[0];
    const auto clsid = refhost::HostClassId(std::string_view(name).substr(0, name.find('#')));
    if (!clsid) return false;
    auto made = std::make_unique<Creation>();
    made->clsid = *clsid;
    made->out = NewSlot(IUnknown::iid);
    slots_[made->out].made = made.get();
    names_[name].push_back(made->out);
    touched_.push_back(made->out);
    Append({std::move(made), &Create<false>, &Create<true>});
    return true;
  }
  const auto* held = Named(call.object);
  IUnknown* self = held != nullptr ? dry_[held->back()] : nullptr;
  if (self == nullptr) {
    s_.error = "call " + std::to_string(n + 1) + " is made on an object no earlier call gave: " + call.Line();
    return false;
  }
  // The first interface the object has that has the operation.
  steps::Built built;
  for (const auto operations : {steps::ServiceOperations(), steps::AttributeOperations(), steps::ListOperations(),
                                steps::BuiltinOperations()}) {
    for (const auto& o : operations) {
      if (o.name != call.op) continue;
      IUnknown* probe = nullptr;
      if (platform::Failed(self->QueryInterface(o.iid, reinterpret_cast<void**>(&probe)))) continue;
      probe->Release();
      built = o.bind(call, *this);
      break;
    }
    if (built.pack) break;
  }
  if (!built.pack || dry_[built.pack->target] == nullptr) return false;
  Append(std::move(built));
  // Name what the call returned, as the dry host's record names it.
  std::vector<steps::Out> outs;
  s_.packs.back()->Outputs(outs);
  for (const auto& out : outs) {
    slots_[out.slot].iid = out.iid;
    if (dry_[out.slot] == nullptr) continue;
    const std::string name = rec_.NameOf(dry_[out.slot]);
    if (name != "Nothing" && name != "object") names_[name].push_back(out.slot);
  }
  return true;
}

// Each object is let go of after the last step that uses it, as the server lets go of what it no
// longer needs, so that the objects live no longer than they did in the request. A slot that held
// no object on the dry host holds none in a run.
void Preparation::Finish() {
  std::vector<std::vector<std::uint32_t>> at(s_.steps.size());
  for (std::uint32_t k = 1; k < slots_.size(); ++k) {
    if (!slots_[k].borrowed && dry_[k] != nullptr && slots_[k].lastUse < at.size()) at[slots_[k].lastUse].push_back(k);
  }
  for (std::size_t i = 0; i < at.size(); ++i) {
    s_.steps[i].releaseBegin = static_cast<std::uint32_t>(s_.releases.size());
    s_.releases.insert(s_.releases.end(), at[i].begin(), at[i].end());
    s_.steps[i].releaseEnd = static_cast<std::uint32_t>(s_.releases.size());
  }
  s_.slots.assign(slots_.size(), nullptr);
}

}  // namespace

Program::Program(const std::vector<refhost::Call>& calls, const std::vector<std::string>& entryNames,
                 refhost::Recorder& dryRec, std::span<const Entry> dryEntries, std::int32_t handle)
    : state_(std::make_unique<State>()) {
  auto& s = *state_;
  s.calls = calls.size();
  Preparation prep(s, dryRec, handle);
  for (std::size_t i = 0; i < entryNames.size() && i < dryEntries.size(); ++i) prep.AddEntry(entryNames[i], dryEntries[i]);
  for (std::size_t n = 0; n < calls.size(); ++n) {
    if (prep.Add(calls[n], n)) continue;
    if (s.error.empty()) s.error = "call " + std::to_string(n + 1) + " cannot be made again: " + calls[n].Line();
    s.steps.clear();
    s.entrySlots.clear();
    return;
  }
  prep.Finish();
  s.Stage();
}

Program::~Program() = default;
Program::Program(Program&&) noexcept = default;
Program& Program::operator=(Program&&) noexcept = default;

const std::string& Program::Error() const { return state_->error; }
std::size_t Program::Calls() const { return state_->calls; }

void Program::Stage() { state_->Stage(); }

void Program::Run(std::span<const Entry> entries, std::int32_t handle) {
  auto& s = *state_;
  if (!s.staged) s.Stage();
  for (auto* cell : s.handleCells) *cell = handle;
  s.Steps<false>(entries);
  s.staged = false;
}

void Program::RunEmpty(std::span<const Entry> entries) { state_->Steps<true>(entries); }

std::vector<std::string> Lines(const std::vector<refhost::Call>& calls) {
  std::vector<std::string> lines;
  lines.reserve(calls.size());
  for (const auto& call : calls) lines.push_back(call.Line());
  return lines;
}

namespace {

// Class#serial
bool IsObjectName(std::string_view text) {
  const auto hash = text.find('#');
  if (hash == 0 || hash == std::string_view::npos || hash + 1 == text.size()) return false;
  const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(hash), isWord) &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(hash) + 1, text.end(), isDigit);
}

class Renaming {
 public:
  std::string Object(const std::string& name) {
    if (!IsObjectName(name)) return name;
    const auto [it, fresh] = names_.try_emplace(name);
    if (fresh) {
      const std::string cls = name.substr(0, name.find('#'));
      it->second = cls + "#" + std::to_string(++counts_[cls]);
    }
    return it->second;
  }
  // An argument that is an object, or a variant that holds one.
  std::string Argument(const std::string& text) {
    for (const std::string_view head : {"DISPATCH(", "UNKNOWN(", "BYREF DISPATCH(", "BYREF UNKNOWN("}) {
      if (text.starts_with(head) && text.ends_with(")")) {
        const auto inner = text.substr(head.size(), text.size() - head.size() - 1);
        return std::string(head) + Object(inner) + ")";
      }
    }
    return Object(text);
  }
  // A method run's handle, which each run has anew.
  std::string Handle(const std::string& handle) {
    const auto [it, fresh] = handles_.try_emplace(handle);
    if (fresh) it->second = std::to_string(handles_.size());
    return it->second;
  }

 private:
  std::unordered_map<std::string, std::string> handles_;
  std::unordered_map<std::string, std::string> names_;
  std::unordered_map<std::string, int> counts_;
};

}  // namespace

std::vector<std::string> LinesByFirstUse(const std::vector<refhost::Call>& calls) {
  Renaming renaming;
  std::vector<std::string> lines;
  lines.reserve(calls.size());
  for (auto call : calls) {
    call.object = renaming.Object(call.object);
    for (auto& arg : call.args) arg = renaming.Argument(arg);
    if (call.op == "GetMethodContext" && !call.args.empty()) call.args[0] = renaming.Handle(call.args[0]);
    lines.push_back(call.Line());
  }
  return lines;
}

std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& made) {
  for (std::size_t i = 0; i < std::max(expected.size(), made.size()); ++i) {
    const auto& a = i < expected.size() ? expected[i] : "(end)";
    const auto& b = i < made.size() ? made[i] : "(end)";
    if (a != b) return "line " + std::to_string(i + 1) + ": expected " + a + ", made " + b;
  }
  return {};
}

}  // namespace replay
