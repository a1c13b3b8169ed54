// The variable engine, block by block, on small definitions: the host calls of each block in
// order, and what a failure or a missing object does.
#include <gtest/gtest.h>

#include "engines/variables.h"
#include "tests/support/call_blocks.h"
#include "tests/support/lines.h"
#include "tests/support/server_fixture.h"
#include "tests/support/transcript.h"

namespace variable_engine_test {

using namespace engines::vars;
using engines::Cmp;
using engines::Is;
using platform::ComPtr;
using platform::HRESULT;
using testing_support::ClassCalls;
using testing_support::IndexTypeCalls;
using testing_support::Join;
using testing_support::kFloatTypeCalls;
using testing_support::kReadWriteCalls;
using testing_support::Lines;

// Builds one variable per Run from a small definition and lets a test judge it in two ways: by the
// transcript of host calls, and by the state the object ends up in, read through Var. Variables
// and arrays are registered first because some definitions look up code tables or arrays by name.
class VariableEngine : public testing_support::ServerTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(model->InitVariables(host->Model(), nullptr, nullptr), platform::S_OK);
    ASSERT_EQ(model->InitArrays(host->Model(), nullptr, nullptr), platform::S_OK);
  }
  void TearDown() override {
    // The built variable is let go before the base teardown runs.
    obj.Reset();
    ServerTest::TearDown();
  }

  // Each run gets a new object, so nothing set by an earlier definition carries over. The recorder
  // is cleared after the object is made, so the transcript begins with the first call Build
  // causes. obj stays held when Build fails, which lets a test inspect what was set before the
  // failure.
  HRESULT Run(Definition def) {
    obj = host->FreshAttrs(host::ItemKind::VARIABLE, "v").TryAs<host::IVarAttrs>();
    host->Rec().ClearCalls();
    return engines::Boundary([&] { (void)Build(def, {host->KernelObject(), host->Model()}, obj); });
  }
  // Needs an earlier Run, since obj is null until then. It reads the implementation directly
  // instead of through the recorded interface.
  refhost::VarAttrs& Var() const { return *refhost::Impl<refhost::VarAttrs>(obj.Get()); }

  ComPtr<host::IVarAttrs> obj;
};

constexpr Op kTexts[] = {Label(""), Help("h"), Classes<VarClass::DEVICE>,
                         Handling<HandlingFlag::READ, HandlingFlag::WRITE>};

TEST_F(VariableEngine, LabelHelpClassesAndHandling) {
  ASSERT_EQ(Run(kTexts), platform::S_OK);
  EXPECT_EQ(Transcript(), Join({{"VarAttrs@1.SetLabel(\"\")", "VarAttrs@1.SetHelp(\"h\")"}, ClassCalls({8}),
                                kReadWriteCalls}));
  EXPECT_TRUE(Var().LabelText().Identical(platform::Bstr("")));
}

// The first op clears both flags and sets none. The second sets its flag without clearing
// anything, so flag 1 is false at the end only because the first op cleared it.
constexpr Op kChosenFlags[] = {Handling<>, HandlingFlags<HandlingFlag::WRITE>};

TEST_F(VariableEngine, HandlingWithoutFlagsOnlyResetsAndChosenFlagsComeWithoutAReset) {
  ASSERT_EQ(Run(kChosenFlags), platform::S_OK);
  EXPECT_EQ(Transcript(), (Lines{"VarAttrs@1.SetHandling(0, False)", "VarAttrs@1.SetHandling(1, False)",
                                 "VarAttrs@1.SetHandling(0, True)"}));
  EXPECT_EQ(Var().Handling()[0], true);
  EXPECT_EQ(Var().Handling()[1], false);
}

// Order matters: NumericDefaults writes "%G" as display and edit format, and the later
// DisplayFormat replaces the first of these. With the two swapped, the default would overwrite
// ".3f".
constexpr Op kFloat[] = {TypeCode(VarTypeCode::FLOAT), NumericDefaults, DisplayFormat(".3f"),
                         MinValue(Num(0.01)), MaxValue(Num(999999))};

