// The reference host itself: what its objects keep, how its lists insert, how it resolves items,
// and how its record and failure switch behave.
#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/keyed_collection.h"
#include "platform/registry.h"
#include "host/classes.h"
#include "refhost/scripted.h"
#include "refhost/text.h"
#include "refhost/values.h"
#include "tests/support/server_fixture.h"

namespace refhost_test {

using host::ItemKind;
using platform::Bstr;
using platform::ComPtr;

class ReferenceHost : public testing_support::ServerTest {
 protected:
  ComPtr<host::IItemRef> Ref(const char* name) {
    ComPtr<host::IItemRef> ref;
    EXPECT_EQ(platform::CreateInstance(host::CLSID_ItemRef, ref), platform::S_OK);
    Bstr n(name);
    std::int32_t kind = 4;
    EXPECT_EQ(ref->Init(n, kind), platform::S_OK);
    return ref;
  }
};

TEST_F(ReferenceHost, ListsInsertByBeforeAndAfter) {
  ComPtr<host::IItemRefList> list;
  ASSERT_EQ(platform::CreateInstance(host::CLSID_ItemRefList, list), platform::S_OK);
  auto* impl = refhost::Impl<refhost::ItemRefList>(list.Get());
  struct Step {
    const char* name;
    std::int32_t before, after;
    platform::HRESULT status;
    std::vector<std::string> after_step;
  };
  const Step steps[] = {
      {"a", 1, 0, platform::S_OK, {"a"}},  // in front, also of an empty list
      {"b", 0, 0, platform::S_OK, {"a", "b"}},
      {"c", 1, 0, platform::S_OK, {"c", "a", "b"}},
      {"d", 0, 1, platform::S_OK, {"c", "d", "a", "b"}},
      {"e", 0, 4, platform::S_OK, {"c", "d", "a", "b", "e"}},
      {"f", 3, 0, platform::S_OK, {"c", "d", "f", "a", "b", "e"}},
      {"g", 8, 0, platform::DISP_E_BADINDEX, {"c", "d", "f", "a", "b", "e"}},
      {"h", 0, 7, platform::DISP_E_BADINDEX, {"c", "d", "f", "a", "b", "e"}},
      {"i", 1, 1, platform::E_INVALIDARG, {"c", "d", "f", "a", "b", "e"}},
  };
  for (const auto& s : steps) {
    auto ref = Ref(s.name);
    std::int32_t before = s.before;
    std::int32_t after = s.after;
    EXPECT_EQ(list->Add(ref.Ref(), before, after), s.status) << s.name;
    EXPECT_EQ(impl->Names(), s.after_step) << s.name;
  }
}

TEST_F(ReferenceHost, TheKernelResolvesRegisteredItemsAndGivesTheirValues) {
  ASSERT_EQ(host->RegisterAll(model.Get()), platform::S_OK);
  ASSERT_TRUE(host->SetValue("sensor_1_type", platform::Variant::I2(3)));
  EXPECT_FALSE(host->SetValue("root_menu", platform::Variant::I2(3)));  // a menu, not a variable

  auto resolve = [&](const char* name, std::int32_t kind) {
    ComPtr<host::IItemRef> ref;
    EXPECT_EQ(platform::CreateInstance(host::CLSID_ItemRef, ref), platform::S_OK);
    Bstr n(name);
    EXPECT_EQ(ref->Init(n, kind), platform::S_OK);
    ComPtr<host::IVarAttrs> var;
    EXPECT_EQ(host->KernelObject()->ResolveVariable(ref.Ref(), var.Put()), platform::S_OK);
    return var;
  };
  auto var = resolve("sensor_1_type", 0);
  ASSERT_TRUE(var);
  platform::Variant value;
  ASSERT_EQ(var->GetValue(&value), platform::S_OK);
  EXPECT_EQ(value, platform::Variant::I2(3));
  // The same object every time, and Nothing for what is no variable.
  EXPECT_EQ(resolve("sensor_1_type", 0).Get(), var.Get());
  EXPECT_FALSE(resolve("root_menu", 0));
  EXPECT_FALSE(resolve("no_such_variable", 0));

  ComPtr<host::IItem> item;
  ASSERT_EQ(var->GetItem(item.Put()), platform::S_OK);
  ComPtr<host::IVarAttrs> again;
  ASSERT_EQ(item->GetVarAttrs(again.Put()), platform::S_OK);
  EXPECT_EQ(again.Get(), var.Get());
  ComPtr<host::IArrayAttrs> notAnArray;
  ASSERT_EQ(item->GetArrayAttrs(notAnArray.Put()), platform::S_OK);
  EXPECT_FALSE(notAnArray);
}

TEST_F(ReferenceHost, FreshObjectsCarryTheirReferenceWithoutARecord) {
  auto obj = host->FreshAttrs(ItemKind::COLLECTION, "analog_io");
  EXPECT_TRUE(host->Rec().Calls().empty());
  const auto dump = refhost::DumpObject(obj.Get());
  EXPECT_EQ(dump["ItemRef"]["Name"], "analog_io");
  EXPECT_EQ(dump["ItemRef"]["Kind"], "COLLECTION");
  EXPECT_FALSE(host->FreshAttrs(ItemKind::EDIT_DISPLAY, "x"));
}

TEST_F(ReferenceHost, TheFailureSwitchCountsMatchingCallsOnce) {
  auto a = Ref("a");
  auto b = Ref("b");
  host->Rec().ClearCalls();
  host->Rec().FailNth(2, platform::E_ABORT, "GetName");
  Bstr name;
  std::int32_t kind = 0;
  EXPECT_EQ(a->GetKind(&kind), platform::S_OK);
  EXPECT_EQ(a->GetName(&name), platform::S_OK);
  EXPECT_EQ(b->GetName(&name), platform::E_ABORT);
  EXPECT_EQ(b->GetName(&name), platform::S_OK);
  const auto lines = host->Rec().Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], host->Rec().NameOf(b.Get()) + ".GetName() -> E_ABORT");

  // A failing creation makes no object.
  host->Rec().FailNth(1, platform::E_OUTOFMEMORY);
  ComPtr<host::IItemRef> none;
  EXPECT_EQ(platform::CreateInstance(host::CLSID_ItemRef, none), platform::E_OUTOFMEMORY);
  EXPECT_FALSE(none);
  EXPECT_EQ(host->Rec().Lines().back(), "new ItemRef -> E_OUTOFMEMORY");
}

