// The keyed collection behaves as the automation collection: 1-based positions, keys without letter case,
// insertion before or after an item, enumeration in order, items stored by value.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/contract.h"
#include "platform/keyed_collection.h"
#include "test_support.h"

namespace keyed_collection_test {

using platform::Bstr;
using platform::ComPtr;
using platform::HRESULT;
using platform::Missing;
using platform::S_OK;
using platform::Variant;
using platform_tests::LeakCheckedTest;
using TextList = std::vector<std::string>;

// Runs a keyed collection through its interface pointer and, in the last two tests, a KeyedList
// directly. The fixture makes a new collection for each test, and its helpers turn calls that give
// a status and an out parameter into plain values to compare. Texts reads the whole order back
// through an enumerator, so it shows the effect of insertions and removals. The two tests with
// many keys change a plain vector in step with the collection and compare both after each batch of
// changes.
Variant Str(const char* s) { return Variant::Str(Bstr(s)); }

class KeyedCollectionTest : public LeakCheckedTest {
 protected:
  // The before-and-after test also calls this by hand, once per case, to get an empty collection
  // in the middle of a test.
  void SetUp() override {
    ASSERT_HR(platform::CreateKeyedCollection(platform::IKeyedCollection::iid, reinterpret_cast<void**>(items.Put())),
              S_OK);
  }
  // The collection and the items it holds must be released before the base class's teardown runs,
  // as the member itself would outlive that call.
  void TearDown() override {
    items.Reset();
    LeakCheckedTest::TearDown();
  }

  // The item comes by value, so a test can pass a temporary and items->Add still gets a named
  // Variant. Arguments left out go on as Missing(), so Add(x) appends without a key.
  HRESULT Add(Variant item, const Variant& key = Missing(), const Variant& before = Missing(),
              const Variant& after = Missing()) {
    return items->Add(item, key, before, after);
  }
  std::int32_t Count() {
    // No count is negative, so a call that fails to write the result shows up as -1.
    std::int32_t n = -1;
    EXPECT_HR(items->Count(&n), S_OK);
    return n;
  }
  Variant Item(const Variant& index) {
    Variant out;
    EXPECT_HR(items->Item(index, &out), S_OK);
    return out;
  }
  // The items in order, as their text.
  TextList Texts() {
    ComPtr<platform::IEnumVariant> e;
    EXPECT_HR(items->NewEnum(e.Put()), S_OK);
    std::vector<std::string> out;
    Variant v;
    std::uint32_t fetched = 0;
    // The test of e keeps a failed NewEnum from becoming a call through a null pointer. The loop
    // stops at the first status other than S_OK, which for a request of one item means the end.
    while (e && e->Next(1, &v, &fetched) == S_OK && fetched == 1) {
      Bstr s;
      EXPECT_HR(platform::ToStr(v, s), S_OK);
      out.push_back(s.Str());
    }
    return out;
  }

  ComPtr<platform::IKeyedCollection> items;
};


TEST_F(KeyedCollectionTest, PositionsCountFromOne) {
  for (const char* s : {"a", "b", "c"}) ASSERT_HR(Add(Str(s)), S_OK);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Item(Variant::I2(1)), Str("a"));
  EXPECT_EQ(Item(Variant::I4(3)), Str("c"));

  Variant out;
  // With three items the valid positions are 1 to 3, so these lie just below, just above and at a
  // negative number. Item and Remove must refuse them alike.
  for (const Variant& bad : {Variant::I2(0), Variant::I2(4), Variant::I4(-1)}) {
    SCOPED_TRACE(bad.Describe());
    EXPECT_HR(items->Item(bad, &out), platform::DISP_E_BADINDEX);
    EXPECT_HR(items->Remove(bad), platform::DISP_E_BADINDEX);
  }
  EXPECT_EQ(Count(), 3);

  // Positions close up after a removal: "c" moves from 3 to 2, which leaves 3 out of range.
  EXPECT_HR(items->Remove(Variant::I2(2)), S_OK);
  EXPECT_EQ(Texts(), (TextList{"a", "c"}));
  EXPECT_HR(items->Item(Variant::I2(3), &out), platform::DISP_E_BADINDEX) << "Count + 1 after a removal";
}

