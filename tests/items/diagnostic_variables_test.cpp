// The diagnostic variables, the tracking array and its four collections: what the host holds after
// each request, the calls where their order is the point, and requests that fail part-way.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "tests/support/bits.h"
#include "tests/support/call_blocks.h"
#include "tests/support/device_texts.h"
#include "tests/support/hart_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/transcript.h"
#include "tests/support/variable_flags.h"

namespace diagnostic_variables_test {

using testing_support::TrueClasses;
using testing_support::Bit;
using testing_support::ReadClasses;
using testing_support::kAdCommunications;
using testing_support::kAdErrorsByte;
using testing_support::kOperationStatusByte;
using testing_support::kOutsideSensorLimits;
using testing_support::kSensorConnection;
using testing_support::kStatusSummaryByte;
using testing_support::Handling;
using testing_support::HandlingOf;

using host::ItemKind;
using platform::Bstr;
using platform::Variant;
using testing_support::ClassCalls;
using testing_support::IndexTypeCalls;
using testing_support::Join;
using testing_support::kRead;
using testing_support::kReadCalls;
using testing_support::kReadWrite;
using testing_support::kUnitTexts;
using testing_support::Lines;
using testing_support::RefText;

// Used as the injected failure. It differs from S_OK and from the E_POINTER that some requests
// return by themselves, so finding it in a result proves that the status of the failed call was
// passed on unchanged.
constexpr platform::HRESULT kFailure = platform::Status(0x80041234);

// Each test asks for an item, then inspects two things: the attribute object the host filled and
// the calls it recorded. The counts expected per case hold because AskAlone leaves just the calls
// of its own request on record, so a check on calls has to come before the next request.
class Diagnostics : public testing_support::HartTest {
 protected:
  // A failed status is reported with the variable's name but does not end the test, because an
  // ASSERT cannot be used in a function that returns a value. The reference is to the object of
  // the latest request, so take it anew after each one.
  refhost::VarAttrs& Var(std::string_view name) {
    EXPECT_EQ(AskAlone(ItemKind::VARIABLE, name).status, platform::S_OK) << name;
    return Obj<refhost::VarAttrs>();
  }
  // Counts lines that contain the text, not occurrences within a line. Patterns must be written in
  // the recorder's own form, with "#" after a class name, whereas Transcript() shows "@1". The
  // leading dot and the open bracket in a pattern such as ".SetVarType(" keep longer method names
  // from matching.
  std::size_t CountOf(std::string_view part) const {
    const auto lines = host->Rec().Lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
};

// --- What the host holds ------------------------------------------------------------------------

// A text as the host holds it: nullopt when it was never set.
std::optional<std::string> TextOf(const Bstr& s) {
  // A text set to "" comes back as an optional holding "", so a label set to the empty text and a
  // label that was not set compare as different.
  return s.IsNull() ? std::nullopt : std::optional<std::string>(s.Str());
}


// Entries as "value text", in the order stored; every entry's help is the empty text.
Lines EntriesOf(const refhost::VarAttrs& v) {
  Lines out;
  for (const auto& k : v.Type().EnumEntries()) {
    const auto* e = refhost::Impl<refhost::EnumEntry>(k.object.Get());
    // An entry is stored under a key and also carries its own value. The two are set by separate
    // calls, so they are checked against each other before the key is used in the output line.
    EXPECT_EQ(e->Value(), k.key);
    EXPECT_TRUE(e->HelpText().Identical(Bstr(""))) << "help of entry " << k.key;
    out.push_back(std::to_string(k.key) + " " + e->Description().Str());
  }
  return out;
}

// Needs a variable for which a list has been stored. Without one the check fails, and an empty
// vector is returned so that the caller can go on without touching a null pointer.
std::vector<Variant> ValidIndexesOf(const refhost::VarAttrs& v) {
  const auto* list = refhost::Impl<refhost::ValueList>(v.Type().ValidIndexes().Get());
  // Without this check the "no elements" case would pass even if no list had been stored, since
  // both give an empty vector.
  EXPECT_NE(list, nullptr) << "a list is stored, even an empty one";
  return list == nullptr ? std::vector<Variant>{} : list->Values();
}

// Order and duplicates are kept: I2s({2, 2}) gives two equal 16-bit values, which is what the
// selector must store for an array that lists index 2 twice.
std::vector<Variant> I2s(std::initializer_list<std::int16_t> values) {
  std::vector<Variant> out;
  for (auto v : values) out.push_back(Variant::I2(v));
  return out;
}

// The unit table's descriptions of the codes the tracking and drift units copy.
Lines UnitEntries(std::initializer_list<int> codes) {
  Lines out;
  // The same "value text" form as EntriesOf produces, so that the two results can be compared
  // directly.
  for (int c : codes) out.push_back(std::to_string(c) + " " + kUnitTexts.at(c));
  return out;
}

// The expected state of one variable after its request. The cases are written as positional brace
// lists, so a field added or moved here shifts the meaning of the values in those lists. An unset
// optional means that the host must hold nothing there, not that the check is skipped.
struct VarCase {
  std::string name;
  std::optional<std::string> label, help;
  // The numbers of the classes that must be true. A class set beyond these fails the comparison as
  // well as one that is missing.
  std::vector<int> classes;
  // Unset when the request must leave the handling alone, as for the variables given std::nullopt
  // in the tables.
  Handling handling;
  int typeCode;
  // Unset for the kFloat variables, whose requests store no size.
  std::optional<std::int16_t> size;
  std::optional<std::int32_t> largest;  // enumerations
  Lines entries;
  std::optional<std::string> display, edit;  // numbers
  // The constant unit, for example "|en|Ohms". Enumerations and bit variables leave it unset.
  std::optional<std::string> unit;
};

// Compares the full set of fields whatever the type is, so a number that gained entries or an
// enumeration that gained a format is caught too. SCOPED_TRACE in the calling loops tells which
// variable failed.
void Expect(const refhost::VarAttrs& v, const VarCase& c) {
  const auto& t = v.Type();
  EXPECT_EQ(TextOf(v.LabelText()), c.label);
  EXPECT_EQ(TextOf(v.HelpText()), c.help);
  EXPECT_EQ(TrueClasses(v), c.classes);
  EXPECT_EQ(HandlingOf(v), c.handling);
  EXPECT_EQ(t.TypeCode(), c.typeCode);
  EXPECT_EQ(t.Size(), c.size);
  EXPECT_EQ(t.LargestEnumValue(), c.largest);
  EXPECT_EQ(EntriesOf(v), c.entries);
  EXPECT_EQ(TextOf(t.DisplayFormat()), c.display);
  EXPECT_EQ(TextOf(t.EditFormat()), c.edit);
  // Scaling factor and reserved value are checked just for variables with a display format. That
  // covers the kFloat ones and also drift_alert_historical_byte, which has type code 3 and a "%G"
  // format.
  if (c.display) {
    EXPECT_EQ(t.ScalingFactor(), Variant::I2(1));
    EXPECT_EQ(t.Reserved(), 0);
  }
  // No variable in these tables has a range, so both lists must stay empty.
  EXPECT_TRUE(t.MinValues().empty());
  EXPECT_TRUE(t.MaxValues().empty());
  EXPECT_EQ(TextOf(v.ConstantUnit()), c.unit);
}

constexpr int kEnum = 4;
// Also decides which variables must show one SetVarType call: the loops expect 1 for this type
// code and 0 for the others.
constexpr int kFloat = 0;

// Builds 17 cases, four variables for each of the four sets and the one mode variable, and runs
// the same comparison on them.
TEST_F(Diagnostics, MinMaxTrackingVariables) {
  // The order matters, since entries are compared in the order stored. 250 comes last here and is
  // also the largest value expected for these variables.
  const Lines tracked = {"0 Differential Temperature", "1 Terminal Temperature", "2 Sensor 1", "3 Sensor 2",
                         "4 Average Temperature",      "5 First Good Temperature", "250 Not Used"};
  const Lines units = UnitEntries({32, 33, 34, 35, 36, 37, 250, 251});
  std::vector<VarCase> cases;
  // The loop variable is a std::string and not a const char*, since the names and texts below are
  // put together with +, which two character pointers do not support.
  for (const std::string k : {"1", "2", "3", "4"}) {
    cases.push_back({"tracked_device_variable_" + k, "|en|Parameter " + k,
                     "|en|Tracked Device Variable " + k +
                         " - The device variable being tracked for minimum and maximum values.",
                     {8}, std::nullopt, kEnum, 1, 250, tracked, {}, {}, {}});
    // The first two empty braces mean that neither label nor help is set, which is different from
    // the empty label that the selector gets.
    cases.push_back({"min_max_units_" + k, {}, {}, {8}, kRead, kEnum, 1, 251, units, {}, {}, {}});
    cases.push_back({"max_value_" + k, "|en|Maximum Value",
                     "|en|Maximum Value " + k + " - The maximum value of the variable while tracking has been active.",
                     {8, 9}, kRead, kFloat, {}, {}, {}, ".2f", "%G", {}});
    cases.push_back({"min_value_" + k, "|en|Minimum Value",
                     "|en|Minimum Value " + k + " - The minimum value of the variable while tracking has been active.",
                     {8, 9}, kRead, kFloat, {}, {}, {}, ".2f", "%G", {}});
  }
  cases.push_back({"min_max_tracking_mode", "Min/Max Mode", "|en|Min/Max Tracking Mode", {2}, std::nullopt, kEnum, 1, 1,
                   {"0 |en|Disabled", "1 |en|Enabled"}, {}, {}, {}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The request is made here, so the two counts below refer to this variable alone.
    Expect(Var(c.name), c);
    // Only the two number families get a type object of their own.
    EXPECT_EQ(CountOf(".SetVarType("), c.typeCode == kFloat ? 1u : 0u);
    // The units variables are recognised by their entry list. They copy eight codes, 32 to 37, 250
    // and 251, and each copy resolves one object. The tracked variables are enumerations too, but
    // their texts are set directly, so they expect 0.
    EXPECT_EQ(CountOf("Kernel#"), c.entries == units ? 8u : 0u) << "one resolution per copied entry";
  }
}

TEST_F(Diagnostics, TheSelectorOffersTheArraysIndexesInTheArraysOrder) {
  {
    // The inner block ends the use of this reference before the requests further down, which work
    // on other objects.
    const auto& v = Var("min_max_tracking_code_1");
    EXPECT_TRUE(v.LabelText().Identical(Bstr("")));
    EXPECT_EQ(TextOf(v.HelpText()),
              "This parameter indicates which parameter set the Minimum/Maximum Diagnostic is currently monitoring.");
    EXPECT_EQ(TrueClasses(v), std::vector<int>{12});
    EXPECT_EQ(HandlingOf(v), std::nullopt);
    EXPECT_EQ(v.Type().TypeCode(), 6);
    EXPECT_EQ(v.Type().Size(), 1);
    // The type refers to the array by name. The indexes offered are a separate list, checked on
    // the next line.
    EXPECT_EQ(v.Type().Dump()["IndexedArray"], "tracking_variables");
    EXPECT_EQ(ValidIndexesOf(v), I2s({1, 2, 3, 4}));
  }
  // Each case replaces the array's elements before the request. The selector must repeat them as
  // they stand: {3, 1} is not sorted, {2, 2} is not reduced to one entry, and no elements still
  // gives a stored list.
  const struct {
    const char* text;
    std::vector<std::int16_t> elements;
    std::vector<Variant> valid;
  } cases[] = {
      {"another order", {3, 1}, I2s({3, 1})},
      {"an index twice", {2, 2}, I2s({2, 2})},
      {"no elements", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(host->FixArray("tracking_variables", c.elements));
    EXPECT_EQ(ValidIndexesOf(Var("min_max_tracking_code_1")), c.valid);
  }
  // A second request on the same object stores a new list rather than adding to the first.
  ASSERT_TRUE(host->FixArray("tracking_variables", {1, 2, 3, 4}));
  // The same object is handed to both Compute calls below, so the second one meets what the first
  // has left in it.
  auto obj = host->FreshAttrs(ItemKind::VARIABLE, "min_max_tracking_code_1");
  ASSERT_EQ(host->Compute(model.Get(), ItemKind::VARIABLE, "min_max_tracking_code_1", obj).status, platform::S_OK);
  const auto& v = *refhost::Impl<refhost::VarAttrs>(obj.Get());
  // A copy, taken before the second request. It still points to the first list when the host's own
  // field has been given another one.
  const auto first = v.Type().ValidIndexes();
  ASSERT_EQ(host->Compute(model.Get(), ItemKind::VARIABLE, "min_max_tracking_code_1", obj).status, platform::S_OK);
  EXPECT_NE(v.Type().ValidIndexes().Get(), first.Get());
  // Four values and not eight: the second list starts empty and is filled from the array again.
  EXPECT_EQ(ValidIndexesOf(v), I2s({1, 2, 3, 4}));
}

TEST_F(Diagnostics, TheSelectorFailsWithoutItsArray) {
  // A host that knows the variables but no item array.
  FreshHost();
  // Variables are registered without the other kinds of item, so the selector itself is found but
  // the array it refers to is not.
  ASSERT_EQ(model->InitVariables(host->Model(), nullptr, nullptr), platform::S_OK);
  host->FillOnDemand(model.Get());
  const auto out = AskAlone(ItemKind::VARIABLE, "min_max_tracking_code_1");
  // The missing array surfaces as E_POINTER from the request, not as an empty list of indexes.
  EXPECT_EQ(out.status, platform::E_POINTER);
  EXPECT_FALSE(out.result);
  const auto& v = Obj<refhost::VarAttrs>();
  EXPECT_EQ(v.Type().Size(), 1) << "what was set before stays";
  // The reference to the array must not be half set: the size was stored earlier in the request,
  // but the failure comes before the array is put on the type.
  EXPECT_FALSE(v.Type().IndexedArray());
  EXPECT_TRUE(host->Log().Messages().empty());
}

TEST_F(Diagnostics, UnitsCopyTheCodeTableAsItIsAtTheRequest) {
  std::vector<refhost::Host::FixedEntry> table;
  for (int code : {32, 33, 34, 35, 36, 37, 250, 251}) {
    // The help is given a text on purpose. EntriesOf checks that the help of each stored entry is
    // empty, so a request that copied this text along with the description would fail there.
    table.push_back({code, "unit " + std::to_string(code), "a help that is not copied"});
  }
  ASSERT_TRUE(host->FixEnumeration("units_code", table));
  // The descriptions come from the table just fixed and not from the texts in kUnitTexts, which
  // shows that the request reads units_code each time and keeps no copy of its own.
  EXPECT_EQ(EntriesOf(Var("min_max_units_3")),
            (Lines{"32 unit 32", "33 unit 33", "34 unit 34", "35 unit 35", "36 unit 36", "37 unit 37", "250 unit 250",
                   "251 unit 251"}));

  // Without 251 the request fails at that entry; the earlier ones stay, class and handling are
  // never reached, and nothing is logged.
  FreshHost();
  // A fresh host knows none of the items, so they are registered and its on-demand filling is set
  // up again before the table is replaced.
  ASSERT_EQ(host->RegisterAll(model.Get()), platform::S_OK);
  host->FillOnDemand(model.Get());
  // Removes 251, the last entry of the table and also the last one the request copies. Seven
  // copies therefore succeed first.
  table.pop_back();
  ASSERT_TRUE(host->FixEnumeration("units_code", table));
  const auto out = AskAlone(ItemKind::VARIABLE, "min_max_units_3");
  EXPECT_EQ(out.status, platform::E_POINTER);
  EXPECT_FALSE(out.result);
  const auto& v = Obj<refhost::VarAttrs>();
  EXPECT_EQ(v.Type().EnumEntries().size(), 7u);
  // The largest value is stored ahead of the entries, so it reads 251 although the entry with that
  // value could not be made.
  EXPECT_EQ(v.Type().LargestEnumValue(), 251);
  EXPECT_EQ(HandlingOf(v), std::nullopt);
  EXPECT_TRUE(host->Log().Messages().empty());
}

TEST_F(Diagnostics, TheSelectorsCalls) {
  (void)AskAlone(ItemKind::ITEM_ARRAY, "tracking_variables");  // the array as the host holds it
  ASSERT_EQ(AskAlone(ItemKind::VARIABLE, "min_max_tracking_code_1").status, platform::S_OK);
  // The complete list of calls in order: help before label, then the type with its indexes, then
  // the class. There is no handling call in it, in line with the unset handling checked in the
  // test above.
  EXPECT_EQ(Transcript(),
            Join({{"VarAttrs@1.SetHelp(\"This parameter indicates which parameter set the Minimum/Maximum "
                             "Diagnostic is currently monitoring.\")",
                             "VarAttrs@1.SetLabel(\"\")"},
                            IndexTypeCalls("tracking_variables", {1, 2, 3, 4}), ClassCalls({12})}));
}

// --- Tracking array and collections -------------------------------------------------------------

TEST_F(Diagnostics, TheTrackingArrayListsTheFourSetsByIndex) {
  ASSERT_EQ(AskAlone(ItemKind::ITEM_ARRAY, "tracking_variables").status, platform::S_OK);
  const auto& array = Obj<refhost::ArrayAttrs>();
  EXPECT_TRUE(array.LabelText().Identical(Bstr("")));
  EXPECT_TRUE(array.HelpText().Identical(Bstr("")));
  Lines elements;
  // The elements are read from the stored list in its own order, which the comparison below relies
  // on: index 1 first, index 4 last.
  for (const auto& e : refhost::Impl<refhost::ArrayElementList>(array.Elements().Get())->Items()) {
    const auto* element = refhost::Impl<refhost::ArrayElement>(e.Get());
    EXPECT_TRUE(element->Description().Identical(Bstr("")));
    EXPECT_TRUE(element->HelpText().Identical(Bstr("")));
    elements.push_back(std::to_string(*element->Index()) + " " + RefText(element->Target()));
  }
  EXPECT_EQ(elements, (Lines{"1 tracking_1_variables:COLLECTION", "2 tracking_2_variables:COLLECTION",
                             "3 tracking_3_variables:COLLECTION", "4 tracking_4_variables:COLLECTION"}));
  const auto lines = Transcript();
  // Four calls set up the array and nine make the first element. The list is stored on the array
  // while still empty, and each finished element is added to the list fetched back from there.
  // This is why a request that fails half-way leaves the elements finished so far in the host's
  // object.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 13),
            (Lines{"ArrayAttrs@1.SetHelp(\"\")", "ArrayAttrs@1.SetLabel(\"\")", "new ArrayElementList@1",
                   "ArrayAttrs@1.SetElements(ArrayElementList@1)", "new ArrayElement@1", "ArrayElement@1.SetIndex(1)",
                   "new ItemRef@1", "ItemRef@1.Init(\"tracking_1_variables\", 9)",
                   "ArrayElement@1.SetReference(ItemRef@1)", "ArrayElement@1.SetDescription(\"\")",
                   "ArrayElement@1.SetHelp(\"\")", "ArrayAttrs@1.GetElements()",
                   "ArrayElementList@1.Add(ArrayElement@1, 0, 0)"}));
  // 4 + 4 * 9 = 40 calls: the other three elements need as many calls as the first, and nothing
  // follows the last one.
  EXPECT_EQ(lines.size(), 4u + 4u * 9u);
}

TEST_F(Diagnostics, EachTrackingCollectionGathersItsSetsFourVariables) {
  for (const std::string k : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(k);
    ASSERT_EQ(AskAlone(ItemKind::COLLECTION, "tracking_" + k + "_variables").status, platform::S_OK);
    const auto& c = Obj<refhost::CollectionAttrs>();
    EXPECT_TRUE(c.LabelText().Identical(Bstr("")));
    EXPECT_TRUE(c.HelpText().Identical(Bstr("")));
    Lines members;
    for (const auto& m : refhost::Impl<refhost::CollectionMemberList>(c.MemberList().Get())->Members()) {
      const auto* member = refhost::Impl<refhost::CollectionMember>(m.Get());
      EXPECT_TRUE(member->Description().Identical(Bstr("")));
      EXPECT_TRUE(member->HelpText().Identical(Bstr("")));
      // Name and target are joined into one line, for example "TRACKING_MAX ->
      // max_value_2:VARIABLE", so that a right member with a wrong reference shows up in the same
      // comparison.
      members.push_back(member->Name().Str() + " -> " + RefText(member->Reference()));
    }
    // The order of the four members is part of the check. The names are the same in all four
    // collections; just the number in the target changes.
    EXPECT_EQ(members, (Lines{"TRACKING_VARIABLE -> tracked_device_variable_" + k + ":VARIABLE",
                              "TRACKING_MIN_MAX_UNITS -> min_max_units_" + k + ":VARIABLE",
                              "TRACKING_MAX -> max_value_" + k + ":VARIABLE",
                              "TRACKING_MIN -> min_value_" + k + ":VARIABLE"}));
    // Help comes before label here as well. The rest of the calls are covered by the members
    // checked above and by the test that fails each call.
    const auto lines = Transcript();
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
              (Lines{"CollectionAttrs@1.SetHelp(\"\")", "CollectionAttrs@1.SetLabel(\"\")"}));
    EXPECT_EQ(CountOf("Kernel#"), 0u) << "the references are not resolved here";
  }
}

// Both objects go through two requests. A request that added to the existing list, and did not
// store a new one, would leave eight entries in each.
TEST_F(Diagnostics, RepeatedGroupRequestsHoldFourEntriesEach) {
  auto array = host->FreshAttrs(ItemKind::ITEM_ARRAY, "tracking_variables");
  auto set = host->FreshAttrs(ItemKind::COLLECTION, "tracking_2_variables");
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(host->Compute(model.Get(), ItemKind::ITEM_ARRAY, "tracking_variables", array).status, platform::S_OK);
    ASSERT_EQ(host->Compute(model.Get(), ItemKind::COLLECTION, "tracking_2_variables", set).status, platform::S_OK);
  }
  const auto* a = refhost::Impl<refhost::ArrayAttrs>(array.Get());
  EXPECT_EQ(refhost::Impl<refhost::ArrayElementList>(a->Elements().Get())->Items().size(), 4u);
  EXPECT_EQ(refhost::Impl<refhost::CollectionAttrs>(set.Get())->Members().size(), 4u);
}

// Every call of the array's request, of one collection's and of the selector's, failed in turn:
// the request ends at that call with its status and no result, and what was added before stays.
TEST_F(Diagnostics, FailingEachCallOverTheTrackingArray) {
  const struct {
    ItemKind kind;
    const char* name;
  } items[] = {{ItemKind::ITEM_ARRAY, "tracking_variables"},
               {ItemKind::COLLECTION, "tracking_3_variables"},
               {ItemKind::VARIABLE, "min_max_tracking_code_1"}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.name);
    // An undisturbed request comes first, since its recorded calls give the number of places where
    // the loop below can make it fail.
    ASSERT_EQ(AskAlone(item.kind, item.name).status, platform::S_OK);
    const auto total = host->Rec().Calls().size();
    for (std::size_t n = 1; n <= total; ++n) {
      // The record is emptied before each round, so that its size after the request is the number
      // of calls made up to and including the failing one.
      host->Rec().ClearCalls();
      host->Rec().FailNth(n, kFailure);
      // No object is passed in, so the one that was filled is reached through out.obj. It is there
      // even though the request gives no result.
      const auto out = host->Compute(model.Get(), item.kind, item.name);
      ASSERT_EQ(out.status, kFailure) << "call " << n;
      ASSERT_FALSE(out.result) << "call " << n;
      // The failing call is itself recorded, hence n and not n - 1. A larger number would mean
      // that the request went on after the failure.
      ASSERT_EQ(host->Rec().Calls().size(), n) << "nothing after the failing call";
      // The entries added before the failing call stay; the one under way is not added.
      const auto& calls = host->Rec().Calls();
      // The last recorded call is the failing one and is left out. If it is an Add, its entry did
      // not get into the list, and counting it would expect one too many. The prefixes keep calls
      // named Add on other kinds of list out of the count.
      const auto added = static_cast<std::size_t>(std::count_if(calls.begin(), calls.end() - 1, [](const refhost::Call& c) {
        return c.op == "Add" && (c.object.starts_with("ArrayElementList") || c.object.starts_with("CollectionMemberList"));
      }));
      if (item.kind == ItemKind::ITEM_ARRAY) {
        const auto& list = refhost::Impl<refhost::ArrayAttrs>(out.obj.Get())->Elements();
        // The list may still be missing, when the failure comes before SetElements. That counts as
        // no elements, which agrees with zero Add calls.
        EXPECT_EQ(list ? refhost::Impl<refhost::ArrayElementList>(list.Get())->Items().size() : 0u, added);
      } else if (item.kind == ItemKind::COLLECTION) {
        EXPECT_EQ(refhost::Impl<refhost::CollectionAttrs>(out.obj.Get())->Members().size(), added);
      }
    }
  }
}