TEST_F(ReferenceHost, TheErrorLogKeepsMessagesInOrder) {
  ComPtr<host::IErrorLog> log;
  ASSERT_EQ(host->Model()->GetErrorLog(log.Put()), platform::S_OK);
  for (const char* m : {"first", "second"}) {
    Bstr message(m);
    ASSERT_EQ(log->AddError(message), platform::S_OK);
  }
  EXPECT_EQ(host->Log().Messages(), (std::vector<std::string>{"first", "second"}));
}

// Each hand-over's collection follows the keys of the one before it: a key repeated in another
// case is still refused, wherever the keys stop following, and keys stay found by name.
TEST_F(ReferenceHost, HandOversRefuseARepeatedKeyAsTheKeysBeforeThemChange) {
  struct Step {
    const char* key;
    const char* removed;  // before the key is added
    platform::HRESULT status;
  };
  constexpr platform::HRESULT ok = platform::S_OK;
  constexpr platform::HRESULT taken = platform::CTL_E_KEYALREADYEXISTS;
  const char* const longKey = "long_local_name_beyond_an_inline_text";
  const std::vector<std::vector<Step>> handOvers = {
      {{"a", nullptr, ok}, {"b", nullptr, ok}, {longKey, nullptr, ok}},
      {{"a", nullptr, ok}, {"b", nullptr, ok}, {"A", nullptr, taken}, {longKey, nullptr, ok}},
      {{"a", nullptr, ok}, {"b", nullptr, ok}, {"LONG_LOCAL_NAME_BEYOND_AN_INLINE_TEXT", nullptr, ok}, {longKey, nullptr, taken}},
      {{"a", nullptr, ok}, {"b", "a", ok}, {"a", nullptr, ok}, {"B", nullptr, taken}},
      {{"b", nullptr, ok}, {"a", nullptr, ok}, {"B", nullptr, taken}, {"c", nullptr, ok}},
  };
  for (std::size_t n = 0; n < handOvers.size(); ++n) {
    ComPtr<platform::IKeyedCollection> locals;
    ASSERT_EQ(platform::CreateInstance(platform::CLSID_KeyedCollection, locals), platform::S_OK);
    std::vector<std::string> held;
    for (const auto& step : handOvers[n]) {
      if (step.removed != nullptr) {
        ASSERT_EQ(locals->Remove(platform::Variant::Str(Bstr(step.removed))), platform::S_OK);
        held.erase(std::find(held.begin(), held.end(), step.removed));
      }
      platform::Variant item = platform::Variant::I4(static_cast<std::int32_t>(held.size()));
      EXPECT_EQ(locals->Add(item, platform::Variant::Str(Bstr(step.key)), platform::Missing(), platform::Missing()),
                step.status)
          << "hand-over " << n << ", " << step.key;
      if (step.status == platform::S_OK) held.emplace_back(step.key);
    }
    std::int32_t count = 0;
    ASSERT_EQ(locals->Count(&count), platform::S_OK);
    ASSERT_EQ(count, static_cast<std::int32_t>(held.size())) << "hand-over " << n;
    for (std::size_t i = 0; i < held.size(); ++i) {
      Bstr key;
      ASSERT_EQ(locals->KeyAt(static_cast<std::int32_t>(i + 1), &key), platform::S_OK);
      EXPECT_EQ(key, Bstr(held[i]));
      platform::Variant item;
      EXPECT_EQ(locals->Item(platform::Variant::Str(Bstr(held[i])), &item), platform::S_OK) << held[i];
    }
  }
}

}  // namespace refhost_test