TEST_F(VariableEngine, AFloatGetsANewTypeObjectNoSizeAndItsOwnFormatAfterTheDefaults) {
  ASSERT_EQ(Run(kFloat), platform::S_OK);
  // Each setting fetches the type object again through GetVarType instead of keeping a reference.
  // The limits go to index 0 and take the narrowest fitting type: 0.01 is a double, and 999999
  // exceeds 32767 and so becomes a 32-bit integer.
  EXPECT_EQ(Transcript(), Join({kFloatTypeCalls,
                                {"VarAttrs@1.GetVarType()", "VarType@1.SetDisplayFormat(\".3f\")",
                                 "VarAttrs@1.GetVarType()", "VarType@1.SetMinValue(0, R8(0.01))",
                                 "VarAttrs@1.GetVarType()", "VarType@1.SetMaxValue(0, I4(999999))"}}));
  EXPECT_EQ(Var().Type().DisplayFormat(), ".3f");
  EXPECT_EQ(Var().Type().EditFormat(), "%G");
}

// 16777215 is 2^24 - 1, the largest value three bytes hold. It needs a 32-bit variant, while 5
// fits in a 16-bit one.
constexpr Op kUnsigned[] = {TypeCode(VarTypeCode::UNSIGNED_INTEGER), Size(3), NumericDefaults,
                            MinValue(Num(5)), MaxValue(Num(16777215)), EditFormat("8u")};
// Has the same shape as kAscii below, so the transcripts differ in their opening calls only
// because of the type code.
constexpr Op kInteger[] = {TypeCode(VarTypeCode::INTEGER), Size(1)};
constexpr Op kAscii[] = {TypeCode(VarTypeCode::ASCII), Size(4)};

TEST_F(VariableEngine, OnlyFloatAndIntegerReplaceTheHostsTypeObject) {
  ASSERT_EQ(Run(kUnsigned), platform::S_OK);
  auto lines = Transcript();
  EXPECT_EQ(lines.front(), "VarAttrs@1.GetVarType()");
  // TypeCode, Size, MinValue, MaxValue and EditFormat fetch the type once each, which leaves four
  // fetches for NumericDefaults.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "VarAttrs@1.GetVarType()"), 9);
  const auto& type = Var().Type();
  EXPECT_EQ(type.Size(), 3);
  EXPECT_EQ(type.MinValues().at(0), platform::Variant::I2(5));
  EXPECT_EQ(type.MaxValues().at(0), platform::Variant::I4(16777215));
  EXPECT_EQ(type.EditFormat(), "8u");
  EXPECT_EQ(type.DisplayFormat(), "%G");

  ASSERT_EQ(Run(kInteger), platform::S_OK);
  // The new type object is attached before its code and size are set, because those calls reach it
  // through GetVarType on the variable.
  EXPECT_EQ(Transcript(), (Lines{"new VarType@1", "VarAttrs@1.SetVarType(VarType@1)", "VarAttrs@1.GetVarType()",
                                 "VarType@1.SetTypeCode(2)", "VarAttrs@1.GetVarType()", "VarType@1.SetSize(1)"}));

  ASSERT_EQ(Run(kAscii), platform::S_OK);
  // No "new VarType" line appears: code and size go straight to the type object the variable
  // already had.
  EXPECT_EQ(Transcript(), (Lines{"VarAttrs@1.GetVarType()", "VarType@1.SetTypeCode(7)", "VarAttrs@1.GetVarType()",
                                 "VarType@1.SetSize(4)"}));
}

// The keys run 1 then 0 on purpose, so an engine that sorted its entries would be noticed. The
// second takes its description from a host table, under its own value 0.
constexpr Op kEnum[] = {TypeCode(VarTypeCode::ENUMERATED), Size(1), LargestEnum(6), Entry(1, "One"),
                        Entry(0, CopyFrom("physical_signaling_codes"))};