TEST_F(KeyedCollectionTest, KeysIgnoreLetterCase) {
  ASSERT_HR(Add(Str("first"), Str("Alpha")), S_OK);
  ASSERT_HR(Add(Str("second")), S_OK);
  EXPECT_EQ(Item(Str("ALPHA")), Str("first"));
  EXPECT_EQ(Item(Str("alpha")), Str("first"));

  EXPECT_HR(Add(Str("again"), Str("aLPHA")), platform::CTL_E_KEYALREADYEXISTS);
  EXPECT_EQ(Count(), 2) << "a refused Add adds nothing";

  Variant out;
  // An unknown key gives another status than a position out of range, which is DISP_E_BADINDEX.
  EXPECT_HR(items->Item(Str("beta"), &out), platform::CTL_E_ILLEGALFUNCTIONCALL);
  EXPECT_HR(items->Remove(Str("beta")), platform::CTL_E_ILLEGALFUNCTIONCALL);

  Bstr key;
  EXPECT_HR(items->KeyAt(1, &key), S_OK);
  EXPECT_EQ(key, "Alpha") << "the key is kept as it was given";
  EXPECT_HR(items->KeyAt(2, &key), S_OK);
  EXPECT_TRUE(key.IsNull()) << "an item added without a key";

  // Removing by key frees the key for a new item.
  EXPECT_HR(items->Remove(Str("ALPHA")), S_OK);
  EXPECT_EQ(Texts(), (TextList{"second"}));
  EXPECT_HR(Add(Str("third"), Str("alpha")), S_OK);
  EXPECT_EQ(Item(Str("Alpha")), Str("third"));
}

// Only A to Z fold. Bytes that differ in the same bit (0x20) elsewhere make different keys: the
// neighbours of A and Z, other punctuation, DEL, the second byte of a two-byte letter; in short
// keys, keys of a word and more, and beside letters that do fold.
TEST_F(KeyedCollectionTest, OnlyAToZFold) {
  // For example, "@" is 0x40 and "`" is 0x60, while "_" is 0x5F and DEL is 0x7F. Folding by
  // setting bit 0x20 in every byte would make each pair one key. The last pair has letters that do
  // fold around eight bytes that must not.
  const std::pair<const char*, const char*> pairs[] = {
      {"@", "`"},
      {"[", "{"},
      {"a\\b", "a|b"},
      {"key_", "key\x7F"},
      {"caf\xC3\x89", "caf\xC3\xA9"},
      {"Key@", "kEY`"},
      {"name^^^^^^^^", "name~~~~~~~~"},
      {"prefix@@@@@@@@suffix", "PREFIX````````SUFFIX"},
  };
  for (const auto& [one, other] : pairs) {
    SCOPED_TRACE(one);
    ASSERT_HR(Add(Str("one"), Str(one)), S_OK);
    // Both keys are held at once: if they folded together, this second Add would be refused as a
    // duplicate.
    ASSERT_HR(Add(Str("other"), Str(other)), S_OK);
    EXPECT_EQ(Item(Str(one)), Str("one"));
    EXPECT_EQ(Item(Str(other)), Str("other"));
    // Removal must also tell the two apart. Taking both out leaves the collection empty for the
    // next pair.
    EXPECT_HR(items->Remove(Str(one)), S_OK);
    EXPECT_EQ(Texts(), (TextList{"other"}));
    EXPECT_HR(items->Remove(Str(other)), S_OK);
    EXPECT_EQ(Count(), 0);
  }
}

