// The keyed collection driven by the input, every answer and status judged by a model written
// apart: a plain list of entries, each an item and an optional key, keys compared with A to Z
// folded to a to z and every other byte as it is. The first byte chooses the collection a host
// is given (CreateKeyedCollection) or a KeyedList of its own (with AddNew and Clear); each byte
// after it an operation, and the bytes it takes its arguments from. At the end every entry is
// read back by position, by its key in three letter cases and by enumeration, and no object is
// left alive.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/comptr.h"
#include "platform/keyed_collection.h"
#include "tests/fuzz/input.h"
#include "tests/fuzz/own_thread.h"

namespace {

using platform::Bstr;
using platform::ComPtr;
using platform::HRESULT;
using platform::Variant;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::abort();
}

// Statuses are compared exactly, not as success or failure, so S_FALSE where the model says S_OK
// is a fault, as is one error code in place of another.
void Expect(HRESULT got, HRESULT expected, const char* what) {
  if (got != expected) {
    Fail(std::string(what) + ": " + platform::StatusHex(got) + " where the model says " +
         platform::StatusHex(expected));
  }
}

void ExpectItem(const Variant& got, const Variant& expected, const char* what) {
  if (!(got == expected)) {
    Fail(std::string(what) + ": " + got.Describe() + " where the model holds " + expected.Describe());
  }
}

// ---- The model ------------------------------------------------------------------------------

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The sizes are compared first because std::equal here reads as many characters of b as a has.
// Only letters fold: "Key1" and "kEY1" are one key, while "[" and "{", which differ in the same
// bit as a letter's two cases, stay two.
bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Folded(x) == Folded(y);
         });
}

// An entry without a key holds nullopt, which is not the same as the empty key: Find passes over
// the first and can match the second.
struct ModelEntry {
  Variant item;
  std::optional<std::string> key;
};

// An argument as the model reads it: left out, a number, a key, or a value that is neither.
struct Arg {
  enum class Kind { Missing, Number, Key, Neither };
  Kind kind = Kind::Missing;
  std::int64_t number = 0;
  std::string key;
};

class Model {
 public:
  std::vector<ModelEntry> entries;

  // The first match is the only one, since Add refuses a key already held and Drive calls AddNew
  // only when Find comes back empty.
  std::optional<std::size_t> Find(std::string_view key) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].key && SameKey(*entries[i].key, key)) return i;
    }
    return std::nullopt;
  }
  // A key names the entry that holds it; a number is a position from 1.
  HRESULT Resolve(const Arg& index, std::size_t& at) const {
    switch (index.kind) {
      case Arg::Kind::Key: {
        const auto found = Find(index.key);
        if (!found) return platform::CTL_E_ILLEGALFUNCTIONCALL;
        at = *found;
        return platform::S_OK;
      }
      case Arg::Kind::Number:
        // Positions run from 1 to the size, so with three entries 0 and 4 are refused and 3 gives
        // at = 2. An empty collection refuses every number.
        if (index.number < 1 || index.number > static_cast<std::int64_t>(entries.size())) {
          return platform::DISP_E_BADINDEX;
        }
        at = static_cast<std::size_t>(index.number - 1);
        return platform::S_OK;
      default: return platform::DISP_E_TYPEMISMATCH;
    }
  }
  // The order of the checks is part of what is judged, since one call can have several faults: a
  // key already held, given with both before and after, is answered by CTL_E_KEYALREADYEXISTS. The
  // entry goes in only once every check has passed.
  HRESULT Add(const Variant& item, const Arg& key, const Arg& before, const Arg& after) {
    if (key.kind == Arg::Kind::Number || key.kind == Arg::Kind::Neither) return platform::DISP_E_TYPEMISMATCH;
    if (key.kind == Arg::Kind::Key && Find(key.key)) return platform::CTL_E_KEYALREADYEXISTS;
    if (before.kind != Arg::Kind::Missing && after.kind != Arg::Kind::Missing) {
      return platform::CTL_E_ILLEGALFUNCTIONCALL;
    }
    std::size_t at = entries.size();
    if (before.kind != Arg::Kind::Missing || after.kind != Arg::Kind::Missing) {
      std::size_t position = 0;
      if (HRESULT hr = Resolve(before.kind != Arg::Kind::Missing ? before : after, position); platform::Failed(hr)) {
        return hr;
      }
      // With three entries, before 2 resolves to 1 and the new entry becomes the second; after 2
      // also resolves to 1, gives 2, and the new entry becomes the third.
      at = before.kind != Arg::Kind::Missing ? position : position + 1;
    }
    ModelEntry entry{item, std::nullopt};
    if (key.kind == Arg::Kind::Key) entry.key = key.key;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    return platform::S_OK;
  }
};

