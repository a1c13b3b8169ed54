/*
 * Keeps an ordered list of variants, some with a text key, and finds them by position from 1 or by
 * key without regard to ASCII letter case. The entries stand in a vector in list order; beside it
 * a hash table of 64-bit slots leads from a key to its entry's position. Add and Remove shift
 * entries, so they must correct the table too, while AddNew may put the table off until the first
 * lookup by key. KeyedList does this work, and the collection object hands its calls on to it.
 * Enumerators run over a snapshot of the items.
 */
#include "platform/keyed_collection.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "platform/contract.h"
#include "platform/registry.h"

namespace platform {

namespace {

// Keys compare as the automation text compare does for ASCII: A to Z fold to a to z; other bytes as they are.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Must treat letters as KeyHash does: keys equal here but hashed apart would not be found.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

// Eight bytes of a key with A to Z folded to a to z; bytes from 0x80 up stay as they are.
std::uint64_t FoldedWord(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  // With the high bits cleared, the sums below stay within their own byte: 0x7F + 0x3F is 0xBE,
  // with no carry into the next.
  const std::uint64_t low = w & (0x7F * kOnes);
  const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;     // high bit where the byte is 'A' or above
  const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;  // high bit where it is above 'Z'
  const std::uint64_t upper = fromA & ~pastZ & ~w & (0x80 * kOnes);
  // The marked 0x80 moved down two bits is 0x20, the distance from upper to lower case: 'A' 0x41
  // becomes 0x61. '[' 0x5B reaches 0x80 in pastZ and stays as it is.
  return w | (upper >> 2);
}

// Keys that differ only in letter case hash alike. A key is read as its first and last eight
// bytes (fewer for a shorter key, overlapping for one under sixteen) and the words between.
std::uint32_t KeyHash(std::string_view key) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
  const std::size_t n = key.size();
  const char* p = key.data();
  // The length seeds the hash, since short keys read some bytes twice: "a" and "aa" load the same
  // word.
  std::uint64_t h = n * kMix;
  auto mix = [&h](std::uint64_t w) {
    h = (h ^ FoldedWord(w)) * kMix;
    h ^= h >> 29;
  };
  auto load = [p]<class Word>(std::size_t at, Word) {
    Word w;
    std::memcpy(&w, p + at, sizeof w);
    return static_cast<std::uint64_t>(w);
  };
  if (n >= 8) {
    mix(load(0, std::uint64_t{}));
    // The last word is left to the load after the loop. A key of 20 bytes is read at 0, 8 and 12;
    // one of 16 at 0 and 8.
    for (std::size_t i = 8; i + 8 < n; i += 8) mix(load(i, std::uint64_t{}));
    mix(load(n - 8, std::uint64_t{}));
  } else if (n >= 4) {
    mix(load(0, std::uint32_t{}) | load(n - 4, std::uint32_t{}) << 32);
  } else if (n > 0) {
    mix(load(0, std::uint8_t{}) | load(n / 2, std::uint8_t{}) << 8 | load(n - 1, std::uint8_t{}) << 16);
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// The index's first table, half of which a hand-over's keys fill.
constexpr std::size_t kFirstSlots = 64;

// Owns its items, so later changes to the collection do not reach it. next_ never passes the
// number of items.
class VariantEnumerator final : public Implements<IEnumVariant> {
 public:
  VariantEnumerator(std::vector<Variant> items, std::size_t next) : items_(std::move(items)), next_(next) {}

  HRESULT Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) override {
    if (items == nullptr && count > 0) return E_POINTER;
    std::uint32_t n = 0;
    while (n < count && next_ < items_.size()) items[n++] = items_[next_++];
    // A short run still reports what it delivered: asked for 5 with 3 left, it fills 3, sets 3 and
    // returns S_FALSE.
    if (fetched != nullptr) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(std::uint32_t count) override {
    const std::size_t left = items_.size() - next_;
    // Stops at the end instead of running past it, which also keeps `left` from wrapping round in
    // a later call.
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  // The copy starts at the current position and then moves on its own.
  HRESULT Clone(IEnumVariant** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = Make<VariantEnumerator>(items_, next_).Detach();
    return S_OK;
  }

 private:
  std::vector<Variant> items_;
  std::size_t next_;
};

class KeyedCollection final : public Implements<IKeyedCollection> {
 public:
  HRESULT Add(Variant& Item, const Variant& Key, const Variant& Before, const Variant& After) override {
    return list_.Add(Item, Key, Before, After);
  }
  HRESULT Count(std::int32_t* count) override {
    if (count == nullptr) return E_POINTER;
    *count = list_.Count();
    return S_OK;
  }
  HRESULT Item(const Variant& Index, Variant* item) override { return list_.Item(Index, item); }
  HRESULT Remove(const Variant& Index) override { return list_.Remove(Index); }
  HRESULT NewEnum(IEnumVariant** items) override { return list_.NewEnum(items); }
  HRESULT KeyAt(std::int32_t Position, Bstr* key) override { return list_.KeyAt(Position, key); }

  const std::vector<KeyedEntry>& Entries() const { return list_.Entries(); }

 private:
  KeyedList list_;
};

}  // namespace

// Every check that can fail comes before the entries are touched, so a refused item leaves them as
// they were.
HRESULT KeyedList::Add(Variant& item, const Variant& key, const Variant& before, const Variant& after) {
  Bstr text;
  const bool keyed = !IsMissing(key);
  std::uint32_t hash = 0;
  if (keyed) {
    const Bstr* given = HeldText(key);
    if (given == nullptr) return DISP_E_TYPEMISMATCH;
    // A null key is stored as "", because a null key in an entry marks it as having none.
    text = given->IsNull() ? Bstr("") : *given;
    hash = KeyHash(text.View());
    if (Find(text.View(), hash) != kNoEntry) return CTL_E_KEYALREADYEXISTS;
  }
  const bool hasBefore = !IsMissing(before);
  const bool hasAfter = !IsMissing(after);
  if (hasBefore && hasAfter) return CTL_E_ILLEGALFUNCTIONCALL;
  std::size_t at = entries_.size();
  if (hasBefore || hasAfter) {
    std::size_t position = 0;
    if (HRESULT hr = Resolve(hasBefore ? before : after, position); Failed(hr)) return hr;
    // With three entries, before 2 gives index 1 and after 2 gives index 2.
    at = hasBefore ? position : position + 1;
  }
  // Hand-overs add a dozen entries or so at the end.
  if (entries_.capacity() == 0) entries_.reserve(16);
  if (at == entries_.size()) {
    entries_.push_back(KeyedEntry{item.Deref(), std::move(text)});
  } else {
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), KeyedEntry{item.Deref(), std::move(text)});
  }
  // Done before the new key is placed, so that only the older positions are shifted.
  if (!slots_.empty() && at + 1 != entries_.size()) Rebuild(slots_.size(), kNoEntry, at);  // the entries behind moved up
  if (!keyed) return S_OK;
  ++keyed_;
  // Find has already built a table put off by AddNew, so an empty one here means that no other
  // entry has a key.
  if (slots_.empty()) {
    slots_.assign(kFirstSlots, 0);
  } else if (2 * keyed_ > slots_.size()) {
    // Keeps at least half the slots free: the 33rd key turns 64 slots into 128.
    Rebuild(2 * slots_.size(), kNoEntry, kNoEntry);
  }
  Place(hash, at);
  return S_OK;
}

// Scans the entries rather than calling Find, which would build the table that AddNew puts off.
bool KeyedList::Holds(std::string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [key](const KeyedEntry& entry) { return !entry.key.IsNull() && SameKey(entry.key.View(), key); });
}

