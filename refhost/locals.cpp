// The locals of a method run: the char arrays, the collection a body hands its locals over in
// (with the storage and keys it leaves to the next one), and the copies the run keeps of each
// hand-over.
#include "refhost/locals.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "refhost/caches.h"
#include "refhost/methods.h"
#include "refhost/secrets.h"

namespace refhost {

namespace {

// The host object of a class that hand-overs meet at every turn (char arrays, the collection):
// known by its class without a call on it; anything else asked as any object is.
template <class T, class I>
T* Own(I* object) {
  if (object != nullptr && typeid(*object) == typeid(T)) return static_cast<T*>(object);
  return Impl<T>(object);
}

// What a hand-over keeps of a local: a secret's value not at all, a char array's text as it is
// now (the array goes on changing), any other object as its text (no object outlives the run).
HeldLocal HandOverCopy(const Bstr& name, const Variant& item) {
  HeldLocal held;
  held.name = name;
  Variant pointed;
  if (item.IsByRef()) pointed = item.Deref();
  const Variant& value = item.IsByRef() ? pointed : item;
  held.vt = value.Vt();
  held.secret = IsSecret(name.View());
  if (held.secret) return held;
  if (held.vt == platform::VT_DISPATCH) {
    const auto* chars = Own<CharArrayObject>(value.GetDispatch());
    held.value = Variant::Str(Bstr(chars != nullptr ? chars->TextView() : std::string_view()));
  } else if (held.vt == platform::VT_UNKNOWN) {
    held.value = Variant::Str(Bstr(ShowValue(value)));
  } else {
    held.value = value;
  }
  return held;
}

// The same text, null or not: held alike byte for byte, it needs no reading.
[[gnu::always_inline]] inline bool SameText(const Bstr& a, const Bstr& b) { return a.SameBytes(b) || a.Identical(b); }

// The same value, shown alike: numbers bit for bit (-0 is not 0).
bool SameValue(const Variant& a, const Variant& b) {
  switch (a.Vt()) {
    case platform::VT_EMPTY:
    case platform::VT_NULL: return true;
    case platform::VT_I2: return a.GetI2() == b.GetI2();
    case platform::VT_I4: return a.GetI4() == b.GetI4();
    case platform::VT_R4: return std::bit_cast<std::uint32_t>(a.GetR4()) == std::bit_cast<std::uint32_t>(b.GetR4());
    case platform::VT_R8: return std::bit_cast<std::uint64_t>(a.GetR8()) == std::bit_cast<std::uint64_t>(b.GetR8());
    case platform::VT_BSTR: return SameText(a.GetStr(), b.GetStr());
    case platform::VT_UI1:
    case platform::VT_BOOL:
    case platform::VT_ERROR:
    case platform::VT_ARRAY | platform::VT_I4: return a == b;
    default: return false;
  }
}

// Whether a local handed over holds what HandOverCopy kept of it last time.
bool Unchanged(const HeldLocal& held, const Bstr& name, const Variant& item) {
  if (item.IsByRef() || held.vt != item.Vt()) return false;
  if (!SameText(held.name, name)) return false;
  if (held.secret) return true;
  switch (held.vt) {
    case platform::VT_DISPATCH: {
      const auto* chars = Own<CharArrayObject>(item.GetDispatch());
      return held.value.GetStr().View() == (chars != nullptr ? chars->TextView() : std::string_view());
    }
    case platform::VT_UNKNOWN: return false;
    default: return SameValue(held.value, item);
  }
}

}  // namespace

HRESULT CharArrayObject::SetSize(std::int16_t Size) {
  if (HRESULT hr = Op("SetSize", Size); platform::Failed(hr)) return hr;
  if (Size < 0) return platform::E_INVALIDARG;
  size_ = Size;
  return platform::S_OK;
}

void CharArrayObject::Fill(std::string bytes) {
  content_ = std::move(bytes);
  textLength_ = std::min(content_.find('\0'), content_.size());
}

HRESULT CharArrayObject::GetText(Bstr* Text) {
  if (HRESULT hr = Op("GetText"); platform::Failed(hr)) return hr;
  return Give(Bstr(this->Text()), Text);
}

HRESULT CharArrayObject::SetText(Bstr Text) {
  if (HRESULT hr = Op("SetText", Text); platform::Failed(hr)) return hr;
  Fill(Text.Str());
  return platform::S_OK;
}

HRESULT CharArrayObject::GetElement(std::int16_t Index, std::uint8_t* Value) {
  if (HRESULT hr = Op("GetElement", Index); platform::Failed(hr)) return hr;
  if (Index < 0 || Index >= size_) return platform::DISP_E_BADINDEX;
  const auto at = static_cast<std::size_t>(Index);
  return Give(at < content_.size() ? static_cast<std::uint8_t>(content_[at]) : std::uint8_t{0}, Value);
}

namespace {

// A local of a secret's name is recorded by its type only, unless it is an object.
std::optional<RawArg> MaskedLocal(const Variant& item, const Bstr* key) {
  if (key == nullptr || !IsSecret(key->View())) return std::nullopt;
  const Variant value = item.Deref();
  if (value.Vt() == platform::VT_DISPATCH) return std::nullopt;
  return RawArg{(item.IsByRef() ? "BYREF " : "") + platform::VarTypeName(value.Vt()) + "(" + std::string(kMasked) + ")"};
}

// Whether the entry at `at` has this key, byte for byte.
bool HasKeyAt(const std::vector<platform::KeyedEntry>& entries, std::size_t at, const Bstr& key) {
  return at < entries.size() && SameText(key, entries[at].key);
}

// What the collection released last on this thread leaves to the next one: its storage, and its
// keys in order.
struct SpareLocals {
  platform::KeyedList list;
  std::vector<platform::KeyedEntry> entries;  // keys only
};

thread_local SpareLocals spareLocals;

}  // namespace

// A hand-over carries dozens of locals.
LocalsCollection::LocalsCollection(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "LocalsCollection") {
  if (Caching()) {
    list_ = std::move(spareLocals.list);
    previous_ = std::move(spareLocals.entries);
  }
  list_.Reserve(64);
}

LocalsCollection::~LocalsCollection() {
  if (!Caching()) return;
  list_.Clear(previous_);
  spareLocals.list = std::move(list_);
  spareLocals.entries = std::move(previous_);
}

HRESULT LocalsCollection::Add(Variant& Item, const Variant& Key, const Variant& Before, const Variant& After) {
  const Bstr* key = platform::HeldText(Key);
  const auto masked = MaskedLocal(Item, key);
  if (HRESULT hr = masked ? Op("Add", *masked, Key) : Op("Add", Item, Key); platform::Failed(hr)) return hr;
  const std::size_t at = Entries().size();
  following_ = following_ && key != nullptr && !key->IsNull() && platform::IsMissing(Before) &&
               platform::IsMissing(After) && HasKeyAt(previous_, at, *key);
  if (!following_) return list_.Add(Item, Key, Before, After);
  list_.AddNew(Item, *key);
  return platform::S_OK;
}

HRESULT LocalsCollection::Count(std::int32_t* count) {
  if (HRESULT hr = Op("Count"); platform::Failed(hr)) return hr;
  return Give(list_.Count(), count);
}

HRESULT LocalsCollection::Item(const Variant& Index, Variant* item) {
  if (HRESULT hr = Op("Item", Index); platform::Failed(hr)) return hr;
  return list_.Item(Index, item);
}

HRESULT LocalsCollection::Remove(const Variant& Index) {
  if (HRESULT hr = Op("Remove", Index); platform::Failed(hr)) return hr;
  following_ = false;
  return list_.Remove(Index);
}

HRESULT LocalsCollection::NewEnum(platform::IEnumVariant** items) {
  if (HRESULT hr = Op("NewEnum"); platform::Failed(hr)) return hr;
  return list_.NewEnum(items);
}

HRESULT LocalsCollection::KeyAt(std::int32_t Position, Bstr* key) {
  if (HRESULT hr = Op("KeyAt", Position); platform::Failed(hr)) return hr;
  return list_.KeyAt(Position, key);
}

namespace {

// The entries of any keyed collection, read through its interface.
std::vector<platform::KeyedEntry> ReadEntries(platform::IKeyedCollection& collection) {
  std::vector<platform::KeyedEntry> entries;
  std::int32_t count = 0;
  if (platform::Failed(collection.Count(&count))) return entries;
  for (std::int32_t i = 1; i <= count; ++i) {
    Bstr key;
    Variant item;
    (void)collection.KeyAt(i, &key);
    (void)collection.Item(Variant::I4(i), &item);
    entries.push_back({std::move(item), std::move(key)});
  }
  return entries;
}

}  // namespace

json LocalsCollection::Dump() const {
  json out = json::array();
  for (const auto& [item, key] : Entries()) {
    out.push_back({{"Key", key.Str()}, {"Item", IsSecret(key.View()) ? json(kMasked) : ToJson(item)}});
  }
  return out;
}

namespace {

constexpr std::size_t kChangedRoom = 8;

}  // namespace

HRESULT RunObject::SetLocals(platform::IKeyedCollection** Locals) {
  if (HRESULT hr = Op("SetLocals", Locals ? *Locals : nullptr); platform::Failed(hr)) return hr;
  if (Locals == nullptr || *Locals == nullptr) return platform::E_POINTER;
  // What the hand-over reads of the collection is the host's own: not recorded.
  Recorder::Pause pause(Rec());
  locals_.Receive(**Locals);
  return platform::S_OK;
}

void RunLocals::Receive(platform::IKeyedCollection& locals) {
  // A run hands its locals over a few dozen times.
  if (handOvers_.capacity() == 0) handOvers_.reserve(32);
  HandOver& handOver = handOvers_.emplace_back();
  const auto* own = Own<LocalsCollection>(&locals);
  const auto* entries = own != nullptr ? &own->Entries() : platform::KeyedEntries(&locals);
  std::vector<platform::KeyedEntry> read;
  if (entries == nullptr) {
    read = ReadEntries(locals);
    entries = &read;
  }
  if (locals_.empty()) {
    // The first hand-over of a run: every local is new.
    locals_.reserve(entries->size());
    handOver.changed.reserve(entries->size());
  }
  std::size_t at = 0;
  auto take = [&](const Bstr& key, const Variant& item) {
    if (at < locals_.size() && Unchanged(locals_[at], key, item)) {
      ++at;
      return;
    }
    // A few locals change between hand-overs: room for them made at once.
    if (handOver.changed.capacity() == 0) handOver.changed.reserve(kChangedRoom);
    HeldLocal held = HandOverCopy(key, item);
    if (at < locals_.size()) {
      locals_[at] = held;
    } else {
      locals_.push_back(held);
    }
    handOver.changed.emplace_back(at++, std::move(held));
  };
  for (const auto& [item, key] : *entries) take(key, item);
  locals_.resize(at);
  handOver.size = at;
}

HandOvers RunLocals::TakeSeen() {
  auto seen = std::move(handOvers_);
  handOvers_.clear();
  // What the method holds now stays, whole, the first hand-over of those taken next.
  if (!seen.empty()) {
    HandOver& now = handOvers_.emplace_back();
    now.size = locals_.size();
    for (std::size_t i = 0; i < locals_.size(); ++i) now.changed.emplace_back(i, locals_[i]);
  }
  return HandOvers(std::move(seen));
}

json CharArrayObject::Dump() const { return json{{"Size", size_}, {"Text", Text()}}; }

}  // namespace refhost