// ---- Arguments from the input ---------------------------------------------------------------

// Keys that fold alike and keys that differ in the same bit elsewhere, short and long.
constexpr std::string_view kKeys[] = {"a",
                                      "A",
                                      "b",
                                      "ab",
                                      "aB",
                                      "Key1",
                                      "kEY1",
                                      "1",
                                      "",
                                      "@",
                                      "`",
                                      "[",
                                      "{",
                                      "key_",
                                      "key\x7f",
                                      "caf\xc3\xa9",
                                      "CAF\xc3\xa9",
                                      "caf\xc3\x89",
                                      "name^^^^^^^^",
                                      "NAME~~~~~~~~",
                                      "prefix@@@@@@@@suffix",
                                      "PREFIX````````SUFFIX",
                                      "a key too long to be held in the text",
                                      "A KEY TOO LONG TO BE HELD IN THE TEXT"};

// The first byte picks a listed key or sets the length of a raw one, from 0 to 39: with 24 listed,
// 30 takes 6 more bytes and 64 takes none. Past the end of the input Byte gives 0, so a raw key
// keeps its length and ends in NUL characters.
std::string KeyText(fuzz::Input& in) {
  const std::uint8_t k = in.Byte();
  if (k < std::size(kKeys)) return std::string(kKeys[k]);
  std::string raw;
  for (std::size_t n = (k - std::size(kKeys)) % 40; n > 0; --n) raw += static_cast<char>(in.Byte());
  return raw;
}

// What an argument given by reference points at: it lives through the call.
struct Pointed {
  // One field for each by-reference kind that Index, Key and NewItem hand out. Each argument of a
  // call needs a Pointed of its own, or a key and a position could overwrite each other's text.
  std::int16_t small = 0;
  std::int32_t number = 0;
  Bstr text;
  Variant variant;
};

// A position (from -1 to two past the end), a key, by value or by reference, or another value.
Variant Index(fuzz::Input& in, std::size_t size, Arg& arg, Pointed& pointed, bool mayBeMissing) {
  // Both bytes are read whatever the kind, so the position is known before the switch. With a size
  // of 3 the second byte is taken modulo 7, which gives -1 to 5.
  const std::uint8_t kind = in.Byte();
  const auto position = static_cast<std::int32_t>(in.Byte() % (size + 4)) - 1;
  switch (kind % 10) {
    case 0:
      // arg is left alone here, so it must come in as Missing, which a fresh Arg is. Where an
      // index is required the case falls through to a plain number.
      if (mayBeMissing) return platform::Missing();
      [[fallthrough]];
    case 1: arg = {Arg::Kind::Number, position, {}}; return Variant::I4(position);
    case 2: arg = {Arg::Kind::Number, position, {}}; return Variant::I2(static_cast<std::int16_t>(position));
    case 3:
      // As an unsigned byte -1 becomes 255, and the model is told 255 too, not -1.
      arg = {Arg::Kind::Number, static_cast<std::uint8_t>(position), {}};
      return Variant::UI1(static_cast<std::uint8_t>(position));
    case 4:
      pointed.number = position;
      arg = {Arg::Kind::Number, position, {}};
      return Variant::RefI4(&pointed.number);
    case 5:
      arg = {Arg::Kind::Key, 0, KeyText(in)};
      return Variant::Str(Bstr(arg.key));
    case 6:
      arg = {Arg::Kind::Key, 0, KeyText(in)};
      pointed.text = Bstr(arg.key);
      return Variant::RefStr(&pointed.text);
    case 7: arg = {Arg::Kind::Number, 0, {}}; return Variant();  // no value reads as 0
    // True is the number -1 and false is 0, so either is a position out of range.
    case 8: arg = {Arg::Kind::Number, position == 0 ? 0 : -1, {}}; return Variant::Bool(position != 0);
    default: arg = {Arg::Kind::Neither, 0, {}}; return Variant::Null();
  }
}

// A key, none, a null text (the empty key), or a value that is no text.
Variant Key(fuzz::Input& in, Arg& arg, Pointed& pointed) {
  switch (in.Byte() % 6) {
    case 0:
    case 1: arg = {}; return platform::Missing();
    case 2: arg = {Arg::Kind::Key, 0, KeyText(in)}; return Variant::Str(Bstr(arg.key));
    case 3:
      arg = {Arg::Kind::Key, 0, KeyText(in)};
      pointed.text = Bstr(arg.key);
      return Variant::RefStr(&pointed.text);
    // The model takes a null text for the empty key, so a second one, or an added "", must be
    // refused as a key already held.
    case 4: arg = {Arg::Kind::Key, 0, ""}; return Variant::Str(Bstr());
    default: arg = {Arg::Kind::Neither, 0, {}}; return Variant::I4(7);
  }
}