// --- Thermocouple diagnostic --------------------------------------------------------------------

TEST_F(Diagnostics, ThermocoupleDiagnosticVariables) {
  // These are exact texts in stored order. The largest value expected for the variables that use
  // them is 4, their last code.
  const Lines thresholdCodes = {"1 Fixed - 5K Ohms", "2 Baseline x 2", "3 Baseline x 3", "4 Baseline x 4"};
  const Lines modes = {"0 |en|Disabled", "1 |en|Enabled"};
  std::vector<VarCase> cases;
  for (const std::string s : {"1", "2"}) {
    // Type code 5 has bits and no entries, so the entry list stays empty here; the bits have a
    // test of their own below. The label and help "|en|" are texts that were set, not unset ones.
    cases.push_back({"tc_resistance_status_" + s, "|en|Thermocouple Diagnostic Mode", "|en|", {8}, kRead, 5, 1, {}, {},
                     {}, {}, {}});
    cases.push_back({"tc_resistance_value_" + s, "|en|Resistance",
                     "|en|The current resistance value of Sensor " + s +
                         ". This value is monitored to determine if the sensor has reached the trigger level.",
                     {8, 9}, kRead, kFloat, {}, {}, {}, "4.3f", "%G", "|en|Ohms"});
    // The help of this one has no "|en|" in front, unlike the value and the baseline. The
    // comparison is exact, so the difference must be kept.
    cases.push_back({"tc_resistance_threshold_" + s, "|en|Trigger Level",
                     "The Sensor " + s + " resistance value at which the TC Diagnostic will issue an alert. User adjustable.",
                     {8}, kRead, kFloat, {}, {}, {}, "4.3f", "%G", "|en|Ohms"});
    cases.push_back({"tc_resistance_threshold_code_" + s, "|en|Trigger Level", "|en|", {2}, std::nullopt, kEnum, 1, 4,
                     thresholdCodes, {}, {}, {}});
    cases.push_back({"tc_resistance_baseline_" + s, "|en|Baseline Resistance",
                     "|en|The baseline resistance value that the diagnostic will use to calculate how far Sensor " + s +
                         " has drifted. The starting resistance value.",
                     {8}, kRead, kFloat, {}, {}, {}, "4.3f", "%G", "|en|Ohms"});
    cases.push_back({"tc_resistance_mode_code_" + s, "TC Diag Mode Sensor " + s,
                     "This parameter indicates if the Thermocouple Diagnostic is currently Enabled or Disabled for Sensor " +
                         s + ".",
                     {2}, std::nullopt, kEnum, 1, 1, modes, {}, {}, {}});
  }
  // The values of the device's variables do not matter.
  ASSERT_TRUE(host->SetValue("tc_resistance_mode_code_1", Variant::I2(1)));
  // Together with the mode set above, this gives the host values that the requests could react to.
  // The expected cases were built beforehand and do not depend on them.
  ASSERT_TRUE(host->SetValue("sensor_1_type", Variant::I2(250)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Expect(Var(c.name), c);
    // Nothing is resolved through the host during these requests, which is why the values set
    // above cannot change the outcome.
    EXPECT_EQ(CountOf("Kernel#"), 0u);
    EXPECT_EQ(CountOf(".SetVarType("), c.typeCode == kFloat ? 1u : 0u);
    if (c.unit) {
      // The unit comes after handling and classes, so it is the last call of the whole request.
      EXPECT_EQ(Transcript().back(), "VarAttrs@1.SetConstantUnit(\"|en|Ohms\")") << "the unit last";
    }
  }
}

TEST_F(Diagnostics, TheThermocoupleStatusHasEightPlainBits) {
  // Each line starts with the bit's mask, so the numbers double from 1 to 128. Two of the bits
  // share the text "Reserved" and differ just in the mask.
  const Lines expected = {"1 Diagnostic Detecting",   "2 Active Calibrator Enabled", "4 Resistance Threshold Exceeded",
                          "8 Learning",               "16 RTD or Ohm Sensor Type Configured", "32 Reserved",
                          "64 Reserved",              "128 |en|Enabled"};
  for (const char* name : {"tc_resistance_status_1", "tc_resistance_status_2"}) {
    SCOPED_TRACE(name);
    const auto& v = Var(name);
    EXPECT_EQ(v.Type().LargestBitValue(), 128);
    Lines bits;
    for (const auto& k : v.Type().BitEntries()) {
      const auto* e = refhost::Impl<refhost::BitEnumEntry>(k.object.Get());
      EXPECT_TRUE(e->HelpText().Identical(Bstr("")));
      // StatusSet() is true and Status() is empty: the status was passed explicitly as Nothing. An
      // entry on which SetStatus was not called would fail the first of the two checks.
      EXPECT_TRUE(e->StatusSet());
      EXPECT_FALSE(e->Status()) << "a plain bit";
      bits.push_back(std::to_string(k.key) + " " + e->Description().Str());
    }
    EXPECT_EQ(bits, expected);
    // Action, class set and status are each passed as Nothing.
    EXPECT_EQ(CountOf(".SetAction(Nothing)"), 8u);
    EXPECT_EQ(CountOf(".SetClassSet(Nothing)"), 8u);
    EXPECT_EQ(CountOf(".SetStatus(Nothing)"), 8u);
  }
}

// --- Drift alert --------------------------------------------------------------------------------

TEST_F(Diagnostics, DriftAlertVariables) {
  // The drift units copy six codes, 32 to 37, so their largest value is 37. The codes 250 and 251
  // that the tracking units offer are not among them.
  const VarCase cases[] = {
      {"drift_limit_units", "Drift Alert Engg Units",
       "Drift Limit Units- Choose units that are compatible between snsr1 and snsr2.  (mV-mV, Ohms-Ohms, Deg-Deg)",
       {2, 11}, kReadWrite, kEnum, 1, 37, UnitEntries({32, 33, 34, 35, 36, 37}), {}, {}, {}},
      {"drift_alert_historical_byte", "|en|Drift Alert Historical Byte", "For backwards compatibility only.", {2}, kRead,
       3, 1, {}, {}, "%G", "%G", {}},
      {"drift_damping_value", "|en|Damping",
       "Drift Damping - Additional Damping applied to the Result of (S1-S2). This is after each sensor's value has had "
       "it's individual damping already applied.",
       {2, 11}, kReadWrite, kFloat, {}, {}, {}, "3.1f", "4.1f", "|en|sec"},
      {"drift_limit", "|en|Threshold",
       "Drift Limit - Digital Value that triggers Drift Alert feature.  When this limit is exceeded, and Drift Alert is "
       "enabled, the device will generate a warning or an Alarm (depending on Drift Alert mode).",
       {2, 11}, kReadWrite, kFloat, {}, {}, {}, ".2f", "6.2f", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    Expect(v, c);
    // The historical byte has formats like a number but type code 3, and it gets no type object of
    // its own.
    EXPECT_EQ(CountOf(".SetVarType("), c.typeCode == kFloat ? 1u : 0u);
  }

  // The historical byte is made valid before anything else.
  (void)Var("drift_alert_historical_byte");
  // Checked on the first recorded call, so even the label must come after it.
  EXPECT_EQ(Transcript().front(), "VarAttrs@1.SetValidity(True)");
  EXPECT_EQ(Obj<refhost::VarAttrs>().Validity(), true);
  // The units set handling before class, the damping its unit last.
  (void)Var("drift_limit_units");
  // Kept in a local, since the two positions found below can be compared just within one and the
  // same vector.
  auto lines = Transcript();
  const auto handling = std::find(lines.begin(), lines.end(), "VarAttrs@1.SetHandling(0, False)");
  const auto classes = std::find(lines.begin(), lines.end(), "VarAttrs@1.GetClassSet()");
  // If the handling call were missing, find() would return end(), which is before nothing, so the
  // check would fail in that case too.
  EXPECT_LT(handling, classes);
  EXPECT_EQ(lines.back(), "ClassSet@1.SetClass(11, True)");
  (void)Var("drift_damping_value");
  EXPECT_EQ(Transcript().back(), "VarAttrs@1.SetConstantUnit(\"|en|sec\")");
}

// The modes offered, for the units and types of the two sensors as the host holds them now.
TEST_F(Diagnostics, TheDriftAlertModesFollowBothSensors) {
  // The order is the stored one, 2, 1, 0, and not sorted by value.
  const Lines all = {"2 |en|Disable", "1 |en|Alarm", "0 |en|Warning"};
  const Lines disableOnly = {"2 |en|Disable"};
  const Variant empty;
  auto I2 = [](std::int16_t v) { return Variant::I2(v); };
  auto Text = [](const char* s) { return Variant::Str(Bstr(s)); };
  // u1 and u2 are the units of the two sensors, t1 and t2 their types. All three modes are offered
  // when both units lie in 32 to 35, or both are 36, or both are 37, and neither type is 250. So
  // 32 with 35 passes, 36 with 37 does not, and 31 with 32 fails at the lower bound.
  const struct {
    const char* text;
    Variant u1, u2, t1, t2;
    Lines entries;
  } cases[] = {
      {"degC and kelvin", I2(32), I2(35), I2(1), I2(3), all},
      {"degF and degR", I2(33), I2(34), I2(0), I2(0), all},
      {"both mV", I2(36), I2(36), I2(1), I2(1), all},
      {"both ohms", I2(37), I2(37), I2(1), I2(1), all},
      {"units held as 32-bit and double values", Variant::I4(32), Variant::R8(35.0), I2(1), I2(1), all},
      {"mV and ohms", I2(36), I2(37), I2(1), I2(1), disableOnly},
      {"kelvin and mV", I2(35), I2(36), I2(1), I2(1), disableOnly},
      {"31 and 32", I2(31), I2(32), I2(1), I2(1), disableOnly},
      {"not used units", I2(250), I2(32), I2(1), I2(1), disableOnly},
      {"no units", I2(32), I2(251), I2(1), I2(1), disableOnly},
      {"sensor 1 not used", I2(32), I2(32), I2(250), I2(1), disableOnly},
      {"sensor 2 not used", I2(36), I2(36), I2(1), I2(250), disableOnly},
      // Not read from the device yet: Empty compares as 0.
      {"everything Empty", empty, empty, empty, empty, disableOnly},
      {"types Empty count as type 0, in use", I2(32), I2(33), empty, empty, all},
      {"units Empty", empty, empty, I2(1), I2(1), disableOnly},
      // A text is greater than any number: it equals no unit code and is never 250.
      {"units as text", Text("36"), Text("36"), I2(1), I2(1), disableOnly},
      {"types as text", I2(37), I2(37), Text("250"), Text("x"), all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // All four values are set again in each round, so nothing from the case before can influence
    // this one.
    ASSERT_TRUE(host->SetValue("sensor1_digital_units", c.u1));
    ASSERT_TRUE(host->SetValue("sensor2_digital_units", c.u2));
    ASSERT_TRUE(host->SetValue("sensor_1_type", c.t1));
    ASSERT_TRUE(host->SetValue("sensor_2_type", c.t2));
    const auto& v = Var("drift_alert_option_code");
    EXPECT_EQ(EntriesOf(v), c.entries);
    // The largest value is 2 in both outcomes, since "Disable" has the highest code and is offered
    // in either case.
    EXPECT_EQ(v.Type().LargestEnumValue(), 2);
    EXPECT_EQ(TextOf(v.LabelText()), "|en|Mode");
    EXPECT_EQ(TextOf(v.HelpText()),
              "Drift Alert Mode can be enabled only when both sensors are configured and their units are compatible.");
    EXPECT_EQ(TrueClasses(v), std::vector<int>{2});
    EXPECT_EQ(HandlingOf(v), kReadWrite);
  }
}

TEST_F(Diagnostics, TheDriftAlertModeReadsTenValuesAfterItsTypeAndBeforeItsEntries) {
  // With 250 for sensor 1 no pair of units can match, so the outcome is settled after the first
  // few comparisons. The ten reads expected below show that the request still goes through all of
  // them.
  ASSERT_TRUE(host->SetValue("sensor1_digital_units", Variant::I2(250)));
  (void)Var("drift_alert_option_code");
  const auto& calls = host->Rec().Calls();
  Lines reads;
  // Positions in the list of calls, with -1 for not found. If no read or no entry turned up, the
  // comparisons at the end would fail.
  std::ptrdiff_t lastRead = -1;
  std::ptrdiff_t largest = -1;
  std::ptrdiff_t firstEntry = -1;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const auto& c = calls[i];
    // The name of the variable is the first argument of Init, recorded with its quotes. That is
    // why u1 and u2 below contain quotes as well.
    if (c.op == "Init") reads.push_back(c.args.at(0));
    if (c.op == "GetValue") lastRead = static_cast<std::ptrdiff_t>(i);
    if (c.op == "SetLargestEnumValue") largest = static_cast<std::ptrdiff_t>(i);
    // Keeps the position of the first entry made; without the test for a negative value, later
    // entries would overwrite it.
    if (c.op == "new" && firstEntry < 0 && c.args.at(0).starts_with("EnumEntry")) firstEntry = static_cast<std::ptrdiff_t>(i);
  }
  const std::string u1 = "\"sensor1_digital_units\"", u2 = "\"sensor2_digital_units\"";
  // Each unit is read anew for each comparison: twice for the range 32 to 35, sensor by sensor,
  // then once per sensor for 36 and again for 37. The two types follow at the end.
  EXPECT_EQ(reads, (Lines{u1, u1, u2, u2, u1, u2, u1, u2, "\"sensor_1_type\"", "\"sensor_2_type\""}));
  EXPECT_EQ(CountOf(".GetValue()"), 10u);
  // The type is set up before the values are read, and the values are read before the first entry
  // is made. A failing read therefore leaves the type without entries.
  EXPECT_LT(largest, lastRead);
  EXPECT_LT(lastRead, firstEntry);
}

// --- Logged status bytes ------------------------------------------------------------------------

std::vector<Bit> BitsOf(const refhost::VarAttrs& v) {
  std::vector<Bit> out;
  for (const auto& k : v.Type().BitEntries()) {
    const auto* e = refhost::Impl<refhost::BitEnumEntry>(k.object.Get());
    Bit b{k.key, e->Description().Str(), e->HelpText().Str(), {}, {}};
    const auto* s = refhost::Impl<refhost::BitEnumStatus>(e->Status().Get());
    EXPECT_NE(s, nullptr) << "bit " << k.key << " has a status object";
    // A bit without a status object is reported and left out, so the comparison of the whole list
    // fails as well, and ReadClasses is not given a null pointer.
    if (s == nullptr) continue;
    EXPECT_TRUE(s->OutputClasses()) << "bit " << k.key << " has an output-class list";
    ReadClasses(*s, b);
    out.push_back(b);
  }
  return out;
}

// The names are entries of host::kStatusClassNames. Their order matters, because BitCalls expects
// one SetStatusClass call per name in the order written here.
const Lines kFailureDetail = {"HARDWARE", "STATE", "UNCORRECTABLE", "DETAIL"};
const Lines kFailureSummary = {"HARDWARE", "STATE", "UNCORRECTABLE", "SUMMARY"};
const Lines kSelfCorrecting = {"HARDWARE", "STATE", "SELF_CORRECTING", "DETAIL"};
const Lines kModeWarning = {"MODE", "STATE", "CORRECTABLE"};
const Lines kDataSummary = {"DATA", "STATE", "CORRECTABLE", "SUMMARY"};
const Lines kSensorFailure = {"HARDWARE", "STATE", "CORRECTABLE", "DETAIL"};
const Lines kOutOfRange = {"PROCESS", "STATE", "CORRECTABLE"};
// One output class as text: its kind, then its two flags. BitCalls turns this into the kind 3 with
// flag 0 false and flag 1 true; a text starting with "TV" gives the kind 1.
const Lines kAll = {"ALL manual=0 bad=1"};
const Lines kTv = {"TV manual=0 bad=1"};
// Starts with a space because it is appended to a finished sentence.
const std::string kReturn = " Return the device to the manufacturer.";

// Shared by two tests, the one on the values held and the one on the exact calls. A change to a
// text, a class or the order here changes what both expect.
std::vector<Bit> LoggedStatus4() {
  return {
      {1, "|en|Sensor 1 Open", kSensorConnection, kSensorFailure, kTv},
      {2, "|en|Sensor 1 Shorted", kSensorConnection, kSensorFailure, kTv},
      {4, "|en|Sensor 1 Out of Operating Range", kOutsideSensorLimits, kOutOfRange, {}},
      {8, "|en|Sensor 2 Open", kSensorConnection, kSensorFailure, kTv},
      {16, "|en|Sensor 2 Shorted", kSensorConnection, kSensorFailure, kTv},
      {32, "|en|Sensor 2 Out of Operating Range", kOutsideSensorLimits, kOutOfRange, {}},
      {64, "|en|Terminal Temperature Failure", "|en|The terminal block sensor has failed.", kFailureDetail, kAll},
      {128, "|en|Terminal Temperature Out of Operating Range",
       "|en|The terminal block temperature is outside the device operating limits.", kOutOfRange, {}},
  };
}

TEST_F(Diagnostics, LoggedStatusBytes) {
  const struct {
    const char* name;
    // Compared character by character, as are the bit texts, so spelling, double words and spacing
    // must match what the host is given.
    std::string label, help;
    std::vector<Bit> bits;
  } cases[] = {
      {"logged_status_0", "|en|Memory Status", "Micro board failures that have occurred since last reset:",
       {{1, "Invalid Configuration",
         "|en|Invalid Configuration - The DATA in memory is not valid." + kReturn, kFailureDetail, kAll},
        {2, "RAM Failure",
         "|en|The device software has detected a RAM failure. Cycle thepower on the device and if the problem persists, "
         "return thedevice to the manufacturer.",
         kFailureDetail, kAll},
        {4, "|en|ROM Failure",
         "|en|ROM Failure - The device software has detected a problem with the onboard ROM." + kReturn, kFailureDetail,
         kAll},
        {8, "|en|NV Write Failure",
         "|en|NV Write Failure - The device software has detected a problem writing to the NV." + kReturn,
         kFailureDetail, kAll},
        {16, "|en|Register Failure",
         "|en|Register Failure - The device software has detected a problem with the onboard registers." + kReturn,
         kFailureDetail, kAll},
        {32, "|en|ALU Failure",
         "|en|ALU Failure - The device software has detected a problem with the onboard ALU." + kReturn, kFailureDetail,
         kAll},
        {64, "|en|Static Data Failure",
         "|en|Static Data Failure - The device software has detected a problem with static data." + kReturn,
         kFailureDetail, kAll},
        {128, "|en|NV Failure", "|en|An NV Failure has occured." + kReturn, kFailureSummary, kAll}}},
      {"logged_status_1", "|en|A/D ASIC Status", "A/D failures that have occurred since last reset:",
       {{1, "|en|A/D Receive Failure", kAdCommunications, kSelfCorrecting, kAll},
        {2, "|en|A/D Transmit Failure", kAdCommunications, kSelfCorrecting, kAll},
        {4, "|en|A/D Conversion Failure",
         "|en|The device software detected that the A/D converter had a conversion overflow.", kSelfCorrecting, kAll},
        {8, "|en|A/D Reference Failure",
         "|en|The device software detected that the A/D converter reference is out of range.", kSelfCorrecting, kAll},
        {16, "|en|A/D Interrupt Failure", "|en|The A/D interupt timing was invalid.", kSelfCorrecting, kAll},
        {32, "|en|Reserved", kAdErrorsByte, kSelfCorrecting, kAll},
        {64, "|en|A/D Calibration Failure", "|en|The device software detected an error in the A/D calibration.",
         kSelfCorrecting, kAll},
        {128, "|en|Reserved", kAdErrorsByte, kSelfCorrecting, kAll}}},
      {"logged_status_2", "|en|Operation Status", "Operation warnings that have occurred since last reset:",
       {{1, "|en|Hot Backup Active",
         "|en|The device software detected the primary sensor failed. It has switch the primary variable output to the "
         "secondary sensor.",
         kModeWarning, {}},
        {2, "|en|Sensor Drift Alert",
         "|en|The device software has detected that the difference between snsr 1 and snsr 2 has exceeded the drift "
         "alert limit.",
         kModeWarning, {}},
        {4, "|en|Sensor 1 Degraded", "|en|A sensor diagnostic has detected a degraded sensor.", kModeWarning, {}},
        {8, "|en|Calibration Error",
         "|en|The device software detected an attempt to apply too much correction during a trim. The trim did not "
         "complete.",
         {"DATA", "EVENT", "CORRECTABLE", "DETAIL"}, {}},
        {16, "|en|Calibration Error", "|en|The trim could not be completed due to missed sensor updates.",
         kSelfCorrecting, {}},
        {32, "|en|Sensor 2 Degraded", kOperationStatusByte, kModeWarning, {}},
        {64, "|en|Excess EMF Sensor 2", kOperationStatusByte, kModeWarning, {}},
        {128, "|en|Excess EMF Sensor 1", "|en|The sensor(s) has an excessive amount of thermal EMFs.", kModeWarning,
         {}}}},
      {"logged_status_3", "|en|Status Summary", "Summary of warnings or failures that have occurred since last reset:",
       {{1, "|en|Electronics Summary", "|en|The device has detected an electronics hardware failure.", kFailureSummary,
         kAll},
        {2, "|en|Reserved", kStatusSummaryByte, kDataSummary, {}},
        {4, "|en|Operation Summary", "|en|One or more bits in the Operation Status byte are set.", kDataSummary, {}},
        {8, "|en|Sensor Summary",
         "|en|The device software detected an open,shorted or an incorrectly connected sensor. Check the connections "
         "of the sensor.",
         kFailureSummary, {}},
        {16, "|en|Housing Summary",
         "|en|The device software detected that the sensor in the device terminal block has failed.", kFailureSummary,
         kAll},
        {32, "|en|LOI Stuck Button", "|en|LOI Stuck Button", kDataSummary, {}},
        {64, "|en|Reserved", kStatusSummaryByte, kDataSummary, {}},
        {128, "|en|Reserved", kStatusSummaryByte, kDataSummary, {}}}},
      {"logged_status_4", "|en|Sensor Status", "Sensor failures that have occurred since last reset:", LoggedStatus4()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    EXPECT_EQ(TextOf(v.LabelText()), c.label);
    EXPECT_EQ(TextOf(v.HelpText()), c.help);
    // Listed in ascending order, as the flags are read from the host. The calls that set them come
    // in the order 8, 10, 9, which the test on the calls checks.
    EXPECT_EQ(TrueClasses(v), (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(HandlingOf(v), kRead);
    EXPECT_EQ(v.Type().TypeCode(), 5);
    EXPECT_EQ(v.Type().Size(), 1);
    EXPECT_EQ(v.Type().LargestBitValue(), 128);
    EXPECT_EQ(BitsOf(v), c.bits);
    EXPECT_EQ(CountOf("Kernel#"), 0u);
    // Every bit gets its own output-class list, also a bit that adds nothing to it.
    EXPECT_EQ(CountOf(".SetOutputClasses("), 8u);
    EXPECT_EQ(CountOf("new OutputClassList#"), 8u);
  }
  (void)Var("logged_status_2");
  // The "#" right after the class name matters: "new OutputClassList#" does not contain this text,
  // so the lists are not counted as output classes.
  EXPECT_EQ(CountOf("new OutputClass#"), 0u);
  EXPECT_EQ(CountOf(".GetOutputClasses()"), 0u);
  // Each of the eight lists appears in two lines, where it is made and where it is stored on its
  // status: 8 * 2 = 16. An Add on a list would raise the count.
  EXPECT_EQ(CountOf("OutputClassList#"), 16u) << "made and stored, never added to";
}

// The two lists must be different objects, because insert() may not be given a range from the
// vector it is extending.
void Append(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }

// The calls of one bit: the entry, its status object, the output-class list stored on the status
// fetched back, each status class on the status fetched anew, each output class made whole and
// added to the list fetched anew, then the entry stored on the type.
Lines BitCalls(const Bit& b, int n, int& outputs) {
  const std::string e = "BitEnumEntry@" + std::to_string(n);
  const std::string s = "BitEnumStatus@" + std::to_string(n);
  const std::string l = "OutputClassList@" + std::to_string(n);
  Lines out = {"new " + e,
               e + ".SetValue(" + std::to_string(b.mask) + ")",
               e + ".SetDescription(\"" + b.description + "\")",
               e + ".SetHelp(\"" + b.help + "\")",
               e + ".SetAction(Nothing)",
               e + ".SetClassSet(Nothing)",
               "new " + s,
               e + ".SetStatus(" + s + ")",
               e + ".GetStatus()",
               "new " + l,
               s + ".SetOutputClasses(" + l + ")"};
  for (const auto& c : b.statusClasses) {
    // The code passed to SetStatusClass is the position of the name in the host's table. A name
    // not in the table would give the table's length, which matches no real class call.
    const auto code = std::find(std::begin(host::kStatusClassNames), std::end(host::kStatusClassNames), c) -
                      std::begin(host::kStatusClassNames);
    Append(out, {e + ".GetStatus()", s + ".SetStatusClass(" + std::to_string(code) + ", True)"});
  }
  for (const auto& c : b.outputClasses) {
    const std::string o = "OutputClass@" + std::to_string(++outputs);
    // Kind and both flags are set before the class is added, so the list on the status does not
    // receive a half-made one if a call in between fails.
    Append(out, {"new " + o, o + ".SetKind(" + (c.starts_with("TV") ? "1" : "3") + ")", o + ".SetFlag(0, False)",
                 o + ".SetFlag(1, True)", e + ".GetStatus()", s + ".GetOutputClasses()", l + ".Add(" + o + ")"});
  }
  // Storing comes last and uses the mask as the key. Until this call succeeds the type does not
  // hold the bit, whatever was done to the entry before.
  Append(out, {"VarAttrs@1.GetVarType()", "VarType@1.SetBitEnumEntry(" + std::to_string(b.mask) + ", " + e + ")"});
  return out;
}

TEST_F(Diagnostics, LoggedStatusByteCalls) {
  ASSERT_EQ(AskAlone(ItemKind::VARIABLE, "logged_status_4").status, platform::S_OK);
  // The calls before the first bit. The type object is fetched again for each setting, so
  // GetVarType appears once per setter.
  Lines expected = {"VarAttrs@1.SetLabel(\"|en|Sensor Status\")",
                    "VarAttrs@1.SetHelp(\"Sensor failures that have occurred since last reset:\")",
                    "VarAttrs@1.GetVarType()",
                    "VarType@1.SetTypeCode(5)",
                    "VarAttrs@1.GetVarType()",
                    "VarType@1.SetSize(1)",
                    "VarAttrs@1.GetVarType()",
                    "VarType@1.SetLargestBitValue(128)"};
  // Both counters start at 0 and are raised before use, so the first objects are numbered 1, as in
  // the transcript.
  int n = 0;
  int outputs = 0;
  for (const auto& bit : LoggedStatus4()) Append(expected, BitCalls(bit, ++n, outputs));
  // Handling comes after the bits and before the classes, so a failure while the bits are built
  // leaves both untouched.
  Append(expected, kReadCalls);
  // The calls are made in the order 8, 10, 9. The flags held afterwards are the same as for 8, 9,
  // 10, so just this test notices a change of order.
  Append(expected, ClassCalls({8, 10, 9}));
  EXPECT_EQ(Transcript(), expected);
}

TEST_F(Diagnostics, AFailureWhileBuildingBitEightKeepsTheFirstThreeBitsAndTheHostsFlags) {
  for (const char* name : {"logged_status_0", "logged_status_2", "logged_status_4"}) {
    SCOPED_TRACE(name);
    // Storing the fourth bit, bit 8, fails.
    const auto obj = host->FreshAttrs(ItemKind::VARIABLE, name);
    host->Rec().ClearCalls();
    // Counts just the calls of this name, one per bit. The fourth belongs to mask 8, after 1, 2
    // and 4 have been stored.
    host->Rec().FailNth(4, kFailure, "SetBitEnumEntry");
    const auto out = host->Compute(model.Get(), ItemKind::VARIABLE, name, obj);
    EXPECT_EQ(out.status, kFailure);
    EXPECT_FALSE(out.result);
    const auto& v = *refhost::Impl<refhost::VarAttrs>(obj.Get());
    std::vector<int> stored;
    for (const auto& k : v.Type().BitEntries()) stored.push_back(k.key);
    // The entry for bit 8 was complete by then, but without the store it does not show up on the
    // type.
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(HandlingOf(v), std::nullopt);
    // No class may be set at all, not even to false: an entry with either value would count as
    // touched.
    for (const auto& entry : v.Classes().Entries()) EXPECT_FALSE(entry.has_value());
    // Stored before the first bit, so it remains 128 although the highest bit held is 4.
    EXPECT_EQ(v.Type().LargestBitValue(), 128);
  }
}

}  // namespace diagnostic_variables_test