namespace refhost_test {

// The host's lookups by name, by variable id and by command number, after items are registered
// again and after a command's number changes.
TEST_F(ReferenceHost, LookupsFollowRegistrationsAndNumbers) {
  ASSERT_EQ(host->RegisterAll(model.Get()), platform::S_OK);
  host->FillOnDemand(model.Get());
  const auto firstId = host->VariableId("loopCurrent");
  ASSERT_TRUE(firstId.has_value());
  auto* first = host->Variable("loopCurrent");
  ASSERT_NE(first, nullptr);

  // Registered again: name lookups find the latest, the id stays that of the first.
  auto again = host->FreshAttrs(ItemKind::VARIABLE, "loopCurrent");
  ComPtr<host::IItem> item;
  ASSERT_EQ(again.As(item), platform::S_OK);
  ASSERT_EQ(host->Items().Add(item.Ref()), platform::S_OK);
  auto* latest = refhost::Impl<refhost::VarAttrs>(again.Get());
  EXPECT_EQ(host->Variable("loopCurrent"), latest);
  EXPECT_EQ(host->VariableId("loopCurrent"), firstId);
  EXPECT_EQ(host->VariableById(*firstId), first);
  EXPECT_EQ(host->VariableById(static_cast<std::int32_t>(host->Items().VariableObjects().size())), latest);
  EXPECT_EQ(host->VariableById(0), nullptr);
  EXPECT_EQ(host->Items().KindOf("loopCurrent"), ItemKind::VARIABLE);

  // Commands are found by the number they carry now.
  const auto text = host->ResponseText(40, 3);
  ASSERT_TRUE(text.has_value());
  auto* cmd = refhost::Impl<refhost::CmdAttrs>(
      host->Items().Find("enter_exit_fixed_pv_current_mode", ItemKind::COMMAND).Get());
  ASSERT_NE(cmd, nullptr);
  ASSERT_EQ(cmd->SetNumber(4000), platform::S_OK);
  EXPECT_EQ(host->ResponseText(4000, 3), text);
  EXPECT_EQ(host->ResponseText(40, 3), std::nullopt);
}

// A run shows a multilingual text in its language: its own sections, else the English ones (the
// untagged part among them), else the first; no tag is ever shown.
TEST(Texts, AreShownInTheLanguageOfTheRun) {
  struct Row {
    std::string text;
    std::string language;
    std::string shown;
  };
  const Row rows[] = {
      {"Sensor|fr|Capteur|de|Sensor", "fr", "Capteur"},
      {"Sensor|fr|Capteur|de|Sensor", "en", "Sensor"},
      {"Sensor|fr|Capteur", "kt", "Sensor"},
      {"|de|Sensor|kt|Sensa", "fr", "Sensor"},
      {"no tag | here", "fr", "no tag | here"},
      // A second English section, after "|en zz|", stands on a line of its own.
      {"|en|Title.|en zz|Priority: Advisory", "en", "Title.\r\nPriority: Advisory"},
      {"Terminal Temperature|en zz|Terminal Temp", "de", "Terminal Temperature\r\nTerminal Temp"},
      {"|en|A|fr|B|en zz|C", "fr", "B"},
      {"|en|A|fr|B|en zz|C", "en", "A\r\nC"},
      // Not a tag: the bars stand as written.
      {"a|EN|b|e n|c", "en", "a|EN|b|e n|c"},
  };
  for (const auto& row : rows) EXPECT_EQ(refhost::InLanguage(row.text, row.language), row.shown) << row.text;
}

// What an entry that does not fit is told, in the prompt's words: what to type, the type's own
// limits only where they are why it does not fit (a whole number beyond its size, not one with a
// fraction or a word).
TEST(EntryWords, SayWhatToTypeAndTheTypesLimitsOnlyWhereTheyAreTheReason) {
  using Kind = refhost::Holding::Kind;
  const refhost::Holding byte{Kind::Whole, platform::VT_UI1, 0, 255};
  const refhost::Holding date{Kind::Whole, platform::VT_I4, 0, 16777215, 0, true};
  const refhost::Holding single{Kind::Single, platform::VT_R4};
  const refhost::Holding wide{Kind::Double, platform::VT_R8};
  struct Row {
    refhost::Holding holding;
    std::string label;
    std::string typed;
    std::string words;
  };
  const Row rows[] = {
      {byte, "", "3.5", "request_preambles takes a whole number"},
      {byte, "", "five", "request_preambles takes a whole number"},
      {byte, "", "300", "request_preambles takes " + refhost::WhatFits(byte)},
      {byte, "", "-1", "request_preambles takes " + refhost::WhatFits(byte)},
      {byte, "Preambles", "1e999", "Preambles (request_preambles) takes " + refhost::WhatFits(byte)},
      // A date is typed as its three bytes whatever was typed.
      {date, "", "today", "request_preambles takes " + refhost::WhatFits(date)},
      {single, "", "4,012", "request_preambles takes a number, like 4.012"},
      {single, "", "\"4\"", "request_preambles takes a number, like 4.012"},
      // A person enters a finite number: nan and the infinities are no number to type, and a
      // number beyond the type's range is said to be too large, without inviting them.
      {single, "", "nan", "request_preambles takes a number, like 4.012"},
      {single, "", " inf", "request_preambles takes a number, like 4.012"},
      {wide, "", "-inf", "request_preambles takes a number, like 4.012"},
      {single, "Preambles", "1e39",
       "the number is too large for Preambles (request_preambles), which takes a number within the range of a single "
       "(up to 3.4028235e38 either side)"},
      {single, "", "-1e999",
       "the number is too large for request_preambles, which takes a number within the range of a single (up to "
       "3.4028235e38 either side)"},
      {wide, "", "1e999",
       "the number is too large for request_preambles, which takes a number within the range of a double (up to "
       "1.7976931348623157e308 either side)"},
      {single, "", "1e-50", "the number is too close to 0 for request_preambles, which takes 0 or a number from 1e-45 either side"},
      {wide, "", "-1e-999",
       "the number is too close to 0 for request_preambles, which takes 0 or a number from 5e-324 either side"},
  };
  for (const auto& row : rows) {
    refhost::EntryField field;
    field.variable = "request_preambles";
    field.label = row.label;
    field.holding = row.holding;
    EXPECT_EQ(field.WhatFits(row.typed), row.words) << row.typed;
  }
}

}  // namespace refhost_test