TEST_F(VariableEngine, EntriesInTheirOrderWithACopiedDescription) {
  ASSERT_TRUE(host->FixEnumeration("physical_signaling_codes", {{0, "Bell 202 Current", "not copied"}}));
  ASSERT_EQ(Run(kEnum), platform::S_OK);
  // The copied text is looked up after EnumEntry@2 has its value and before it has a description.
  // VarAttrs@2, VarType@2 and EnumEntry@3 belong to the code table, not to the variable being
  // built. Only the description is copied: the table's help text is "not copied", yet the new
  // entry's help is set to "".
  EXPECT_EQ(Transcript(), (Lines{
                              "VarAttrs@1.GetVarType()",
                              "VarType@1.SetTypeCode(4)",
                              "VarAttrs@1.GetVarType()",
                              "VarType@1.SetSize(1)",
                              "VarAttrs@1.GetVarType()",
                              "VarType@1.SetLargestEnumValue(6)",
                              "new EnumEntry@1",
                              "EnumEntry@1.SetValue(1)",
                              "EnumEntry@1.SetDescription(\"One\")",
                              "EnumEntry@1.SetHelp(\"\")",
                              "VarAttrs@1.GetVarType()",
                              "VarType@1.SetEnumEntry(1, EnumEntry@1)",
                              "new EnumEntry@2",
                              "EnumEntry@2.SetValue(0)",
                              "new ItemRef@1",
                              "ItemRef@1.Init(\"physical_signaling_codes\", 0)",
                              "Kernel@1.ResolveVariable(ItemRef@1)",
                              "VarAttrs@2.GetItem()",
                              "VarAttrs@2.GetVarAttrs()",
                              "VarAttrs@2.GetVarType()",
                              "VarType@2.GetEnumEntry(0)",
                              "EnumEntry@3.GetDescription()",
                              "EnumEntry@2.SetDescription(\"Bell 202 Current\")",
                              "EnumEntry@2.SetHelp(\"\")",
                              "VarAttrs@1.GetVarType()",
                              "VarType@1.SetEnumEntry(0, EnumEntry@2)",
                          }));
  const auto& entries = Var().Type().EnumEntries();
  ASSERT_EQ(entries.size(), 2u);
  // The keys stay in definition order, 1 before 0.
  EXPECT_EQ(entries[0].key, 1);
  EXPECT_EQ(entries[1].key, 0);
}

TEST_F(VariableEngine, AMissingCodeTableOrEntryEndsTheRequestAndKeepsEarlierEntries) {
  // Without a table: the registered variable holds no entries.
  ASSERT_TRUE(host->MarkFilled("physical_signaling_codes", host::ItemKind::VARIABLE));
  // Entry 1 was complete and attached before the lookup for entry 0 failed, so it remains. An
  // entry is attached only by its last call, SetEnumEntry, so the half-made one for 0 is not in
  // the list.
  EXPECT_EQ(Run(kEnum), platform::E_POINTER);
  EXPECT_EQ(Var().Type().EnumEntries().size(), 1u);
  EXPECT_TRUE(host->Log().Messages().empty());

  // A table without the value asked for.
  ASSERT_TRUE(host->FixEnumeration("physical_signaling_codes", {{1, "x", ""}}));
  // The table exists now but holds only value 1, while the lookup asks for 0. The outcome is the
  // same as with no table.
  EXPECT_EQ(Run(kEnum), platform::E_POINTER);
  EXPECT_EQ(Var().Type().EnumEntries().size(), 1u);

  // A table the host does not know at all.
  constexpr Op kUnknown[] = {Entry(3, CopyFrom("no_such_table"))};
  // The failing lookup belongs to the only op in this definition, so no entry is left behind.
  EXPECT_EQ(Run(kUnknown), platform::E_POINTER);
  EXPECT_TRUE(Var().Type().EnumEntries().empty());
}

using enum host::StatusClass;
// Covers three forms of bit: a status with items, a status with none, and no status at all. The
// values run 8, 4, 1, so the transcript also shows that bits are not sorted.
constexpr Op kBits[] = {
    TypeCode(VarTypeCode::BIT_ENUMERATED), Size(1), LargestBit(8),
    BitEntry(8, "Fixed", "h", Status<SC(MORE), OC(host::OutputClassKind::AO, true, false), SC(IGNORE_IN_TEMPORARY_MASTER)>),
    BitEntry(4, "Quiet", "", Status<>), PlainBit(1, "Plain")};

