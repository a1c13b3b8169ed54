// Identifiers of the host classes the server creates.
#pragma once

#include "platform/guid.h"

namespace host {

using platform::Guid;

// Gives host::Create the class identifiers of the objects the server makes, from whole attribute
// objects down to single list entries. A CLSID does not fix the interface: the caller names it as
// Create's type argument, so CLSID_VarAttrs has to be paired with IVarAttrs by hand. Guid::Parse
// runs at compile time, since the constants are constexpr. IClassSet, IMethodClassSet and
// ITransactionList have no class here; they are obtained through GetClassSet and GetTransactions.
inline constexpr Guid CLSID_VarAttrs = Guid::Parse("{9439C1CD-5332-4AA2-B705-0C7CE8D76C5C}");
inline constexpr Guid CLSID_CmdAttrs = Guid::Parse("{7FE08CD9-8894-42E4-A37C-0BBC3F9039AC}");
inline constexpr Guid CLSID_MenuAttrs = Guid::Parse("{895D9BBF-60CF-43B4-99AC-1D859886F197}");
inline constexpr Guid CLSID_MethodAttrs = Guid::Parse("{8FF1A18B-9D0C-4492-ABCD-C386B04BE0D0}");
inline constexpr Guid CLSID_UnitSpecifier = Guid::Parse("{774D5FC1-422A-4C3B-B535-29AEDE3560E5}");
inline constexpr Guid CLSID_RefreshSpecifier = Guid::Parse("{96B5A483-EC4D-49DD-930F-7C717C321345}");
inline constexpr Guid CLSID_ArrayAttrs = Guid::Parse("{BE1E614C-0FA8-4638-B34B-10CA56119801}");
inline constexpr Guid CLSID_CollectionAttrs = Guid::Parse("{C39E2F1C-0733-40A0-BE6F-4AAFCD6ED4A4}");
inline constexpr Guid CLSID_ItemRef = Guid::Parse("{65488EEC-01BE-11D5-8151-00E0291221F9}");
// The list type IVarAttrs::SetEditActions takes. It is a different class from CLSID_VarRefList,
// which serves unit and refresh relations.
inline constexpr Guid CLSID_ItemRefList = Guid::Parse("{EC22478D-7E13-42C3-88D6-1C2F7F7BD7D6}");

// From here to the value list come the parts beneath a variable's type; each is a separate object
// to create and attach.
inline constexpr Guid CLSID_VarType = Guid::Parse("{113218AE-E4F5-41FB-8F48-9D6186873ACA}");
inline constexpr Guid CLSID_EnumEntry = Guid::Parse("{AD90D09D-C162-4D73-878E-5A69FAA9CC54}");
inline constexpr Guid CLSID_BitEnumEntry = Guid::Parse("{62D8F59F-49B1-4BEE-A37D-77E7A4290722}");
inline constexpr Guid CLSID_BitEnumStatus = Guid::Parse("{796D8C3C-ECE0-413E-9AD8-5500E9F6B970}");
inline constexpr Guid CLSID_OutputClassList = Guid::Parse("{B2184AC2-6953-4F5C-8538-A2024689E659}");
inline constexpr Guid CLSID_OutputClass = Guid::Parse("{356CDFC9-73C3-4006-B036-00CF8C332B00}");
inline constexpr Guid CLSID_ValueList = Guid::Parse("{9B497CAB-4981-43A0-BC81-AF4EB809BEAB}");

// No identifiers are known for these; the host registers them under these.
inline constexpr Guid CLSID_Transaction = Guid::Parse("{B0491783-A331-4043-B0E3-E9E94F4FA109}");
inline constexpr Guid CLSID_DataItemList = Guid::Parse("{F054A816-1C8D-4015-B20E-3F631845380A}");
inline constexpr Guid CLSID_DataItem = Guid::Parse("{4E0A4D5D-AE4A-4452-988E-E9861B2DD637}");
inline constexpr Guid CLSID_ResponseCodeList = Guid::Parse("{BE7E41E2-8290-41B8-8B7A-BB58D77D775E}");
inline constexpr Guid CLSID_ResponseCode = Guid::Parse("{A61DB5B4-6ABC-45F5-A0D3-9B08414E9FD8}");
inline constexpr Guid CLSID_MenuItemList = Guid::Parse("{D869EC26-3C82-4933-AA1B-A9EE6755E10E}");
inline constexpr Guid CLSID_MenuItem = Guid::Parse("{8FFF1CA7-873F-4152-AD3B-E8DE80E1BA16}");
inline constexpr Guid CLSID_CollectionMemberList = Guid::Parse("{E3D013A6-56D1-41C2-ABAC-FB8B2F4A20C2}");
inline constexpr Guid CLSID_CollectionMember = Guid::Parse("{CFD6E56F-D09E-46F2-B681-52DE5FA166E1}");
inline constexpr Guid CLSID_ArrayElementList = Guid::Parse("{F47C23DF-493B-426E-826D-8D666627BDF7}");
inline constexpr Guid CLSID_ArrayElement = Guid::Parse("{D26E8461-2015-4A2B-B9F7-B38C9BE33C9C}");
inline constexpr Guid CLSID_VarRefList = Guid::Parse("{595DCE47-0DDA-4A6E-8310-56AF28F4170D}");

// Type libraries of the host component.
inline constexpr Guid LIBID_VornHartComps = Guid::Parse("{5E86A626-92F9-11D4-80F3-00E0291221F9}");
// LIBIDs share the type Guid with the CLSIDs, so passing one to Create compiles, but it identifies
// a type library and not a class that can be instantiated.
inline constexpr Guid LIBID_VornHartTypes = Guid::Parse("{016E9347-5C94-11D4-80BA-00E0291221F9}");

}  // namespace host
