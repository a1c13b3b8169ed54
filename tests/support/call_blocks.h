// Blocks of host calls that requests of several items make alike, as the relative transcript shows
// them: a variable's blocks on the request's own object (VarAttrs@1), and the device variable that
// the primary variable's code selects.
#pragma once

#include <initializer_list>
#include <string>

#include "tests/support/lines.h"

namespace testing_support {

// The class set fetched, all 13 entries cleared, then each class set on the set fetched anew.
inline Lines ClassCalls(std::initializer_list<int> classes) {
  Lines out = Join({{"VarAttrs@1.GetClassSet()"}, Repeat("ClassSet@1.SetClass({}, False)", 0, 12)});
  for (int c : classes) {
    out.insert(out.end(), {"VarAttrs@1.GetClassSet()", "ClassSet@1.SetClass(" + std::to_string(c) + ", True)"});
  }
  return out;
}

// Both handling flags reset, then READ set; WRITE set after it.
inline const Lines kReadCalls = {"VarAttrs@1.SetHandling(0, False)", "VarAttrs@1.SetHandling(1, False)",
                                 "VarAttrs@1.SetHandling(1, True)"};
inline const Lines kReadWriteCalls = Join({kReadCalls, {"VarAttrs@1.SetHandling(0, True)"}});

// A type object of its own, FLOAT, with the numeric defaults.
inline const Lines kFloatTypeCalls = {"new VarType@1",
                                      "VarAttrs@1.SetVarType(VarType@1)",
                                      "VarAttrs@1.GetVarType()",
                                      "VarType@1.SetTypeCode(0)",
                                      "VarAttrs@1.GetVarType()",
                                      "VarType@1.SetScalingFactor(I2(1))",
                                      "VarAttrs@1.GetVarType()",
                                      "VarType@1.SetDisplayFormat(\"%G\")",
                                      "VarAttrs@1.GetVarType()",
                                      "VarType@1.SetEditFormat(\"%G\")",
                                      "VarAttrs@1.GetVarType()",
                                      "VarType@1.SetReserved(0)"};

// An index type over the item array: code and size, the array's elements' indexes taken in the
// host's order, then the enumerator's end.
inline Lines IndexTypeCalls(const std::string& array, std::initializer_list<int> indexes) {
  Lines out = {"VarAttrs@1.GetVarType()",
               "VarType@1.SetTypeCode(6)",
               "VarAttrs@1.GetVarType()",
               "VarType@1.SetSize(1)",
               "new ItemRef@1",
               "ItemRef@1.Init(\"" + array + "\", 8)",
               "Kernel@1.ResolveItemArray(ItemRef@1)",
               "ArrayAttrs@1.GetItem()",
               "VarAttrs@1.GetVarType()",
               "ArrayAttrs@1.GetArrayAttrs()",
               "VarType@1.SetIndexedArray(ArrayAttrs@1)",
               "VarAttrs@1.GetVarType()",
               "new ValueList@1",
               "VarType@1.SetValidIndexes(ValueList@1)",
               "VarAttrs@1.GetVarType()",
               "VarType@1.GetIndexedArray()",
               "ArrayAttrs@1.GetElements()",
               "ArrayElementList@1.NewEnum()"};
  int element = 0;
  for (const int index : indexes) {
    const auto n = std::to_string(++element);
    out.insert(out.end(), {"ElementEnumerator@1.Next(1)", "VarAttrs@1.GetVarType()", "VarType@1.GetValidIndexes()",
                           "ArrayElement@" + n + ".GetIndex()", "ValueList@1.Add(I2(" + std::to_string(index) + "))"});
  }
  out.push_back("ElementEnumerator@1.Next(1)");
  return out;
}

// Sensor 1's unit enumeration over a millivolt sensor_1_type: the type, the two tests of the
// sensor type (not 0, then 128) and the one entry copied from units_code.
inline const Lines kSensor1MillivoltUnitCalls = {
    "VarAttrs@1.GetVarType()",
    "VarType@1.SetTypeCode(4)",
    "VarAttrs@1.GetVarType()",
    "VarType@1.SetSize(1)",
    "VarAttrs@1.GetVarType()",
    "VarType@1.SetLargestEnumValue(251)",
    "new ItemRef@1",
    "ItemRef@1.Init(\"sensor_1_type\", 0)",
    "Kernel@1.ResolveVariable(ItemRef@1)",
    "VarAttrs@2.GetValue()",
    "new ItemRef@2",
    "ItemRef@2.Init(\"sensor_1_type\", 0)",
    "Kernel@1.ResolveVariable(ItemRef@2)",
    "VarAttrs@2.GetValue()",
    "new EnumEntry@1",
    "EnumEntry@1.SetValue(36)",
    "new ItemRef@3",
    "ItemRef@3.Init(\"units_code\", 0)",
    "Kernel@1.ResolveVariable(ItemRef@3)",
    "VarAttrs@3.GetItem()",
    "VarAttrs@3.GetVarAttrs()",
    "VarAttrs@3.GetVarType()",
    "VarType@2.GetEnumEntry(36)",
    "EnumEntry@2.GetDescription()",
    "EnumEntry@1.SetDescription(\"mV|kt|.b.mV.e.\")",
    "EnumEntry@1.SetHelp(\"\")",
    "VarAttrs@1.GetVarType()",
    "VarType@1.SetEnumEntry(36, EnumEntry@1)",
};

// The collection of deviceVariables that primary_variable_code selects, the code read as `code`.
inline Lines PrimaryDeviceVariableCalls(int code) {
  return {"new ItemRef@1",
          "ItemRef@1.Init(\"deviceVariables\", 8)",
          "Kernel@1.ResolveItemArray(ItemRef@1)",
          "ArrayAttrs@1.GetItem()",
          "new ItemRef@2",
          "ItemRef@2.Init(\"primary_variable_code\", 0)",
          "Kernel@1.ResolveVariable(ItemRef@2)",
          "VarAttrs@1.GetValue()",
          "ArrayAttrs@1.GetArrayAttrs()",
          "Kernel@1.ResolveElement(ArrayAttrs@1, I2(" + std::to_string(code) + "))"};
}

}  // namespace testing_support