// For callers that know the key is new: a build without checks does not test it. While there is no
// table, keys are only noted as unindexed, so filling a list costs no hashing until a key is
// looked up.
void KeyedList::AddNew(const Variant& item, const Bstr& key) {
  DD_EXPECTS(!Holds(key.View()), "AddNew takes a key no entry holds");
  entries_.push_back(KeyedEntry{item.Deref(), key});
  ++keyed_;
  if (slots_.empty()) {
    unindexed_ = true;
    return;
  }
  if (2 * keyed_ > slots_.size()) Rebuild(2 * slots_.size(), kNoEntry, kNoEntry);
  Place(KeyHash(key.View()), entries_.size() - 1);
}

// The items are emptied while the list still counts its entries. The caller then gets the old
// entries, keys included, and the list takes over the storage of the caller's vector.
void KeyedList::Clear(std::vector<KeyedEntry>& emptied) {
  for (auto& entry : entries_) entry.item = Variant();
  emptied.clear();
  entries_.swap(emptied);
  keyed_ = 0;
  slots_.clear();
  unindexed_ = false;
}

HRESULT KeyedList::Item(const Variant& index, Variant* item) const {
  if (item == nullptr) return E_POINTER;
  std::size_t position = 0;
  if (HRESULT hr = Resolve(index, position); Failed(hr)) return hr;
  *item = entries_[position].item;
  return S_OK;
}

HRESULT KeyedList::Remove(const Variant& index) {
  std::size_t position = 0;
  if (HRESULT hr = Resolve(index, position); Failed(hr)) return hr;
  // The key must be read before the entry is erased.
  if (!entries_[position].key.IsNull()) --keyed_;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
  // Without keys the table goes, which keeps an empty table with unindexed_ false meaning that
  // there are no keys to find.
  if (keyed_ == 0) {
    slots_.clear();
    unindexed_ = false;
  } else if (!slots_.empty()) {
    // Zeroing the one slot would not do: a search stops at an empty slot and would miss keys
    // placed beyond it, and the positions behind the removed entry have dropped by one.
    Rebuild(slots_.size(), position, kNoEntry);
  }
  return S_OK;
}

