// The keyed collection of automation: items added under an optional text key, read by 1-based
// position or by key (keys compare without regard to letter case), removed, and enumerated.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/comptr.h"
#include "platform/variant.h"

namespace platform {

inline constexpr HRESULT DISP_E_PARAMNOTFOUND = Status(0x80020004);

// An optional argument that was not given.
inline Variant Missing() { return Variant::Error(DISP_E_PARAMNOTFOUND); }
inline bool IsMissing(const Variant& v) {
  return v.Vt() == VT_ERROR && v.GetError() == DISP_E_PARAMNOTFOUND;
}

struct IEnumVariant : IUnknown {
  static constexpr Guid iid = Guid::Parse("{00020404-0000-0000-C000-000000000046}");
  // S_FALSE when fewer than count items were left.
  virtual HRESULT Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) = 0;
  virtual HRESULT Skip(std::uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumVariant** copy) = 0;

 protected:
  ~IEnumVariant() = default;
};

struct IKeyedCollection : IDispatch {
  static constexpr Guid iid = Guid::Parse("{F7024167-1E67-410F-9217-3715C290787A}");
  // Item is stored by value: a by-reference item is copied from where it points.
  // Key, Before and After may be Missing(); Before and After name a position or a key.
  virtual HRESULT Add(Variant& Item, const Variant& Key, const Variant& Before,
                      const Variant& After) = 0;
  virtual HRESULT Count(std::int32_t* count) = 0;
  virtual HRESULT Item(const Variant& Index, Variant* item) = 0;
  virtual HRESULT Remove(const Variant& Index) = 0;
  // A snapshot of the items in order.
  virtual HRESULT NewEnum(IEnumVariant** items) = 0;
  // The key an item was added under (null without one); not part of the automation collection, for hosts
  // that show the entries by name.
  virtual HRESULT KeyAt(std::int32_t Position, Bstr* key) = 0;

 protected:
  ~IKeyedCollection() = default;
};

// One entry of a keyed collection: the item as stored, its key (null without one).
struct KeyedEntry {
  Variant item;
  Bstr key;
};

// What a keyed collection holds and does, for the classes that serve IKeyedCollection: the
// entries in order and an index of their keys beside them, so that adding n keyed entries does
// not compare each key with every one before it. The index is made when a key is first looked
// up after entries were appended by AddNew.
class KeyedList {
 public:
  HRESULT Add(Variant& item, const Variant& key, const Variant& before, const Variant& after);
  // Adds at the end under a key the caller knows no entry holds, in any letter case. A debug or
  // sanitized build checks it.
  void AddNew(const Variant& item, const Bstr& key);
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  HRESULT Item(const Variant& index, Variant* item) const;
  HRESULT Remove(const Variant& index);
  HRESULT NewEnum(IEnumVariant** items) const;
  HRESULT KeyAt(std::int32_t position, Bstr* key) const;

  const std::vector<KeyedEntry>& Entries() const { return entries_; }
  void Reserve(std::size_t count) { entries_.reserve(count); }
  // No entries left: they go to `emptied`, in order, with their keys and without their items;
  // what `emptied` held goes, its storage taking the entries added next.
  void Clear(std::vector<KeyedEntry>& emptied);

 private:
  static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
  // Whether an entry holds the key, found without the index (which it leaves as it is).
  bool Holds(std::string_view key) const;
  // The position of the entry with this key and hash (kNoEntry if none).
  std::size_t Find(std::string_view key, std::uint32_t hash) const;
  // The index of every keyed entry, made if entries were appended without it.
  void Index() const;
  // A text index is a key; anything else a 1-based position. 0-based result.
  HRESULT Resolve(const Variant& index, std::size_t& position) const;
  void Place(std::uint32_t hash, std::size_t position) const;
  // The index in a table of `size` slots, without the entry `removed` and with the entries from
  // `inserted` on one place further (kNoEntry: none).
  void Rebuild(std::size_t size, std::size_t removed, std::size_t inserted);

  std::vector<KeyedEntry> entries_;
  std::size_t keyed_ = 0;  // entries with a key
  // Open addressing over the folded keys: a key's hash above, 1 + its entry's position below, 0
  // for a free slot. Empty while no entry has a key, or until a key is looked up when entries
  // were appended by AddNew (unindexed_).
  mutable std::vector<std::uint64_t> slots_;
  mutable bool unindexed_ = false;
};

// The entries of a collection CreateKeyedCollection made, in order, read without a call per
// entry; null for any other collection.
const std::vector<KeyedEntry>* KeyedEntries(IKeyedCollection* collection);

inline constexpr Guid CLSID_KeyedCollection = Guid::Parse("{75559444-BEC3-4C09-A038-7345D1BCAFED}");

HRESULT CreateKeyedCollection(const Guid& riid, void** object);

}  // namespace platform
