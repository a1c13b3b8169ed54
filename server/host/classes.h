// Identifiers of the host classes the server creates.
#pragma once

#include "platform/guid.h"

namespace host {

using plat::Guid;

inline constexpr Guid CLSID_VarAttrs = Guid::Parse("{9439C1CD-5332-4AA2-B705-0C7CE8D76C5C}");
inline constexpr Guid CLSID_CmdAttrs = Guid::Parse("{7FE08CD9-8894-42E4-A37C-0BBC3F9039AC}");
inline constexpr Guid CLSID_MenuAttrs = Guid::Parse("{895D9BBF-60CF-43B4-99AC-1D859886F197}");
inline constexpr Guid CLSID_MethodAttrs = Guid::Parse("{8FF1A18B-9D0C-4492-ABCD-C386B04BE0D0}");
inline constexpr Guid CLSID_UnitSpecifier = Guid::Parse("{774D5FC1-422A-4C3B-B535-29AEDE3560E5}");
inline constexpr Guid CLSID_RefreshSpecifier = Guid::Parse("{96B5A483-EC4D-49DD-930F-7C717C321345}");
inline constexpr Guid CLSID_ArrayAttrs = Guid::Parse("{BE1E614C-0FA8-4638-B34B-10CA56119801}");
inline constexpr Guid CLSID_CollectionAttrs = Guid::Parse("{C39E2F1C-0733-40A0-BE6F-4AAFCD6ED4A4}");
inline constexpr Guid CLSID_ItemRef = Guid::Parse("{65488EEC-01BE-11D5-8151-00E0291221F9}");
inline constexpr Guid CLSID_ItemRefList = Guid::Parse("{EC22478D-7E13-42C3-88D6-1C2F7F7BD7D6}");

// Type libraries of the host component.
inline constexpr Guid LIBID_VornHartComps = Guid::Parse("{5E86A626-92F9-11D4-80F3-00E0291221F9}");
inline constexpr Guid LIBID_VornHartTypes = Guid::Parse("{016E9347-5C94-11D4-80BA-00E0291221F9}");

}  // namespace host