HRESULT KeyedList::NewEnum(IEnumVariant** items) const {
  if (items == nullptr) return E_POINTER;
  std::vector<Variant> snapshot;
  snapshot.reserve(entries_.size());
  for (const auto& e : entries_) snapshot.push_back(e.item);
  *items = Make<VariantEnumerator>(std::move(snapshot), 0).Detach();
  return S_OK;
}

// An entry without a key gives a null string, one keyed "" an empty string.
HRESULT KeyedList::KeyAt(std::int32_t position, Bstr* key) const {
  if (key == nullptr) return E_POINTER;
  if (position < 1 || static_cast<std::size_t>(position) > entries_.size()) return DISP_E_BADINDEX;
  *key = entries_[static_cast<std::size_t>(position) - 1].key;
  return S_OK;
}

// Though const, the first lookup after AddNew fills the table, so it counts as a write to the
// list.
std::size_t KeyedList::Find(std::string_view key, std::uint32_t hash) const {
  Index();
  if (slots_.empty()) return kNoEntry;
  const std::size_t mask = slots_.size() - 1;
  // The search ends because half the slots or more are empty. The mask wraps it round and needs a
  // table size that is a power of two.
  for (std::size_t i = hash & mask; slots_[i] != 0; i = (i + 1) & mask) {
    // The low bits of the hash chose the slot; comparing all 32 spares most text compares.
    if (static_cast<std::uint32_t>(slots_[i] >> 32) != hash) continue;
    const std::size_t position = static_cast<std::uint32_t>(slots_[i]) - 1;
    if (SameKey(entries_[position].key.View(), key)) return position;
  }
  return kNoEntry;
}

// A string is taken as a key even when it holds digits: "2" looks for that key, the number 2 means
// the second entry. A null string finds the key "". An unknown key and a position out of range
// give different errors, and `position` is set only on success.
HRESULT KeyedList::Resolve(const Variant& index, std::size_t& position) const {
  const Variant v = index.Deref();
  if (v.Vt() == VT_BSTR) {
    const std::string_view key = v.GetStr().View();
    const std::size_t found = Find(key, KeyHash(key));
    if (found == kNoEntry) return CTL_E_ILLEGALFUNCTIONCALL;
    position = found;
    return S_OK;
  }
  std::int32_t n = 0;
  if (HRESULT hr = ToI4(v, n); Failed(hr)) return hr;
  if (n < 1 || static_cast<std::size_t>(n) > entries_.size()) return DISP_E_BADINDEX;
  position = static_cast<std::size_t>(n) - 1;
  return S_OK;
}

void KeyedList::Index() const {
  if (!unindexed_) return;
  unindexed_ = false;
  // Doubles until the keys fill at most half: 100 keys go from 64 through 128 to 256 slots.
  std::size_t size = kFirstSlots;
  while (2 * keyed_ > size) size *= 2;
  slots_.assign(size, 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].key.IsNull()) Place(KeyHash(entries_[i].key.View()), i);
  }
}

// Looks for neither a duplicate nor a full table; callers see to both first.
void KeyedList::Place(std::uint32_t hash, std::size_t position) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  // The position is stored plus one, so a used slot is not zero even for hash 0 at position 0.
  // Hash 5 at position 0 gives 0x0000000500000001.
  slots_[i] = (std::uint64_t{hash} << 32) | static_cast<std::uint32_t>(position + 1);
}

// Works from the hashes kept in the slots, so no key is read or hashed again. kNoEntry stands for
// no removal or no insertion.
void KeyedList::Rebuild(std::size_t size, std::size_t removed, std::size_t inserted) {
  std::vector<std::uint64_t> old(size, 0);
  // After the swap slots_ is the zeroed table of the new size and `old` has the slots to carry
  // over.
  old.swap(slots_);
  for (const std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t position = static_cast<std::uint32_t>(slot) - 1;
    if (position == removed) continue;
    // With entry 2 removed, position 3 becomes 2; with one inserted at 2, position 2 becomes 3.
    if (removed != kNoEntry && position > removed) --position;
    if (inserted != kNoEntry && position >= inserted) ++position;
    Place(static_cast<std::uint32_t>(slot >> 32), position);
  }
}

// Gives null for a null pointer and for another implementation of the interface. The vector
// belongs to the collection, so the result lasts only as long as that does, and changes to the
// list can move its entries.
const std::vector<KeyedEntry>* KeyedEntries(IKeyedCollection* collection) {
  const auto* own = dynamic_cast<const KeyedCollection*>(collection);
  return own != nullptr ? &own->Entries() : nullptr;
}

HRESULT CreateKeyedCollection(const Guid& riid, void** object) {
  return MakeAndQuery<KeyedCollection>(riid, object);
}

}  // namespace platform