class Thing final : public platform::Implements<platform::IDispatch> {};

// An item, and what the collection stores for it: the value a by-reference item points at.
Variant NewItem(fuzz::Input& in, std::int32_t serial, Variant& stored, Pointed& pointed) {
  // The return value is what is passed to Add, and stored is what the model keeps. They differ
  // only in the two by-reference cases, where stored is the value and not the reference.
  switch (in.Byte() % 6) {
    case 0: stored = Variant::Str(Bstr(KeyText(in))); return stored;
    case 1:
      pointed.small = static_cast<std::int16_t>(serial);
      stored = Variant::I2(pointed.small);
      return Variant::RefI2(&pointed.small);
    case 2:
      pointed.variant = Variant::I4(serial);
      stored = pointed.variant;
      return Variant::RefVariant(&pointed.variant);
    case 3: stored = Variant::Dispatch(platform::Make<Thing>().Get()); return stored;
    case 4: stored = Variant::Null(); return stored;
    default: stored = Variant::I4(serial); return stored;
  }
}

// ---- The collection under test ----------------------------------------------------------------

struct Made {
  // Made and Own have the same members, so Drive and CompareWhole can be written once as templates
  // over either. Made goes through the interface, and Own calls the list directly.
  ComPtr<platform::IKeyedCollection> collection;
  Made() {
    if (platform::Failed(platform::CreateKeyedCollection(platform::IKeyedCollection::iid,
                                                          reinterpret_cast<void**>(collection.Put())))) {
      Fail("no collection");
    }
  }
  HRESULT Add(Variant& item, const Variant& key, const Variant& before, const Variant& after) {
    return collection->Add(item, key, before, after);
  }
  std::int32_t Count() {
    // Starts at -1, which no count can be, so a Count that returns S_OK without writing its result
    // is caught.
    std::int32_t n = -1;
    Expect(collection->Count(&n), platform::S_OK, "Count");
    return n;
  }
  HRESULT Item(const Variant& index, Variant* item) { return collection->Item(index, item); }
  HRESULT Remove(const Variant& index) { return collection->Remove(index); }
  HRESULT NewEnum(platform::IEnumVariant** items) { return collection->NewEnum(items); }
  HRESULT KeyAt(std::int32_t position, Bstr* key) { return collection->KeyAt(position, key); }
  const std::vector<platform::KeyedEntry>& Entries() {
    const auto* entries = platform::KeyedEntries(collection.Get());
    if (entries == nullptr) Fail("KeyedEntries does not read the collection it made");
    return *entries;
  }
  // A null list tells Drive to pass over AddNew and Clear, which the interface is not driven with.
  platform::KeyedList* List() { return nullptr; }
};

struct Own {
  platform::KeyedList list;
  HRESULT Add(Variant& item, const Variant& key, const Variant& before, const Variant& after) {
    return list.Add(item, key, before, after);
  }
  std::int32_t Count() { return list.Count(); }
  HRESULT Item(const Variant& index, Variant* item) { return list.Item(index, item); }
  HRESULT Remove(const Variant& index) { return list.Remove(index); }
  HRESULT NewEnum(platform::IEnumVariant** items) { return list.NewEnum(items); }
  HRESULT KeyAt(std::int32_t position, Bstr* key) { return list.KeyAt(position, key); }
  const std::vector<platform::KeyedEntry>& Entries() { return list.Entries(); }
  platform::KeyedList* List() { return &list; }
};

// An enumerator made, beside what the model says it yields.
struct Enumerator {
  ComPtr<platform::IEnumVariant> items;
  // Copied when the enumerator is made and not touched after, so entries added, removed or cleared
  // later must not show in what it yields.
  std::vector<Variant> snapshot;
  // The index in snapshot of the item the next call to Next must give; at most snapshot.size().
  std::size_t next = 0;
};

Bstr KeyOf(const ModelEntry& entry) { return entry.key ? Bstr(*entry.key) : Bstr(); }

// Null is compared apart from the characters, because no key and an empty key are different
// answers that the text alone need not tell apart.
void ExpectKey(const Bstr& got, const Bstr& expected, const char* what) {
  if (got.IsNull() != expected.IsNull() || got.View() != expected.View()) {
    Fail(std::string(what) + ": the key '" + got.Str() + "' where the model holds '" + expected.Str() + "'");
  }
}

