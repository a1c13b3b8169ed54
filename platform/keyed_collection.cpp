#include "platform/keyed_collection.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace platform {

namespace {

using Entry = KeyedEntry;

// Keys compare as VB's text compare does for ASCII: A to Z fold to a to z; other bytes as they are.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

class VariantEnumerator final : public Implements<IEnumVariant> {
 public:
  VariantEnumerator(std::vector<Variant> items, std::size_t next) : items_(std::move(items)), next_(next) {}

  HRESULT Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) override {
    if (items == nullptr && count > 0) return E_POINTER;
    std::uint32_t n = 0;
    while (n < count && next_ < items_.size()) items[n++] = items_[next_++];
    if (fetched != nullptr) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(std::uint32_t count) override {
    const std::size_t left = items_.size() - next_;
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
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
    Bstr key;
    if (!IsMissing(Key)) {
      Variant held;
      const Variant* k = &Key;
      if (Key.IsByRef()) k = &(held = Key.Deref());
      if (k->Vt() != VT_BSTR) return DISP_E_TYPEMISMATCH;
      key = k->GetStr().IsNull() ? Bstr("") : k->GetStr();
      if (Find(key.View())) return CTL_E_KEYALREADYEXISTS;
    }
    const bool hasBefore = !IsMissing(Before);
    const bool hasAfter = !IsMissing(After);
    if (hasBefore && hasAfter) return CTL_E_ILLEGALFUNCTIONCALL;
    std::size_t at = entries_.size();
    if (hasBefore || hasAfter) {
      std::size_t position = 0;
      if (HRESULT hr = Resolve(hasBefore ? Before : After, position); Failed(hr)) return hr;
      at = hasBefore ? position : position + 1;
    }
    // Hand-overs add a dozen entries or so at the end.
    if (entries_.capacity() == 0) entries_.reserve(16);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{Item.Deref(), std::move(key)});
    return S_OK;
  }

  const std::vector<Entry>& Entries() const { return entries_; }

  HRESULT Count(std::int32_t* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<std::int32_t>(entries_.size());
    return S_OK;
  }

  HRESULT Item(const Variant& Index, Variant* item) override {
    if (item == nullptr) return E_POINTER;
    std::size_t position = 0;
    if (HRESULT hr = Resolve(Index, position); Failed(hr)) return hr;
    *item = entries_[position].item;
    return S_OK;
  }

  HRESULT Remove(const Variant& Index) override {
    std::size_t position = 0;
    if (HRESULT hr = Resolve(Index, position); Failed(hr)) return hr;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    return S_OK;
  }

  HRESULT NewEnum(IEnumVariant** items) override {
    if (items == nullptr) return E_POINTER;
    std::vector<Variant> snapshot;
    snapshot.reserve(entries_.size());
    for (const auto& e : entries_) snapshot.push_back(e.item);
    *items = Make<VariantEnumerator>(std::move(snapshot), 0).Detach();
    return S_OK;
  }

  HRESULT KeyAt(std::int32_t Position, Bstr* key) override {
    if (key == nullptr) return E_POINTER;
    if (Position < 1 || static_cast<std::size_t>(Position) > entries_.size()) return DISP_E_BADINDEX;
    *key = entries_[static_cast<std::size_t>(Position) - 1].key;
    return S_OK;
  }

 private:
  std::optional<std::size_t> Find(std::string_view key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].key.IsNull() && SameKey(entries_[i].key.View(), key)) return i;
    }
    return std::nullopt;
  }

  // A text index is a key; anything else a 1-based position. 0-based result.
  HRESULT Resolve(const Variant& index, std::size_t& position) const {
    const Variant v = index.Deref();
    if (v.Vt() == VT_BSTR) {
      auto found = Find(v.GetStr().View());
      if (!found) return CTL_E_ILLEGALFUNCTIONCALL;
      position = *found;
      return S_OK;
    }
    std::int32_t n = 0;
    if (HRESULT hr = ToI4(v, n); Failed(hr)) return hr;
    if (n < 1 || static_cast<std::size_t>(n) > entries_.size()) return DISP_E_BADINDEX;
    position = static_cast<std::size_t>(n) - 1;
    return S_OK;
  }

  std::vector<Entry> entries_;
};

}  // namespace

const std::vector<KeyedEntry>* KeyedEntries(IKeyedCollection* collection) {
  const auto* own = dynamic_cast<const KeyedCollection*>(collection);
  return own != nullptr ? &own->Entries() : nullptr;
}

HRESULT CreateKeyedCollection(const Guid& riid, void** object) {
  return MakeAndQuery<KeyedCollection>(riid, object);
}

}  // namespace platform