TEST_F(VariableEngine, BitsWithStatusAndOutputClassesInTheItemsOrder) {
  ASSERT_EQ(Run(kBits), platform::S_OK);
  const auto lines = Transcript();
  // TypeCode, Size and LargestBit take two calls each, so the first six lines are skipped. For bit
  // 8 the output class list is attached before any item is handled, because the output class item
  // later fetches it with GetOutputClasses. That item stays between status classes 13 and 15, as
  // written. Status<> still creates a status and an empty list, whereas PlainBit passes Nothing as
  // its status.
  EXPECT_EQ(Lines(lines.begin() + 6, lines.end()),
            (Lines{
                "new BitEnumEntry@1",
                "BitEnumEntry@1.SetValue(8)",
                "BitEnumEntry@1.SetDescription(\"Fixed\")",
                "BitEnumEntry@1.SetHelp(\"h\")",
                "BitEnumEntry@1.SetAction(Nothing)",
                "BitEnumEntry@1.SetClassSet(Nothing)",
                "new BitEnumStatus@1",
                "BitEnumEntry@1.SetStatus(BitEnumStatus@1)",
                "BitEnumEntry@1.GetStatus()",
                "new OutputClassList@1",
                "BitEnumStatus@1.SetOutputClasses(OutputClassList@1)",
                "BitEnumEntry@1.GetStatus()",
                "BitEnumStatus@1.SetStatusClass(13, True)",
                "new OutputClass@1",
                "OutputClass@1.SetKind(2)",
                "OutputClass@1.SetFlag(0, True)",
                "OutputClass@1.SetFlag(1, False)",
                "BitEnumEntry@1.GetStatus()",
                "BitEnumStatus@1.GetOutputClasses()",
                "OutputClassList@1.Add(OutputClass@1)",
                "BitEnumEntry@1.GetStatus()",
                "BitEnumStatus@1.SetStatusClass(15, True)",
                "VarAttrs@1.GetVarType()",
                "VarType@1.SetBitEnumEntry(8, BitEnumEntry@1)",
                "new BitEnumEntry@2",
                "BitEnumEntry@2.SetValue(4)",
                "BitEnumEntry@2.SetDescription(\"Quiet\")",
                "BitEnumEntry@2.SetHelp(\"\")",
                "BitEnumEntry@2.SetAction(Nothing)",
                "BitEnumEntry@2.SetClassSet(Nothing)",
                "new BitEnumStatus@2",
                "BitEnumEntry@2.SetStatus(BitEnumStatus@2)",
                "BitEnumEntry@2.GetStatus()",
                "new OutputClassList@2",
                "BitEnumStatus@2.SetOutputClasses(OutputClassList@2)",
                "VarAttrs@1.GetVarType()",
                "VarType@1.SetBitEnumEntry(4, BitEnumEntry@2)",
                "new BitEnumEntry@3",
                "BitEnumEntry@3.SetValue(1)",
                "BitEnumEntry@3.SetDescription(\"Plain\")",
                "BitEnumEntry@3.SetHelp(\"\")",
                "BitEnumEntry@3.SetAction(Nothing)",
                "BitEnumEntry@3.SetClassSet(Nothing)",
                "BitEnumEntry@3.SetStatus(Nothing)",
                "VarAttrs@1.GetVarType()",
                "VarType@1.SetBitEnumEntry(1, BitEnumEntry@3)",
            }));
}

// The array comes last, so a failure while reading it leaves the type code and size already set.
constexpr Op kIndex[] = {TypeCode(VarTypeCode::INDEX), Size(1), IndexArray("deviceVariables")};

TEST_F(VariableEngine, AnIndexTypeTakesTheElementsIndexesInTheHostsOrder) {
  ASSERT_TRUE(host->FixArray("deviceVariables", {2, 250}));
  ASSERT_EQ(Run(kIndex), platform::S_OK);
  EXPECT_EQ(Transcript(), IndexTypeCalls("deviceVariables", {2, 250}));
}