// Reads every entry in several ways and holds the answers against the model. It makes no change to
// the model and asks for none of the subject, so Drive can call it between any two operations.
template <class Subject>
void CompareWhole(Subject& subject, const Model& model) {
  if (subject.Count() != static_cast<std::int32_t>(model.entries.size())) Fail("Count differs from the model's");
  const auto& entries = subject.Entries();
  if (entries.size() != model.entries.size()) Fail("the entries differ in number from the model's");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& expected = model.entries[i];
    ExpectItem(entries[i].item, expected.item, "an entry");
    ExpectKey(entries[i].key, KeyOf(expected), "an entry");
    Variant got;
    Expect(subject.Item(Variant::I4(static_cast<std::int32_t>(i + 1)), &got), platform::S_OK, "Item by position");
    ExpectItem(got, expected.item, "Item by position");
    Bstr key;
    Expect(subject.KeyAt(static_cast<std::int32_t>(i + 1), &key), platform::S_OK, "KeyAt");
    ExpectKey(key, KeyOf(expected), "KeyAt");
    if (!expected.key) continue;
    std::string upper = *expected.key;
    std::string lower = *expected.key;
    for (auto& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
    for (auto& c : lower) c = Folded(c);
    for (const auto& text : {*expected.key, upper, lower}) {
      Expect(subject.Item(Variant::Str(Bstr(text)), &got), platform::S_OK, "Item by key");
      // Find cannot come back empty here: the three texts, such as Key1, KEY1 and key1, fold alike
      // with a key the model holds. As keys are unique, it gives entry i itself.
      ExpectItem(got, model.entries[*model.Find(text)].item, "Item by key");
    }
  }
  ComPtr<platform::IEnumVariant> all;
  Expect(subject.NewEnum(all.Put()), platform::S_OK, "NewEnum");
  for (const auto& entry : model.entries) {
    Variant got;
    std::uint32_t fetched = 0;
    Expect(all->Next(1, &got, &fetched), platform::S_OK, "Next");
    ExpectItem(got, entry.item, "Next");
  }
  Variant past;
  // Set to 7 so that a Next which leaves the number unwritten at the end is caught; it must write
  // 0.
  std::uint32_t fetched = 7;
  Expect(all->Next(1, &past, &fetched), platform::S_FALSE, "Next past the end");
  if (fetched != 0) Fail("Next past the end fetched something");
}

