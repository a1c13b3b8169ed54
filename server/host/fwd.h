#pragma once

namespace host {
struct IItemRef;
struct IItemRefList;
struct IItem;
struct IItemCollection;
struct IErrorLog;
struct IComponentModel;
struct IKernel;
struct IVarAttrs;
struct ICmdAttrs;
struct IMenuAttrs;
struct IMethodAttrs;
struct ICollectionAttrs;
struct IArrayAttrs;
struct IUnitSpecifier;
struct IRefreshSpecifier;
struct IClassSet;
struct IMethodClassSet;
struct IVarType;
struct IEnumEntry;
struct IBitEnumEntry;
struct IBitEnumStatus;
struct IOutputClassList;
struct IOutputClass;
struct IValueList;
struct IArrayElementList;
struct IArrayElement;
struct ITransactionList;
struct ITransaction;
struct IDataItemList;
struct IDataItem;
struct IResponseCodeList;
struct IResponseCode;
struct IMenuItemList;
struct IMenuItem;
}  // namespace host
