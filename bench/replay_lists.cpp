// The lists and entries reached from the attribute objects, as a replay program makes their
// operations: transactions, data items, response codes, menu items, enumeration entries, status
// classes, valid indexes, array elements, collection members and variable references.
#include "host/attrs.h"
#include "bench/replay_steps.h"

namespace replay::steps {

namespace {

// Each entry holds the method's name as text, the iid of its interface and a Bind made for that
// method's signature. So SetValue on host::IResponseCode becomes {"SetValue",
// host::IResponseCode::iid, &Method<&host::IResponseCode::SetValue>::Bind}. The name alone doesn't
// identify an entry: Add and SetValue occur under several interfaces, and only the iid tells them
// apart. Method matches just a non-const member that returns HRESULT, and &I::name must mean a
// single function, so an overloaded method can't be listed through the macro. Parameter types need
// an Arg specialization in replay_steps.h, or the entry doesn't compile.
const Operation kOperations[] = {
    REPLAY_OPERATION(host::ITransactionList, Add),
    REPLAY_OPERATION(host::ITransaction, SetNumber),
    REPLAY_OPERATION(host::ITransaction, SetRequest),
    REPLAY_OPERATION(host::ITransaction, SetReply),
    REPLAY_OPERATION(host::ITransaction, GetRequest),
    REPLAY_OPERATION(host::ITransaction, GetReply),
    REPLAY_OPERATION(host::IDataItemList, Add),
    REPLAY_OPERATION(host::IDataItem, SetKind),
    REPLAY_OPERATION(host::IDataItem, SetConstant),
    REPLAY_OPERATION(host::IDataItem, SetReference),
    REPLAY_OPERATION(host::IDataItem, SetMask),
    REPLAY_OPERATION(host::IDataItem, SetInfoQualifier),
    REPLAY_OPERATION(host::IDataItem, SetIndexQualifier),
    REPLAY_OPERATION(host::IResponseCodeList, Add),
    REPLAY_OPERATION(host::IResponseCode, SetValue),
    REPLAY_OPERATION(host::IResponseCode, SetType),
    REPLAY_OPERATION(host::IResponseCode, SetDescription),
    REPLAY_OPERATION(host::IResponseCode, SetHelp),
    REPLAY_OPERATION(host::IMenuItemList, Add),
    REPLAY_OPERATION(host::IMenuItem, SetReference),
    REPLAY_OPERATION(host::IMenuItem, SetQualifier),
    REPLAY_OPERATION(host::IEnumEntry, SetValue),
    REPLAY_OPERATION(host::IEnumEntry, SetDescription),
    REPLAY_OPERATION(host::IEnumEntry, SetHelp),
    REPLAY_OPERATION(host::IEnumEntry, GetDescription),
    REPLAY_OPERATION(host::IBitEnumEntry, SetValue),
    REPLAY_OPERATION(host::IBitEnumEntry, SetDescription),
    REPLAY_OPERATION(host::IBitEnumEntry, SetHelp),
    REPLAY_OPERATION(host::IBitEnumEntry, SetAction),
    REPLAY_OPERATION(host::IBitEnumEntry, SetClassSet),
    REPLAY_OPERATION(host::IBitEnumEntry, SetStatus),
    REPLAY_OPERATION(host::IBitEnumEntry, GetStatus),
    REPLAY_OPERATION(host::IBitEnumStatus, SetOutputClasses),
    REPLAY_OPERATION(host::IBitEnumStatus, GetOutputClasses),
    REPLAY_OPERATION(host::IBitEnumStatus, SetStatusClass),
    REPLAY_OPERATION(host::IOutputClassList, Add),
    REPLAY_OPERATION(host::IOutputClass, SetKind),
    REPLAY_OPERATION(host::IOutputClass, SetFlag),
    REPLAY_OPERATION(host::IValueList, Add),
    REPLAY_OPERATION(host::IArrayElementList, NewEnum),
    REPLAY_OPERATION(host::IArrayElementList, Add),
    REPLAY_OPERATION(host::IArrayElement, GetIndex),
    REPLAY_OPERATION(host::IArrayElement, SetIndex),
    REPLAY_OPERATION(host::IArrayElement, SetReference),
    REPLAY_OPERATION(host::IArrayElement, SetDescription),
    REPLAY_OPERATION(host::IArrayElement, SetHelp),
    REPLAY_OPERATION(host::ICollectionMember, SetName),
    REPLAY_OPERATION(host::ICollectionMember, SetReference),
    REPLAY_OPERATION(host::ICollectionMember, SetDescription),
    REPLAY_OPERATION(host::ICollectionMember, SetHelp),
    REPLAY_OPERATION(host::ICollectionMemberList, Add),
    REPLAY_OPERATION(host::IVarRefList, Add),
};

}  // namespace

// The span views the array above, which has static storage, so a caller may keep it, and the Bind
// pointers in it, for as long as the program lives. Its length comes from the array's type: an
// operation added to the table is handed out without a count to update here. The entries are const
// and shared by every caller.
std::span<const Operation> ListOperations() { return kOperations; }

}  // namespace replay::steps
