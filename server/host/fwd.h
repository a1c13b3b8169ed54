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
}  // namespace host