TEST_F(VariableEngine, AnIndexTypeWithoutItsArrayFailsAfterCodeAndSize) {
  struct Case {
    const char* label;
    std::function<void()> fixture;
    HRESULT status;
    std::size_t indexes;
  };
  // An array with an empty element list is valid and simply yields no indexes. A missing list ends
  // in E_POINTER, and an object that does not offer the element interface in E_NOINTERFACE.
  const Case cases[] = {
      {"empty element list", [&] { host->FixArray("deviceVariables", {}); }, platform::S_OK, 0},
      {"no element list", [&] { host->MarkFilled("deviceVariables", host::ItemKind::ITEM_ARRAY); }, platform::E_POINTER, 0},
      {"an entry that is no element",
       [&] {
         // A variable's attributes stand where an array element is expected.
         auto other = host->FreshAttrs(host::ItemKind::VARIABLE, "x").TryAs<platform::IDispatch>();
         host->FixArrayItems("deviceVariables", {other});
       },
       platform::E_NOINTERFACE, 0},
  };
  for (const auto& c : cases) {
    // A new host keeps one case's array from reaching the next. It also lacks what SetUp
    // registered, so both registrations are repeated.
    FreshHost();
    ASSERT_EQ(model->InitVariables(host->Model(), nullptr, nullptr), platform::S_OK);
    ASSERT_EQ(model->InitArrays(host->Model(), nullptr, nullptr), platform::S_OK);
    // Must come after FreshHost: the lambdas look up the fixture's host when called, so they fill
    // the new one.
    c.fixture();
    EXPECT_EQ(Run(kIndex), c.status) << c.label;
    EXPECT_EQ(Var().Type().TypeCode(), 6) << c.label;
    EXPECT_EQ(Var().Type().Size(), 1) << c.label;
    EXPECT_TRUE(host->Log().Messages().empty());
  }
  // An array the host does not know.
  FreshHost();
  // InitArrays is left out here, so deviceVariables is not registered on this host.
  ASSERT_EQ(model->InitVariables(host->Model(), nullptr, nullptr), platform::S_OK);
  EXPECT_EQ(Run(kIndex), platform::E_POINTER);
  EXPECT_EQ(Var().Type().TypeCode(), 6);
}

constexpr engines::CondNode kHigh[] = {Is("sensor_1_type", Cmp::GE, 128)};
constexpr Op kYes[] = {Label("yes")};
constexpr Op kNo[] = {Label("no")};
// The same condition is used twice, for the validity and for choosing a branch, and each use is
// evaluated when its op is reached. The branches are op lists like any other definition.
constexpr Op kRest[] = {Validity(kHigh), EditAction("warning_message"), ConstantUnit("mA|kt|.b.mA.e."),
                        If(kHigh, kYes, kNo)};

TEST_F(VariableEngine, ValidityEditActionUnitAndConditions) {
  // The two values lie on either side of the limit: 127 >= 128 is false, giving validity False and
  // the label "no", while 128 gives True and "yes".
  for (const std::int16_t type : {127, 128}) {
    host->SetValue("sensor_1_type", platform::Variant::I2(type));
    ASSERT_EQ(Run(kRest), platform::S_OK);
    const auto lines = Transcript();
    EXPECT_EQ(lines.front(), "VarAttrs@1.SetValidity(True)");
    EXPECT_EQ(lines[5], type >= 128 ? "VarAttrs@1.SetValidity(True)" : "VarAttrs@1.SetValidity(False)");
    // The edit action's reference is ItemRef@2 because the validity condition already made the
    // first one. The slice stops at 12, where the If begins to read its condition; its effect is
    // checked through the label instead.
    EXPECT_EQ(Lines(lines.begin() + 6, lines.begin() + 12),
              (Lines{"new ItemRefList@1", "new ItemRef@2", "ItemRef@2.Init(\"warning_message\", 4)",
                     "ItemRefList@1.Add(ItemRef@2, 1, 0)", "VarAttrs@1.SetEditActions(ItemRefList@1)",
                     "VarAttrs@1.SetConstantUnit(\"mA|kt|.b.mA.e.\")"}));
    EXPECT_EQ(Var().Validity(), type >= 128);
    EXPECT_EQ(Var().LabelText(), type >= 128 ? "yes" : "no");
  }
}

}  // namespace variable_engine_test