// Each operation is done on the subject and on the model, and the two must agree before the loop
// goes on. An operation cut short by the end of the input still runs, with zeros for the bytes it
// lacks.
template <class Subject>
void Drive(fuzz::Input& in, Subject& subject) {
  Model model;
  std::vector<Enumerator> enumerators;
  std::int32_t serial = 0;
  while (!in.Done()) {
    const std::uint8_t op = in.Byte();
    const std::size_t size = model.entries.size();
    // The by-reference arguments last for this one operation, while the model keeps values; an
    // entry must therefore not go on pointing in here.
    Pointed pointed[4];
    switch (op % 13) {
      case 0: {  // Add
        Variant stored;
        Variant item = NewItem(in, ++serial, stored, pointed[0]);
        Arg key, before, after;
        // Each argument is read in a statement of its own. Inside one call the order of evaluation
        // would not be fixed, and the same bytes could mean different arguments.
        const Variant k = Key(in, key, pointed[1]);
        const Variant b = Index(in, size, before, pointed[2], true);
        const Variant a = Index(in, size, after, pointed[3], true);
        Expect(subject.Add(item, k, b, a), model.Add(stored, key, before, after), "Add");
        break;
      }
      case 1:
        if (subject.Count() != static_cast<std::int32_t>(size)) Fail("Count differs from the model's");
        break;
      case 2: {  // Item
        Arg index;
        const Variant i = Index(in, size, index, pointed[0], false);
        Variant got;
        std::size_t at = 0;
        const HRESULT expected = model.Resolve(index, at);
        Expect(subject.Item(i, &got), expected, "Item");
        if (platform::Succeeded(expected)) ExpectItem(got, model.entries[at].item, "Item");
        break;
      }
      case 3: {  // Remove
        Arg index;
        const Variant i = Index(in, size, index, pointed[0], false);
        std::size_t at = 0;
        const HRESULT expected = model.Resolve(index, at);
        Expect(subject.Remove(i), expected, "Remove");
        if (platform::Succeeded(expected)) model.entries.erase(model.entries.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      }
      case 4: {  // KeyAt
        const auto position = static_cast<std::int32_t>(in.Byte() % (size + 4)) - 1;
        Bstr key;
        const bool held = position >= 1 && position <= static_cast<std::int32_t>(size);
        Expect(subject.KeyAt(position, &key), held ? platform::S_OK : platform::DISP_E_BADINDEX, "KeyAt");
        if (held) ExpectKey(key, KeyOf(model.entries[static_cast<std::size_t>(position) - 1]), "KeyAt");
        break;
      }
      case 5: {  // NewEnum: a snapshot of the items
        if (enumerators.size() == 4) enumerators.erase(enumerators.begin());
        Enumerator e;
        Expect(subject.NewEnum(e.items.Put()), platform::S_OK, "NewEnum");
        for (const auto& entry : model.entries) e.snapshot.push_back(entry.item);
        enumerators.push_back(std::move(e));
        break;
      }
      case 6:
      case 7:
      case 8:
      case 9: {  // Next, Skip, Reset, Clone of an enumerator
        // Both bytes are read before the test for an empty list, so these four operations take
        // three bytes whether or not they find an enumerator.
        const std::uint8_t which = in.Byte();
        const std::uint32_t count = in.Byte() % 5;
        if (enumerators.empty()) break;
        Enumerator& e = enumerators[which % enumerators.size()];
        const std::size_t left = e.snapshot.size() - e.next;
        if (op % 13 == 6) {
          Variant got[4];
          std::uint32_t fetched = 99;
          // With 2 items left, a count of 4 must fetch 2 and return S_FALSE; a count of 0 returns
          // S_OK even at the end.
          const std::size_t n = std::min<std::size_t>(count, left);
          Expect(e.items->Next(count, got, &fetched), n == count ? platform::S_OK : platform::S_FALSE, "Next");
          if (fetched != n) Fail("Next fetched another number of items than the snapshot has left");
          for (std::size_t i = 0; i < n; ++i) ExpectItem(got[i], e.snapshot[e.next + i], "Next");
          e.next += n;
        } else if (op % 13 == 7) {
          Expect(e.items->Skip(count), count <= left ? platform::S_OK : platform::S_FALSE, "Skip");
          e.next += std::min<std::size_t>(count, left);
        } else if (op % 13 == 8) {
          Expect(e.items->Reset(), platform::S_OK, "Reset");
          e.next = 0;
        } else if (enumerators.size() < 4) {
          // The copy starts at the position of the one it is made from and moves apart from it
          // afterwards. The push_back may move the enumerators in memory, so e must not be used
          // after it.
          Enumerator copy{{}, e.snapshot, e.next};
          Expect(e.items->Clone(copy.items.Put()), platform::S_OK, "Clone");
          enumerators.push_back(std::move(copy));
        }
        break;
      }
      case 10: {  // AddNew: at the end, under a key no entry holds (the caller's promise)
        // The key is read before the break, so the same bytes are taken with or without a list.
        const std::string key = KeyText(in);
        auto* list = subject.List();
        if (list == nullptr || model.Find(key)) break;
        list->AddNew(Variant::I4(++serial), Bstr(key));
        model.entries.push_back({Variant::I4(serial), key});
        break;
      }
      case 11: {  // Clear: the entries go, keys kept and items dropped, into what held others
        auto* list = subject.List();
        if (list == nullptr) break;
        // Clear is handed 0 to 2 stale entries, so the sizes can differ in either direction and an
        // old item or key left behind would be seen.
        std::vector<platform::KeyedEntry> emptied(in.Byte() % 3, platform::KeyedEntry{Variant::I4(-1), Bstr("old")});
        list->Clear(emptied);
        if (emptied.size() != model.entries.size()) Fail("Clear handed over another number of entries");
        for (std::size_t i = 0; i < emptied.size(); ++i) {
          ExpectItem(emptied[i].item, Variant(), "an entry cleared");
          ExpectKey(emptied[i].key, KeyOf(model.entries[i]), "an entry cleared");
        }
        model.entries.clear();
        break;
      }
      default: CompareWhole(subject, model);
    }
  }
  CompareWhole(subject, model);
}

void Run(const std::uint8_t* data, std::size_t size) {
  // Counted before the subject exists and again after the inner blocks have destroyed it, along
  // with the enumerators and arguments that live in Drive.
  const long alive = platform::LiveObjects();
  fuzz::Input in(data, size);
  // An even first byte chooses Made and an odd one Own. An empty input reads as 0, so it checks a
  // Made with no entries.
  if ((in.Byte() & 1) == 0) {
    Made made;
    Drive(in, made);
  } else {
    Own own;
    Drive(in, own);
  }
  if (platform::LiveObjects() != alive) Fail("objects left alive");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::OnItsOwnThread([&] { Run(data, size); });
  return 0;
}