TEST_F(KeyedCollectionTest, BeforeAndAfterByPositionOrKey) {
  // A row gives the arguments of one Add into a, b, c and the whole order expected afterwards. A
  // refused Add must leave that order as it was.
  struct Case {
    const char* label;
    Variant before;
    Variant after;
    HRESULT hr;
    TextList result;
  };
  // The new item takes the position named by Before and pushes the old one back: Before:=3 puts it
  // at 3 and "c" at 4. After:=1 puts it at 2. Only "a" and "b" have keys, and the rows name them
  // in other letter cases too.
  const Case cases[] = {
      {"Before:=1", Variant::I2(1), Missing(), S_OK, {"new", "a", "b", "c"}},
      {"Before:=3", Variant::I4(3), Missing(), S_OK, {"a", "b", "new", "c"}},
      {"After:=1", Missing(), Variant::I2(1), S_OK, {"a", "new", "b", "c"}},
      {"After:=3", Missing(), Variant::I2(3), S_OK, {"a", "b", "c", "new"}},
      {"Before:=\"KB\"", Str("KB"), Missing(), S_OK, {"a", "new", "b", "c"}},
      {"After:=\"ka\"", Missing(), Str("ka"), S_OK, {"a", "new", "b", "c"}},
      {"After:=\"kb\"", Missing(), Str("kb"), S_OK, {"a", "b", "new", "c"}},
      {"Before and After", Variant::I2(1), Variant::I2(2), platform::CTL_E_ILLEGALFUNCTIONCALL, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Without a fresh collection the keys "ka" and "kb" would be refused as duplicates in the
    // second case.
    items.Reset();
    SetUp();
    ASSERT_HR(Add(Str("a"), Str("ka")), S_OK);
    ASSERT_HR(Add(Str("b"), Str("kb")), S_OK);
    ASSERT_HR(Add(Str("c")), S_OK);
    EXPECT_HR(Add(Str("new"), Missing(), c.before, c.after), c.hr);
    EXPECT_EQ(Texts(), c.result);
  }
}

// The collection indexes its keys: every key must stay found, in any letter case, and refused
// again, while the index grows, entries go in before others and come out in the middle.
TEST_F(KeyedCollectionTest, ManyKeysStayFoundAsEntriesComeAndGo) {
  std::vector<std::pair<std::string, std::string>> model;  // key ("" for none) and item, in order
  auto upper = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  // Compares the order first, then finds each key in upper case and tries to add it again. The
  // count comes last, so that it also covers those refused Adds.
  auto check = [&](const std::string& when) {
    SCOPED_TRACE(when);
    TextList order;
    for (const auto& [key, item] : model) order.push_back(item);
    EXPECT_EQ(Texts(), order);
    for (const auto& [key, item] : model) {
      if (key.empty()) continue;
      EXPECT_EQ(Item(Str(upper(key).c_str())), Str(item.c_str())) << key;
      EXPECT_HR(Add(Str("again"), Str(upper(key).c_str())), platform::CTL_E_KEYALREADYEXISTS) << key;
    }
    EXPECT_EQ(Count(), static_cast<std::int32_t>(model.size())) << "refused Adds add nothing";
  };
  for (int i = 0; i < 40; ++i) {
    const std::string item = "item" + std::to_string(i);
    // Every fifth item, from item4 to item39, has no key, so positions and keyed entries do not
    // run in step.
    const std::string key = i % 5 == 4 ? "" : "Key" + std::to_string(i);
    ASSERT_HR(Add(Str(item.c_str()), key.empty() ? Missing() : Str(key.c_str())), S_OK);
    model.emplace_back(key, item);
  }
  check("added at the end");

  ASSERT_HR(Add(Str("front"), Str("Front"), Variant::I2(1)), S_OK);
  model.insert(model.begin(), {"Front", "front"});
  ASSERT_HR(Add(Str("middle"), Str("Middle"), Str("key20")), S_OK);
  // "Front" moved everything back by one, so key20 stood at index 21. The new entry takes that
  // index.
  model.insert(model.begin() + 21, {"Middle", "middle"});
  check("added before others");

  ASSERT_HR(items->Remove(Str("KEY7")), S_OK);
  // Index 0 is "Front" and Key0 is at 1, so Key7 is at 8. Position 3 is then index 2, which holds
  // Key1.
  model.erase(model.begin() + 8);
  ASSERT_HR(items->Remove(Variant::I2(3)), S_OK);
  model.erase(model.begin() + 2);
  Variant out;
  // The removed key must be gone from the index before it is used again, this time for an entry at
  // the end.
  EXPECT_HR(items->Item(Str("key7"), &out), platform::CTL_E_ILLEGALFUNCTIONCALL);
  ASSERT_HR(Add(Str("seven"), Str("key7")), S_OK);
  model.emplace_back("key7", "seven");
  check("removed from the middle and a key used again");

  // Each removal at the front shifts the position of all that remain. From 41 entries this leaves
  // item35 to item39 and "seven", five of them with keys.
  while (model.size() > 6) {
    ASSERT_HR(items->Remove(Variant::I2(1)), S_OK);
    model.erase(model.begin());
  }
  check("down to a few keys");
}

TEST_F(KeyedCollectionTest, EnumeratorYieldsASnapshotInOrder) {
  for (std::int16_t i = 1; i <= 3; ++i) ASSERT_HR(Add(Variant::I2(i)), S_OK);
  ComPtr<platform::IEnumVariant> e;
  ASSERT_HR(items->NewEnum(e.Put()), S_OK);
  // The enumerator must not yield this fourth item: the calls below run out after three.
  ASSERT_HR(Add(Variant::I2(4)), S_OK);  // after the enumerator was made

  Variant got[2];
  // Starts at a value no call here should give, so a Next that leaves it unwritten is noticed.
  std::uint32_t fetched = 99;
  EXPECT_HR(e->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[0], Variant::I2(1));
  EXPECT_EQ(got[1], Variant::I2(2));

  // S_FALSE means fewer items than asked for, not none: the last item is still delivered, and only
  // fetched tells this from the empty result below.
  EXPECT_HR(e->Next(2, got, &fetched), platform::S_FALSE) << "only one was left";
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(got[0], Variant::I2(3));

  EXPECT_HR(e->Next(1, got, &fetched), platform::S_FALSE);
  EXPECT_EQ(fetched, 0u);

  EXPECT_HR(e->Reset(), S_OK);
  // Skipping two from the start passes 1 and 2, so the next item is 3.
  EXPECT_HR(e->Skip(2), S_OK);
  EXPECT_HR(e->Next(1, got, &fetched), S_OK);
  EXPECT_EQ(got[0], Variant::I2(3));
}

TEST_F(KeyedCollectionTest, ByReferenceItemIsStoredAsTheValueItPointsAt) {
  std::int16_t local = 5;
  Variant wrapped = Variant::Str(Bstr("before"));
  Bstr key = "k";
  ASSERT_HR(Add(Variant::RefI2(&local)), S_OK);
  ASSERT_HR(Add(Variant::RefVariant(&wrapped), Variant::RefStr(&key)), S_OK);
  // Both sources change after the Adds, wrapped even in type. A collection that kept the
  // references would now give 9 and 1 instead of 5 and "before".
  local = 9;
  wrapped = Variant::I4(1);

  EXPECT_EQ(Item(Variant::I2(1)), Variant::I2(5));
  EXPECT_EQ(Item(Str("K")), Str("before"));
}

TEST_F(KeyedCollectionTest, ObjectItemLivesAsLongAsTheCollectionHoldsIt) {
  // Taken once the fixture's collection exists, so the later counts differ only by the Thing.
  const long before = platform::LiveObjects();
  {
    // The block ends the test's own reference, which leaves the collection's as the one that keeps
    // the object alive.
    auto thing = platform::Make<platform_tests::Thing>();
    ASSERT_HR(Add(Variant::Dispatch(thing.Get()), Str("obj")), S_OK);
  }
  EXPECT_EQ(platform::LiveObjects(), before + 1);
  Variant out = Item(Str("obj"));
  EXPECT_EQ(out.Vt(), platform::VT_DISPATCH);
  EXPECT_NE(out.GetDispatch(), nullptr);
  // This Variant holds a reference too. It must be dropped before the last count, or the object
  // would outlive its removal from the collection.
  out = Variant();
  EXPECT_HR(items->Remove(Str("obj")), S_OK);
  EXPECT_EQ(platform::LiveObjects(), before);
}

// Entries appended by AddNew are indexed only once a key is looked up: until then, and after,
// insertions and removals by position keep every key found, and refused again in any case.
TEST(KeyedList, EntriesAddedUnindexedAreFoundOnceLookedUp) {
  platform::KeyedList list;
  std::vector<std::string> items;  // in order; each keyed by its own text but "unkeyed"
  // AddNew does not report a duplicate by status, so callers of this helper must pass a key not
  // yet in the list.
  auto add = [&](const std::string& key) {
    list.AddNew(Str(key.c_str()), Bstr(key));
    items.push_back(key);
  };
  // The look-ups by key in here make the index, so the first call of check ends the unindexed
  // state. Each entry is read by position and then by its key in upper case.
  auto check = [&](const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(list.Count(), static_cast<std::int32_t>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
      Variant item;
      EXPECT_HR(list.Item(Variant::I4(static_cast<std::int32_t>(i + 1)), &item), S_OK);
      EXPECT_EQ(item, Str(items[i].c_str()));
      if (items[i] == "unkeyed") continue;
      std::string upper = items[i];
      for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_HR(list.Item(Str(upper.c_str()), &item), S_OK) << items[i];
      EXPECT_EQ(item, Str(items[i].c_str()));
      Variant again = Str("again");
      EXPECT_HR(list.Add(again, Str(upper.c_str()), Missing(), Missing()), platform::CTL_E_KEYALREADYEXISTS);
    }
  };
  for (int i = 0; i < 40; ++i) add("key" + std::to_string(i));  // more than the first table holds
  Variant unkeyed = Str("unkeyed");
  // Adding without a key and removing by position need no key look-up, so the entries move while
  // still unindexed. Position 3 is then key1, after "unkeyed" and key0.
  ASSERT_HR(list.Add(unkeyed, Missing(), Variant::I2(1), Missing()), S_OK);
  items.insert(items.begin(), "unkeyed");
  ASSERT_HR(list.Remove(Variant::I2(3)), S_OK);
  items.erase(items.begin() + 2);
  check("moved by position before the first look-up");

  for (int i = 40; i < 80; ++i) add("key" + std::to_string(i));  // the index grows as they come
  ASSERT_HR(list.Remove(Str("KEY5")), S_OK);
  items.erase(std::find(items.begin(), items.end(), "key5"));
  check("appended to an index");

  // The vector starts with three entries to show that Clear replaces what it held: its size must
  // become that of the list. The entries come back in order with their keys, but with empty items.
  std::vector<platform::KeyedEntry> emptied(3);
  list.Clear(emptied);
  ASSERT_EQ(emptied.size(), items.size());
  EXPECT_TRUE(emptied[0].key.IsNull());
  EXPECT_EQ(emptied[1].key, Bstr("key0"));
  EXPECT_TRUE(emptied[1].item.IsEmpty());
  items.clear();
  check("cleared");
  add("key1");
  Variant item;
  // The old index must not answer for entries that were cleared: key0 is unknown again, while key1
  // was just added anew.
  EXPECT_HR(list.Item(Str("key0"), &item), platform::CTL_E_ILLEGALFUNCTIONCALL);
  check("added to after cleared");
}

// AddNew trusts its caller that no entry holds the key; the checking builds check it, before and
// after the index is made, in any letter case.
TEST(KeyedListDeathTest, TheCheckingBuildsRefuseAKeyAddedNewThatAnEntryHolds) {
  if (!DD_CHECKED) GTEST_SKIP() << "only a debug or sanitized build checks the key";
  platform::KeyedList list;
  list.AddNew(Str("a"), Bstr("first"));
  Variant unkeyed = Str("unkeyed");
  // An entry without a key stands in the list too, so the check for duplicates has to cope with a
  // null key.
  ASSERT_HR(list.Add(unkeyed, Missing(), Missing(), Missing()), S_OK);
  const std::string held = "broken promise at .*: AddNew takes a key no entry holds";
  // The statement runs in a child process, so the refused AddNew leaves this process's list as it
  // was. That is why the final count is 3: "first", the one without a key, and "second".
  EXPECT_DEATH(list.AddNew(Str("b"), Bstr("FIRST")), held) << "unindexed";
  Variant item;
  ASSERT_HR(list.Item(Str("first"), &item), S_OK);  // makes the index
  EXPECT_DEATH(list.AddNew(Str("b"), Bstr("First")), held) << "indexed";
  list.AddNew(Str("b"), Bstr("second"));
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace keyed_collection_test
