// Collections, item arrays, unit and refresh relations: the calls of each engine, each item as the
// host holds it, and the references that follow the mapping of the dynamic variables.
#include <gtest/gtest.h>

#include "engines/groups.h"
#include "tests/support/call_blocks.h"
#include "tests/support/hart_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/transcript.h"
#include "tests/support/variable_flags.h"

namespace groups_test {

using Lines = std::vector<std::string>;
using host::ItemKind;
using platform::Variant;
using testing_support::Join;
using testing_support::PrimaryDeviceVariableCalls;
using testing_support::RefText;

// Default reason for the expected messages below. The one other reason that is spelled out,
// "reference must evaluate to variables", is for a reference that resolves but leads to something
// other than a variable.
constexpr const char* kNothing = "reference evaluates to Nothing";
// Builds the expected text of a report whose place is in main.ddl. The line is padded to four
// characters and the column to three, so Main(365, 61) gives two backslashes between the directory
// and the name, then ": 365, 61: " and the reason. The longest place with numbers of that width is
// 37 characters, well within the buffer.
std::string Main(int line, int column, const char* reason = kNothing) {
  char place[64];
  std::snprintf(place, sizeof place, "7C3D0801\\\\7C3D0801main.ddl:%4d,%3d: ", line, column);
  return place + std::string(reason);
}
// The same layout for places in relations.dd, but with a single forward slash as the separator.
// The tests compare whole messages, so the two forms can't be swapped.
std::string Relations(int line, int column, const char* reason = kNothing) {
  char place[64];
  std::snprintf(place, sizeof place, "7C3D0801/7C3D0801relations.dd:%4d,%3d: ", line, column);
  return place + std::string(reason);
}

// Turns a reference list into one text per entry, in list order, so that a single comparison
// covers content, order and count. A list that can't be had as a VarRefList gives the one line "no
// list", which keeps a list that was not set apart from an empty one, as some tests expect exactly
// Lines{}.
Lines RefsText(const platform::ComPtr<host::IVarRefList>& list) {
  Lines out;
  const auto* l = refhost::Impl<refhost::VarRefList>(list.Get());
  if (l == nullptr) return {"no list"};
  for (const auto& r : l->Refs()) out.push_back(RefText(r));
  return out;
}

class Groups : public testing_support::HartTest {
 protected:
  // Members as "NAME -> item:KIND".
  Lines Members() const {
    // Reads the object of the latest AskAlone, so it has to be called before the next request. A
    // member that is in the list without a reference shows as "none" and keeps its place.
    Lines out;
    for (const auto& m : Obj<refhost::CollectionAttrs>().Members()) out.push_back(m.name + " -> " + RefText(m.ref));
    return out;
  }
  // ASSERT_TRUE needs a function returning void, and on failure it leaves just this helper. The
  // mapping has to be set before the request, since the references are resolved while the request
  // runs.
  void Map(const char* variable, std::int16_t code) { ASSERT_TRUE(host->SetValue(variable, Variant::I2(code))); }
  // Holds the messages of the latest request alone: the tests ask for several items in a row and
  // expect the reports of the last one without clearing anything in between.
  Lines Errors() const { return host->Log().Messages(); }
};

// --- Collections -------------------------------------------------------------------------------

TEST_F(Groups, ACollectionWithARunTimeMemberMakesItsCallsInOrder) {
  // Code 2 leads to sensor1_measurement, so the DEVICE_VARIABLE member resolves and no report
  // mixes with the calls.
  Map("primary_variable_code", 2);
  ASSERT_EQ(AskAlone(ItemKind::COLLECTION, "primary_variable").status, platform::S_OK);
  // The member list is attached while still empty, and a member is added only after its name,
  // reference, description and help are set. The list is fetched again through GetMembers before
  // each Add. DEVICE_VARIABLE gets its reference from the resolved collection, hence the run-time
  // calls in the middle, while RANGING and DAQ make a new ItemRef from a fixed name and need no
  // lookup.
  EXPECT_EQ(Transcript(),
            Join({{"new CollectionMemberList@1", "CollectionAttrs@1.SetMembers(CollectionMemberList@1)",
                   "new CollectionMember@1", "CollectionMember@1.SetName(\"DEVICE_VARIABLE\")"},
                  PrimaryDeviceVariableCalls(2),
                  {"CollectionAttrs@2.GetItemRef()", "CollectionMember@1.SetReference(ItemRef@3)",
                   "CollectionMember@1.SetDescription(\"\")", "CollectionMember@1.SetHelp(\"\")",
                   "CollectionAttrs@1.GetMembers()", "CollectionMemberList@1.Add(CollectionMember@1)",
                   "new CollectionMember@2", "CollectionMember@2.SetName(\"RANGING\")", "new ItemRef@4",
                   "ItemRef@4.Init(\"scaling\", 9)", "CollectionMember@2.SetReference(ItemRef@4)",
                   "CollectionMember@2.SetDescription(\"\")", "CollectionMember@2.SetHelp(\"\")",
                   "CollectionAttrs@1.GetMembers()", "CollectionMemberList@1.Add(CollectionMember@2)",
                   "new CollectionMember@3", "CollectionMember@3.SetName(\"DAQ\")", "new ItemRef@5",
                   "ItemRef@5.Init(\"analog_io\", 9)", "CollectionMember@3.SetReference(ItemRef@5)",
                   "CollectionMember@3.SetDescription(\"\")", "CollectionMember@3.SetHelp(\"\")",
                   "CollectionAttrs@1.GetMembers()", "CollectionMemberList@1.Add(CollectionMember@3)"}}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Groups, CollectionsAsTheHostHoldsThem) {
  // Mapping: primary sensor 1 (2), secondary sensor 2 (3), tertiary terminal temperature (1),
  // quaternary not used (250).
  Map("primary_variable_code", 2);
  // The four codes differ, so a member that followed the wrong one of the four variables would
  // show another collection in the table.
  Map("secondary_variable_code", 3);
  Map("tertiary_variable_code", 1);
  Map("quaternary_variable_code", 250);
  // Expected members in list order, as "NAME -> item:KIND". RANGE_UNITS of scaling depends on the
  // mapping too: primary code 2 gives sensor1_digital_units.
  const struct {
    const char* name;
    Lines members;
  } cases[] = {
      {"analog_io", {"ALARM_CODE -> loop_alarm_code:VARIABLE", "ANALOG_VALUE -> loopCurrent:VARIABLE"}},
      {"scaling",
       {"RANGE_UNITS -> sensor1_digital_units:VARIABLE", "LOWER_RANGE_VALUE -> lowerRange_value:VARIABLE",
        "UPPER_RANGE_VALUE -> upperRange_value:VARIABLE", "PERCENT_RANGE -> percentRange:VARIABLE",
        "TRANSFER_FUNCTION -> transfer_function:VARIABLE"}},
      {"primary_variable",
       {"DEVICE_VARIABLE -> sensor1_measurement:COLLECTION", "RANGING -> scaling:COLLECTION",
        "DAQ -> analog_io:COLLECTION"}},
      {"secondary_variable", {"DEVICE_VARIABLE -> sensor2_measurement:COLLECTION"}},
      {"tertiary_variable", {"DEVICE_VARIABLE -> ambient_temperature:COLLECTION"}},
      {"quaternary_variable", {"DEVICE_VARIABLE -> not_used_measurement:COLLECTION"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(AskAlone(ItemKind::COLLECTION, c.name).status, platform::S_OK);
    EXPECT_EQ(Members(), c.members);
    EXPECT_TRUE(Errors().empty());
  }
}

// Label and help are compared for two collections that share them, then two members of scaling are
// looked at in detail.
TEST_F(Groups, CollectionTextsAreTheSameForBothAnalogGroups) {
  const std::string label = "AI|fr|Entr?e analogique|de|Analogeingang|kt|.b.AI.e.";
  for (const char* name : {"analog_io", "scaling"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(AskAlone(ItemKind::COLLECTION, name).status, platform::S_OK);
    const auto& c = Obj<refhost::CollectionAttrs>();
    EXPECT_EQ(c.LabelText().Str(), label);
    EXPECT_TRUE(c.HelpText().Str().starts_with("Analog Input- Takes a process input"));
    EXPECT_TRUE(c.HelpText().Str().ends_with("Uebertrag.funkt. anwenden, ...")) << "no |kt| part";
    const auto lines = host->Rec().Lines();
    // Compares the positions of the first SetLabel and the first SetHelp in the recorded calls. A
    // missing SetLabel gives the end position and fails the check; that the help was set is
    // already shown by the text checks above.
    EXPECT_LT(std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.find(".SetLabel(") != std::string::npos; }),
              std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.find(".SetHelp(") != std::string::npos; }))
        << "label first";
  }
  // Texts of members, passed whole; an empty description is still passed.
  const auto* list = refhost::Impl<refhost::CollectionMemberList>(Obj<refhost::CollectionAttrs>().MemberList().Get());
  // The loop asks for "scaling" last, so the object at hand is that collection: index 4 is
  // TRANSFER_FUNCTION and index 1 is LOWER_RANGE_VALUE. With the two names in the other order the
  // list would be that of analog_io, which has two members, and index 4 would lie outside it.
  const auto& transfer = *refhost::Impl<refhost::CollectionMember>(list->Members()[4].Get());
  EXPECT_EQ(transfer.Description().Str(), "Xfer fnctn|fr|Fonct tr|de|Uebertr.funkt.|kt|dennsou taipu");
  const auto& lower = *refhost::Impl<refhost::CollectionMember>(list->Members()[1].Get());
  EXPECT_TRUE(lower.Description().Identical(platform::Bstr("")));
  // The fragment runs over the joint between the English and the French part, so a text cut or
  // altered at that point would not match.
  EXPECT_NE(lower.HelpText().Str().find("and the alarms associated with the Digital Value representation are derived."
                                        "|fr|Valeur basse ?chelle"),
            std::string::npos);
}

TEST_F(Groups, RunTimeMembersFollowTheMappingAndReportWhatTheyCannotReach) {
  // A device-variable collection without DIGITAL_UNITS, and one whose DIGITAL_UNITS is no variable.
  ASSERT_TRUE(host->FixCollection("sensor_avg_measurement", {{"DIGITAL_VALUE", "average_digital_value", ItemKind::VARIABLE}}));
  // With these two collections replaced, code 4 reaches an element that lacks DIGITAL_UNITS and
  // code 5 one whose DIGITAL_UNITS is a collection. The changes have to be made before the loop
  // asks for anything that passes through them.
  ASSERT_TRUE(host->FixCollection("sensor_fg_measurement", {{"DIGITAL_UNITS", "analog_io", ItemKind::COLLECTION}}));
  // Each code is tried on two collections: primary_variable needs only the element itself, scaling
  // needs the DIGITAL_UNITS member of that element. Code 4 shows the difference: the element is
  // found, so primary_variable reports nothing, while scaling gets no RANGE_UNITS and one report.
  const struct {
    std::int16_t code;
    std::string primary;  // DEVICE_VARIABLE of primary_variable
    std::string units;    // RANGE_UNITS of scaling
    Lines primaryErrors, scalingErrors;
  } cases[] = {
      {2, "sensor1_measurement:COLLECTION", "sensor1_digital_units:VARIABLE", {}, {}},
      {3, "sensor2_measurement:COLLECTION", "sensor2_digital_units:VARIABLE", {}, {}},
      {0, "differential_measurement:COLLECTION", "differential_digital_units:VARIABLE", {}, {}},
      // No element with that index: once for the element form, twice for the member form.
      {9, "none", "none", {Main(365, 61)}, {Main(433, 73), Main(433, 73)}},
      // The element has no such member: one report.
      {4, "sensor_avg_measurement:COLLECTION", "none", {}, {Main(433, 73)}},
      // A member that is no variable is still referenced: collections make no check.
      {5, "sensor_fg_measurement:COLLECTION", "analog_io:COLLECTION", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Map("primary_variable_code", c.code);
    ASSERT_EQ(AskAlone(ItemKind::COLLECTION, "primary_variable").status, platform::S_OK);
    // A reference that fails does not shorten the list: for code 9 DEVICE_VARIABLE stays first
    // with "none", and RANGING and DAQ follow as usual.
    EXPECT_EQ(Members(), (Lines{"DEVICE_VARIABLE -> " + c.primary, "RANGING -> scaling:COLLECTION",
                                "DAQ -> analog_io:COLLECTION"}));
    EXPECT_EQ(Errors(), c.primaryErrors);
    ASSERT_EQ(AskAlone(ItemKind::COLLECTION, "scaling").status, platform::S_OK);
    const auto members = Members();
    // Stops the test before indexes 0 and 4 are read if the list is shorter than five.
    ASSERT_EQ(members.size(), 5u);
    EXPECT_EQ(members[0], "RANGE_UNITS -> " + c.units);
    EXPECT_EQ(members[4], "TRANSFER_FUNCTION -> transfer_function:VARIABLE");
    EXPECT_EQ(Errors(), c.scalingErrors);
  }
  // A member without reference still gets its texts.
  Map("primary_variable_code", 9);
  // Asked again with code 9, the case where RANGE_UNITS has no reference, because the loop ended
  // with code 5, where it has one.
  ASSERT_EQ(AskAlone(ItemKind::COLLECTION, "scaling").status, platform::S_OK);
  const auto* list = refhost::Impl<refhost::CollectionMemberList>(Obj<refhost::CollectionAttrs>().MemberList().Get());
  const auto& units = *refhost::Impl<refhost::CollectionMember>(list->Members()[0].Get());
  EXPECT_EQ(units.Description().Str(), "Rnge unit|fr|Unit? ?chelle|de|Einheit|kt|rennzi tanni");
  EXPECT_TRUE(units.HelpText().Str().starts_with("Range Unit- Engineering unit"));
  const auto lines = host->Rec().Lines();
  // Scaling has five members. The four with fixed names each get a SetReference, and RANGE_UNITS,
  // whose reference came to nothing, gets no call at all instead of one with an empty reference.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find(".SetReference(") != std::string::npos; }), 4)
      << "no SetReference for the member that did not resolve";
}

// A report is itself a host call that can fail, and its failure is not swallowed: it ends the
// request, although the unresolved reference that caused the report would not have done so.
TEST_F(Groups, AFailingAddErrorEndsTheCollectionRequest) {
  Map("primary_variable_code", 9);
  host->Rec().ClearCalls();
  // Makes the first AddError fail. With code 9 that is the report for RANGE_UNITS, the first
  // member of scaling, and it comes before that member is added, so the list must still be empty.
  host->Rec().FailNth(1, platform::E_FAIL, "AddError");
  const auto out = host->Compute(model.Get(), ItemKind::COLLECTION, "scaling");
  EXPECT_EQ(out.status, platform::E_FAIL);
  EXPECT_FALSE(out.result);
  EXPECT_TRUE(refhost::Impl<refhost::CollectionAttrs>(out.obj.Get())->Members().empty()) << "no member was appended";
}

TEST_F(Groups, EmptyTextsAreSetWhenAGroupSetsItsTextsAlways) {
  using engines::groups::Texts;
  // The first case leaves both texts at their defaults and expects no call. The other two set
  // "always", so an empty text is passed on as well; helpFirst only turns the order round.
  const struct {
    Texts texts;
    Lines calls;
  } cases[] = {
      {{}, {}},
      {{.label = "", .help = "", .helpFirst = true, .always = true},
       {"CollectionAttrs@1.SetHelp(\"\")", "CollectionAttrs@1.SetLabel(\"\")"}},
      {{.label = "L", .help = "", .always = true},
       {"CollectionAttrs@1.SetLabel(\"L\")", "CollectionAttrs@1.SetHelp(\"\")"}},
  };
  for (const auto& c : cases) {
    // A new attributes object for each case keeps texts of one case out of the next. The calls are
    // cleared after it is made, so the transcript holds just what Build does.
    auto obj = host->FreshAttrs(ItemKind::COLLECTION, "analog_io").TryAs<host::ICollectionAttrs>();
    host->Rec().ClearCalls();
    // Without members, Build is left with the texts, the new member list and the call that stores
    // it, so the last two transcript lines are the same in each case.
    const engines::groups::Collection collection{c.texts, {}};
    ASSERT_EQ(engines::Boundary(
                  [&] { (void)engines::groups::Build({host->KernelObject(), host->Model()}, obj, collection); }),
              platform::S_OK);
    auto lines = Transcript();
    // Cuts those two lines from the end, which leaves nothing for the first case and two text
    // calls for the others. The size is unsigned, so the transcript must hold at least two lines
    // here.
    lines.resize(lines.size() - 2);  // the new member list and its storing
    EXPECT_EQ(lines, c.calls);
  }
}

// --- The item array -----------------------------------------------------------------------------

TEST_F(Groups, DynamicVariablesListTheFourCollectionsByIndex) {
  // Code 9 maps to no device variable, yet the result must equal that for code 2: the elements
  // name the four collections directly and do not depend on what those collections lead to.
  for (const std::int16_t mapping : {2, 9}) {
    Map("primary_variable_code", mapping);
    ASSERT_EQ(AskAlone(ItemKind::ITEM_ARRAY, "dynamic_variables").status, platform::S_OK);
    const auto& array = Obj<refhost::ArrayAttrs>();
    // A null text means that the array's label was not set at all. The elements differ: their
    // description and help are set, to empty texts.
    EXPECT_TRUE(array.LabelText().IsNull());
    EXPECT_TRUE(array.HelpText().IsNull());
    Lines elements;
    for (const auto& e : refhost::Impl<refhost::ArrayElementList>(array.Elements().Get())->Items()) {
      const auto* element = refhost::Impl<refhost::ArrayElement>(e.Get());
      EXPECT_TRUE(element->Description().Identical(platform::Bstr("")));
      EXPECT_TRUE(element->HelpText().Identical(platform::Bstr("")));
      // The index is dereferenced without a check, so it must have been set on each element.
      // Putting it in the text makes the comparison below cover index, target and order together.
      elements.push_back(std::to_string(*element->Index()) + " " + RefText(element->Target()));
    }
    EXPECT_EQ(elements, (Lines{"0 primary_variable:COLLECTION", "1 secondary_variable:COLLECTION",
                               "2 tertiary_variable:COLLECTION", "3 quaternary_variable:COLLECTION"}));
  }
  const auto lines = Transcript();
  // The transcript is that of the last pass, mapping 9. Its first eleven calls are two for the
  // list and nine for the first element, from its creation to its Add.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 11),
            (Lines{"new ArrayElementList@1", "ArrayAttrs@1.SetElements(ArrayElementList@1)", "new ArrayElement@1",
                   "ArrayElement@1.SetIndex(0)", "new ItemRef@1", "ItemRef@1.Init(\"primary_variable\", 9)",
                   "ArrayElement@1.SetReference(ItemRef@1)", "ArrayElement@1.SetDescription(\"\")",
                   "ArrayElement@1.SetHelp(\"\")", "ArrayAttrs@1.GetElements()",
                   "ArrayElementList@1.Add(ArrayElement@1, 0, 0)"}));
  // Two calls for the list and nine for each of four elements make 38. A report or a kernel lookup
  // for the unmapped primary variable would raise the count.
  EXPECT_EQ(lines.size(), 2u + 4u * 9u);
}

// --- Unit relations -----------------------------------------------------------------------------

TEST_F(Groups, UnitRelationsAsTheHostHoldsThem) {
  Map("primary_variable_code", 2);
  // Unit and dependents are plain names here; the loop adds ":VARIABLE" to both. In
  // scaling_units_relation the unit comes from the mapping, so code 2 gives sensor1_digital_units.
  // The dependents are compared in order, with the upper value before the lower.
  const struct {
    const char* name;
    std::string unit;
    Lines dependents;
  } cases[] = {
      {"scaling_units_relation", "sensor1_digital_units", {"upperRange_value", "lowerRange_value"}},
      {"min_max_1_relation", "min_max_units_1", {"max_value_1", "min_value_1"}},
      {"min_max_2_relation", "min_max_units_2", {"max_value_2", "min_value_2"}},
      {"min_max_3_relation", "min_max_units_3", {"max_value_3", "min_value_3"}},
      {"min_max_4_relation", "min_max_units_4", {"max_value_4", "min_value_4"}},
      {"sensor1_measurement_relation", "sensor1_digital_units",
       {"sensor1_digital_value", "sensor1_upper_sensor_limit", "sensor1_lower_sensor_limit", "sensor1_minimum_span"}},
      {"sensor2_measurement_relation", "sensor2_digital_units",
       {"sensor2_digital_value", "sensor2_upper_sensor_limit", "sensor2_lower_sensor_limit", "sensor2_minimum_span"}},
      {"differential_measurement_relation", "differential_digital_units",
       {"differential_digital_value", "differential_upper_sensor_limit", "differential_lower_sensor_limit",
        "differential_minimum_span"}},
      {"average_measurement_relation", "average_digital_units",
       {"average_digital_value", "average_upper_sensor_limit", "average_lower_sensor_limit", "average_minimum_span"}},
      {"ambient_temp_relation", "electronics_temperature_digital_units",
       {"electronics_temperature_digital_value", "electronics_temperature_upper_sensor_limit",
        "electronics_temperature_lower_sensor_limit", "electronics_temperature_minimum_span"}},
      {"first_good_relation", "first_good_digital_units",
       {"first_good_digital_value", "first_good_upper_sensor_limit", "first_good_lower_sensor_limit",
        "first_good_minimum_span"}},
      {"sensor_1_trim_relation", "sensor_1_upper_lower_trim_units",
       {"sensor_1_upper_trim_point_limit", "sensor_1_lower_trim_point_limit", "sensor_1_upper_trim_point_value",
        "sensor_1_lower_trim_point_value"}},
      {"sensor_2_trim_relation", "sensor_2_upper_lower_trim_units",
       {"sensor_2_upper_trim_point_limit", "sensor_2_lower_trim_point_limit", "sensor_2_upper_trim_point_value",
        "sensor_2_lower_trim_point_value"}},
      {"drift_limit_relation", "drift_limit_units", {"drift_limit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(AskAlone(ItemKind::UNIT, c.name).status, platform::S_OK);
    const auto& relation = Obj<refhost::UnitSpecifier>();
    EXPECT_EQ(RefText(relation.UnitVar()), c.unit + ":VARIABLE");
    Lines expected;
    for (const auto& d : c.dependents) expected.push_back(d + ":VARIABLE");
    EXPECT_EQ(RefsText(relation.Dependents()), expected);
    EXPECT_TRUE(Errors().empty());
  }
  // A fixed unit variable asks nothing of the kernel or the error log, and comes before the list.
  ASSERT_EQ(AskAlone(ItemKind::UNIT, "drift_limit_relation").status, platform::S_OK);
  // The unit variable is complete before the dependents list is made, and the list is stored in
  // the relation before its first entry is added. Each reference is made from a fixed name, so no
  // lookup stands between the calls.
  EXPECT_EQ(Transcript(),
            (Lines{"new ItemRef@1", "ItemRef@1.Init(\"drift_limit_units\", 0)", "UnitSpecifier@1.SetUnitVar(ItemRef@1)",
                   "new VarRefList@1", "UnitSpecifier@1.SetDependents(VarRefList@1)", "new ItemRef@2",
                   "ItemRef@2.Init(\"drift_limit\", 0)", "UnitSpecifier@1.GetDependents()",
                   "VarRefList@1.Add(ItemRef@2)"}));
}

TEST_F(Groups, TheRangeUnitFollowsThePrimaryVariableAndMustBeAVariable) {
  ASSERT_TRUE(host->FixCollection("sensor_avg_measurement", {{"DIGITAL_VALUE", "average_digital_value", ItemKind::VARIABLE}}));
  ASSERT_TRUE(host->FixCollection("sensor_fg_measurement", {{"DIGITAL_UNITS", "analog_io", ItemKind::COLLECTION}}));
  // Code 9 finds no element, so both the element and the member step report: two messages at the
  // same place. Code 4 finds the element but not the member: one message. Code 5 finds both but
  // ends at a collection: one message with the other reason. Collections accept that last target,
  // a unit variable does not.
  const struct {
    std::int16_t code;
    std::string unit;
    Lines errors;
  } cases[] = {
      {3, "sensor2_digital_units:VARIABLE", {}},
      {9, "none", {Main(392, 52), Main(392, 52)}},
      {4, "none", {Main(392, 52)}},
      {5, "none", {Main(392, 52, "reference must evaluate to variables")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Map("primary_variable_code", c.code);
    ASSERT_EQ(AskAlone(ItemKind::UNIT, "scaling_units_relation").status, platform::S_OK);
    EXPECT_EQ(RefText(Obj<refhost::UnitSpecifier>().UnitVar()), c.unit);
    // The dependents are the same for all four codes: a unit that can't be resolved is left unset,
    // and the request still succeeds and goes on to its list.
    EXPECT_EQ(RefsText(Obj<refhost::UnitSpecifier>().Dependents()),
              (Lines{"upperRange_value:VARIABLE", "lowerRange_value:VARIABLE"}));
    EXPECT_EQ(Errors(), c.errors);
  }
  // A variable is taken by a second look at the member's reference; the reports come before the
  // dependents list.
  Map("primary_variable_code", 3);
  ASSERT_EQ(AskAlone(ItemKind::UNIT, "scaling_units_relation").status, platform::S_OK);
  const auto lines = Transcript();
  const auto kind = std::find(lines.begin(), lines.end(), "ItemRef@3.GetKind()");
  ASSERT_NE(kind, lines.end());
  // The window starts one call before GetKind. The reference is fetched, its kind is checked, and
  // it is fetched again to be stored; only then is the dependents list made. ASSERT_NE above
  // ensures that there is a position to count from.
  EXPECT_EQ(Lines(kind - 1, kind + 4), (Lines{"VarAttrs@2.GetItemRef()", "ItemRef@3.GetKind()", "VarAttrs@2.GetItemRef()",
                                             "UnitSpecifier@1.SetUnitVar(ItemRef@3)", "new VarRefList@1"}));
  // The request for code 3 makes no report, so code 9 is needed to see where a report stands among
  // the calls.
  Map("primary_variable_code", 9);
  ASSERT_EQ(AskAlone(ItemKind::UNIT, "scaling_units_relation").status, platform::S_OK);
  const auto failed = Transcript();
  const auto add = std::find_if(failed.begin(), failed.end(), [](auto& l) { return l.find(".AddError(") != std::string::npos; });
  ASSERT_NE(add, failed.end());
  const auto list = std::find(failed.begin(), failed.end(), "new VarRefList@1");
  EXPECT_LT(add, list);
}

// --- Refresh relations --------------------------------------------------------------------------

TEST_F(Groups, RefreshRelationsAsTheHostHoldsThem) {
  Map("primary_variable_code", 2);
  // Expected update list of a sensor connection relation: 4 entries of the sensor itself, 3 times
  // 4 of the derived measurements, 5 trim entries and 3 at the end, 24 in all. It takes two names
  // because the items are spelled differently: "sensor1" gives sensor1_digital_units, while
  // "sensor_1" gives sensor_1_upper_trim_point_limit.
  auto sensorUpdate = [](const std::string& own, const std::string& trim) {
    Lines l;
    for (const auto& v : {own + "_digital_units", own + "_upper_sensor_limit", own + "_lower_sensor_limit",
                          own + "_minimum_span"}) {
      l.push_back(v + ":VARIABLE");
    }
    for (const std::string derived : {"differential", "average", "first_good"}) {
      for (const std::string role : {"_digital_units", "_upper_sensor_limit", "_lower_sensor_limit", "_minimum_span"}) {
        l.push_back(derived + role + ":VARIABLE");
      }
    }
    for (const std::string role : {"_upper_lower_trim_units", "_upper_trim_point_limit", "_lower_trim_point_limit",
                                   "_upper_trim_point_value", "_lower_trim_point_value"}) {
      l.push_back(trim + role + ":VARIABLE");
    }
    // These end up at indexes 21 to 23. The two range values at 22 and 23 are the entries that the
    // tests further down make fail, so those tests expect 22 or 23 entries instead of 24.
    l.insert(l.end(), {"drift_limit_units:VARIABLE", "upperRange_value:VARIABLE", "lowerRange_value:VARIABLE"});
    return l;
  };
  const struct {
    const char* name;
    Lines update, watch;
  } cases[] = {
      {"sensor_1_connection_relation", sensorUpdate("sensor1", "sensor_1"),
       {"sensor_1_connection:VARIABLE", "sensor_1_type:VARIABLE"}},
      {"sensor_2_connection_relation", sensorUpdate("sensor2", "sensor_2"),
       {"sensor_2_connection:VARIABLE", "sensor_2_type:VARIABLE"}},
      {"process_variable_range_values_relation", {"sensor1_digital_value:VARIABLE"},
       {"upperRange_value:VARIABLE", "lowerRange_value:VARIABLE"}},
      {"units_relation", {"drift_limit_units:VARIABLE"}, {"sensor1_digital_units:VARIABLE"}},
      {"TC_resistance_status_111", {"tc_resistance_status_1:VARIABLE"},
       {"calibrator_mode:VARIABLE", "tc_resistance_mode_code_1:VARIABLE"}},
      {"TC_resistance_status_211", {"tc_resistance_status_2:VARIABLE"},
       {"calibrator_mode:VARIABLE", "tc_resistance_mode_code_2:VARIABLE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(AskAlone(ItemKind::REFRESH, c.name).status, platform::S_OK);
    // Checks the expected table, not the host: the two connection relations must list 24 entries.
    // For the other names the size is compared with itself, so the line says nothing about them.
    EXPECT_EQ(c.update.size(), std::string_view(c.name).find("connection") != std::string_view::npos ? 24u : c.update.size());
    EXPECT_EQ(RefsText(Obj<refhost::RefreshSpecifier>().UpdateList()), c.update);
    EXPECT_EQ(RefsText(Obj<refhost::RefreshSpecifier>().WatchList()), c.watch);
    EXPECT_TRUE(Errors().empty());
  }
}

TEST_F(Groups, ARefreshEntryIsResolvedStepByStepFromElementZero) {
  Map("primary_variable_code", 2);
  // The groups the references pass through are filled first, so that only the relation's own
  // calls are recorded.
  ASSERT_EQ(AskAlone(ItemKind::REFRESH, "process_variable_range_values_relation").status, platform::S_OK);
  ASSERT_EQ(AskAlone(ItemKind::REFRESH, "process_variable_range_values_relation").status, platform::S_OK);
  const auto lines = Transcript();
  // One entry from start to end: dynamic_variables, its element 0, then DEVICE_VARIABLE, then
  // DIGITAL_VALUE. With code 2 that path ends at sensor1_digital_value. The kind is checked before
  // the reference is added. The seventeenth call makes the watch list, which shows that the update
  // list is finished first.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 17),
            (Lines{"new VarRefList@1", "RefreshSpecifier@1.SetUpdateList(VarRefList@1)", "new ItemRef@1",
                   "ItemRef@1.Init(\"dynamic_variables\", 8)", "Kernel@1.ResolveItemArray(ItemRef@1)",
                   "ArrayAttrs@1.GetItem()", "ArrayAttrs@1.GetArrayAttrs()", "Kernel@1.ResolveElement(ArrayAttrs@1, I2(0))",
                   "CollectionAttrs@1.GetCollectionAttrs()",
                   "Kernel@1.ResolveMember(CollectionAttrs@1, BSTR(\"DEVICE_VARIABLE\"))",
                   "CollectionAttrs@2.GetCollectionAttrs()",
                   "Kernel@1.ResolveMember(CollectionAttrs@2, BSTR(\"DIGITAL_VALUE\"))", "VarAttrs@1.GetItemRef()",
                   "ItemRef@2.GetKind()", "RefreshSpecifier@1.GetUpdateList()", "VarRefList@1.Add(ItemRef@2)",
                   "new VarRefList@2"}));
}

TEST_F(Groups, WithoutElementZeroEveryRefreshReferenceReportsThreeTimes) {
  Map("primary_variable_code", 2);
  {
    // No element 0 in dynamic_variables.
    ASSERT_TRUE(host->FixArrayElements("dynamic_variables", {{1, "secondary_variable", ItemKind::COLLECTION}}));
    ASSERT_EQ(AskAlone(ItemKind::REFRESH, "sensor_1_connection_relation").status, platform::S_OK);
    // Each range reference takes three steps: element 0, RANGING, and the range value. When the
    // first finds nothing, the later two report as well, so one reference gives one message at
    // column 28 and two at column 36. Two references make six messages.
    EXPECT_EQ(Errors(), (Lines{Relations(142, 28), Relations(142, 36), Relations(142, 36), Relations(143, 28),
                               Relations(143, 36), Relations(143, 36)}));
    // The 24 usual entries less the two range values. The request itself still succeeds, and the
    // watch list, which does not pass through the array, is complete.
    EXPECT_EQ(RefsText(Obj<refhost::RefreshSpecifier>().UpdateList()).size(), 22u);
    EXPECT_EQ(RefsText(Obj<refhost::RefreshSpecifier>().WatchList()),
              (Lines{"sensor_1_connection:VARIABLE", "sensor_1_type:VARIABLE"}));
    ASSERT_EQ(AskAlone(ItemKind::REFRESH, "process_variable_range_values_relation").status, platform::S_OK);
    EXPECT_EQ(Errors(), (Lines{Relations(183, 27), Relations(183, 43), Relations(183, 43), Relations(181, 27),
                               Relations(181, 35), Relations(181, 35), Relations(182, 27), Relations(182, 35),
                               Relations(182, 35)}));
    // Both lists exist and are empty: a list that was not set would read "no list" here.
    EXPECT_EQ(RefsText(Obj<refhost::RefreshSpecifier>().UpdateList()), Lines{});
    EXPECT_EQ(RefsText(Obj<refhost::RefreshSpecifier>().WatchList()), Lines{});
  }
}

TEST_F(Groups, WithoutTheFirstMemberARefreshReferenceReportsTwice) {
  Map("primary_variable_code", 2);
  {
    // primary_variable without RANGING: the member message twice for each range reference.
    ASSERT_TRUE(host->FixCollection("primary_variable", {{"DEVICE_VARIABLE", "sensor1_measurement", ItemKind::COLLECTION}}));
    ASSERT_EQ(AskAlone(ItemKind::REFRESH, "sensor_1_connection_relation").status, platform::S_OK);
    // Element 0 is found this time, so the message at column 28 is gone. RANGING is missing and
    // the step after it has nothing to work on, which leaves two messages for each of the two
    // references.
    EXPECT_EQ(Errors(), (Lines{Relations(142, 36), Relations(142, 36), Relations(143, 36), Relations(143, 36)}));
  }
}

TEST_F(Groups, ARefreshReferenceToANonVariableIsLeftOutAndTheNextStillComes) {
  Map("primary_variable_code", 2);
  {
    // UPPER_RANGE_VALUE leads to a collection: only the kind message, and the lower value still comes.
    ASSERT_TRUE(host->FixCollection("scaling", {{"UPPER_RANGE_VALUE", "analog_io", ItemKind::COLLECTION},
                                                {"LOWER_RANGE_VALUE", "lowerRange_value", ItemKind::VARIABLE}}));
    ASSERT_EQ(AskAlone(ItemKind::REFRESH, "sensor_1_connection_relation").status, platform::S_OK);
    // Every step finds something, so no "Nothing" message appears, and the kind of the final
    // target is reported once.
    EXPECT_EQ(Errors(), (Lines{Relations(142, 36, "reference must evaluate to variables")}));
    const auto update = RefsText(Obj<refhost::RefreshSpecifier>().UpdateList());
    // One entry less than usual. The assertion also guards the read of index 22, where
    // lowerRange_value has moved up from 23 because the upper value was left out without a gap.
    ASSERT_EQ(update.size(), 23u);
    EXPECT_EQ(update[22], "lowerRange_value:VARIABLE");
  }
}

TEST_F(Groups, EveryRequestBuildsNewLists) {
  // Both requests fill this same object. If the second one added to the lists of the first, each
  // list would hold its single entry twice.
  auto obj = host->FreshAttrs(ItemKind::REFRESH, "units_relation");
  ASSERT_EQ(host->Compute(model.Get(), ItemKind::REFRESH, "units_relation", obj).status, platform::S_OK);
  ASSERT_EQ(host->Compute(model.Get(), ItemKind::REFRESH, "units_relation", obj).status, platform::S_OK);
  const auto& relation = *refhost::Impl<refhost::RefreshSpecifier>(obj.Get());
  EXPECT_EQ(RefsText(relation.UpdateList()), (Lines{"drift_limit_units:VARIABLE"}));
  EXPECT_EQ(RefsText(relation.WatchList()), (Lines{"sensor1_digital_units:VARIABLE"}));
}

// --- Failures -----------------------------------------------------------------------------------

TEST_F(Groups, FailingEachCallOfARunTimeRequestEndsItWithThatStatus) {
  Map("primary_variable_code", 9);  // the reports are host calls too
  // One item of each kind. Three of them pass through the unmapped primary variable and so make
  // reports, which puts AddError among the calls that are made to fail.
  const struct {
    ItemKind kind;
    const char* name;
  } items[] = {{ItemKind::COLLECTION, "scaling"},
               {ItemKind::ITEM_ARRAY, "dynamic_variables"},
               {ItemKind::UNIT, "scaling_units_relation"},
               {ItemKind::REFRESH, "sensor_1_connection_relation"}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.name);
    ASSERT_EQ(AskAlone(item.kind, item.name).status, platform::S_OK);  // fills what the request reaches
    ASSERT_EQ(AskAlone(item.kind, item.name).status, platform::S_OK);
    // Taken from the second run, when the groups along the way are already filled. The runs in the
    // loop then make the same calls, so n = 1 to total covers each of them once.
    const auto total = host->Rec().Calls().size();
    for (std::size_t n = 1; n <= total; ++n) {
      // Clearing makes the count start with this request, so that n is its own nth call; the
      // failure has to be armed after it and before Compute.
      host->Rec().ClearCalls();
      host->Rec().FailNth(n, platform::Status(0x80041234));
      const auto out = host->Compute(model.Get(), item.kind, item.name);
      ASSERT_EQ(out.status, platform::Status(0x80041234)) << "call " << n;
      ASSERT_FALSE(out.result);
      // The failing call is recorded too, so a failure at call n must leave exactly n calls. One
      // more would mean that the request went on, or tried to report, after the failure.
      ASSERT_EQ(host->Rec().Calls().size(), n) << "nothing after the failing call";
    }
  }
}

}  // namespace groups_test
