// The attribute objects of the item kinds and the variable's type object, as a replay program
// makes their operations.
#include "host/attrs.h"
#include "bench/replay_steps.h"

namespace replay::steps {

namespace {

// Lists the attribute and type operations a recorded call can be bound to, one row for each
// pairing of interface and method. While a program is made, Preparation::Add compares a row's name
// with the call's, asks the object for the row's interface and, if it has it, lets the row bind
// the arguments. The name alone does not choose a row: SetItemRef stands under eight interfaces.
// For GetItem on an object with IMenuAttrs but neither IVarAttrs nor ICmdAttrs, two rows here are
// refused before the third is taken. A run uses the bound steps and does not read the table.
const Operation kOperations[] = {
    REPLAY_OPERATION(host::IVarAttrs, SetItemRef),
    REPLAY_OPERATION(host::IVarAttrs, GetItem),
    REPLAY_OPERATION(host::IVarAttrs, SetLabel),
    REPLAY_OPERATION(host::IVarAttrs, SetHelp),
    REPLAY_OPERATION(host::IVarAttrs, GetClassSet),
    REPLAY_OPERATION(host::IVarAttrs, SetHandling),
    REPLAY_OPERATION(host::IVarAttrs, GetVarType),
    REPLAY_OPERATION(host::IVarAttrs, SetVarType),
    REPLAY_OPERATION(host::IVarAttrs, SetValidity),
    REPLAY_OPERATION(host::IVarAttrs, SetEditActions),
    REPLAY_OPERATION(host::IVarAttrs, SetConstantUnit),
    REPLAY_OPERATION(host::IVarAttrs, GetValue),
    REPLAY_OPERATION(host::ICmdAttrs, SetItemRef),
    REPLAY_OPERATION(host::ICmdAttrs, GetItem),
    REPLAY_OPERATION(host::ICmdAttrs, SetNumber),
    REPLAY_OPERATION(host::ICmdAttrs, SetOperation),
    REPLAY_OPERATION(host::ICmdAttrs, GetTransactions),
    REPLAY_OPERATION(host::ICmdAttrs, SetResponseCodes),
    REPLAY_OPERATION(host::ICmdAttrs, GetResponseCodes),
    REPLAY_OPERATION(host::IMenuAttrs, SetItemRef),
    REPLAY_OPERATION(host::IMenuAttrs, GetItem),
    REPLAY_OPERATION(host::IMenuAttrs, SetLabel),
    REPLAY_OPERATION(host::IMenuAttrs, SetMenuItems),
    REPLAY_OPERATION(host::IMenuAttrs, GetMenuItems),
    REPLAY_OPERATION(host::IMethodAttrs, SetItemRef),
    REPLAY_OPERATION(host::IMethodAttrs, GetItem),
    REPLAY_OPERATION(host::IMethodAttrs, SetLabel),
    REPLAY_OPERATION(host::IMethodAttrs, SetHelp),
    REPLAY_OPERATION(host::IMethodAttrs, GetClassSet),
    REPLAY_OPERATION(host::ICollectionAttrs, SetItemRef),
    REPLAY_OPERATION(host::ICollectionAttrs, GetItem),
    REPLAY_OPERATION(host::ICollectionAttrs, SetLabel),
    REPLAY_OPERATION(host::ICollectionAttrs, SetHelp),
    REPLAY_OPERATION(host::ICollectionAttrs, SetMembers),
    REPLAY_OPERATION(host::ICollectionAttrs, GetMembers),
    REPLAY_OPERATION(host::IArrayAttrs, SetItemRef),
    REPLAY_OPERATION(host::IArrayAttrs, GetItem),
    REPLAY_OPERATION(host::IArrayAttrs, GetElements),
    REPLAY_OPERATION(host::IArrayAttrs, SetLabel),
    REPLAY_OPERATION(host::IArrayAttrs, SetHelp),
    REPLAY_OPERATION(host::IArrayAttrs, SetElements),
    REPLAY_OPERATION(host::IUnitSpecifier, SetItemRef),
    REPLAY_OPERATION(host::IUnitSpecifier, GetItem),
    REPLAY_OPERATION(host::IUnitSpecifier, SetUnitVar),
    REPLAY_OPERATION(host::IUnitSpecifier, SetDependents),
    REPLAY_OPERATION(host::IUnitSpecifier, GetDependents),
    REPLAY_OPERATION(host::IRefreshSpecifier, SetItemRef),
    REPLAY_OPERATION(host::IRefreshSpecifier, GetItem),
    REPLAY_OPERATION(host::IRefreshSpecifier, SetUpdateList),
    REPLAY_OPERATION(host::IRefreshSpecifier, GetUpdateList),
    REPLAY_OPERATION(host::IRefreshSpecifier, SetWatchList),
    REPLAY_OPERATION(host::IRefreshSpecifier, GetWatchList),
    REPLAY_OPERATION(host::IVarType, SetTypeCode),
    REPLAY_OPERATION(host::IVarType, SetSize),
    REPLAY_OPERATION(host::IVarType, SetScalingFactor),
    REPLAY_OPERATION(host::IVarType, SetDisplayFormat),
    REPLAY_OPERATION(host::IVarType, SetEditFormat),
    REPLAY_OPERATION(host::IVarType, SetReserved),
    REPLAY_OPERATION(host::IVarType, SetMinValue),
    REPLAY_OPERATION(host::IVarType, SetMaxValue),
    REPLAY_OPERATION(host::IVarType, SetLargestEnumValue),
    REPLAY_OPERATION(host::IVarType, SetEnumEntry),
    REPLAY_OPERATION(host::IVarType, GetEnumEntry),
    REPLAY_OPERATION(host::IVarType, SetLargestBitValue),
    REPLAY_OPERATION(host::IVarType, SetBitEnumEntry),
    REPLAY_OPERATION(host::IVarType, SetIndexedArray),
    REPLAY_OPERATION(host::IVarType, GetIndexedArray),
    REPLAY_OPERATION(host::IVarType, SetValidIndexes),
    REPLAY_OPERATION(host::IVarType, GetValidIndexes),
};

}  // namespace

// Add searches this table second, after ServiceOperations and before ListOperations and
// BuiltinOperations, so a name that is also a service operation goes to the service row if the
// object answers for that interface. When a row here is chosen but its bind gives no pack, Add
// goes on to the next table and tries no later row of the same name. The span owns nothing: it
// points at the static array and takes its length from it, so a new row needs no count changed.
std::span<const Operation> AttributeOperations() { return kOperations; }

}  // namespace replay::steps
