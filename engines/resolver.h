// References of the form array[index].MEMBER, resolved through the kernel on every request: the
// item array, the index (a variable's current value or a constant), the element, the member of
// the element's collection, and a check of the member's kind. A step that finds nothing, or a
// kind the using item refuses, is written to the host's error log with the reference's source
// position, and the reference comes out as Nothing; the using item is built all the same.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/barrier.h"
#include "host/attrs.h"
#include "host/codes.h"

namespace items {

// Where a reference stands in the device-description source.
struct SourcePos {
  std::string_view path;
  std::int32_t line;
  std::int32_t column;
};

// The HART library sources, written with two backslashes between their parts.
inline constexpr std::string_view kUniversalSource = R"(00\\02\\0502\\Univ5_2.ddl)";
inline constexpr std::string_view kCommonSource = R"(00\\03\\0704\\Cmn7_4.ddl)";

// The device's own sources lie in a folder of their own: files ending in ".dd" are joined to it
// with "/", its main file with two backslashes.
inline constexpr std::string_view kMainSource = R"(7C3D0801\\7C3D0801main.ddl)";
inline constexpr std::string_view kMenusSource = "7C3D0801/7C3D0801menus_basic.dd";
inline constexpr std::string_view kRelationsSource = "7C3D0801/7C3D0801relations.dd";
inline constexpr std::string_view kCommandsSource = "7C3D0801/7C3D0801commands.dd";
inline constexpr std::string_view kMethodsSource = "7C3D0801/7C3D0801methods.dd";

inline constexpr std::string_view kEvaluatesToNothing = "reference evaluates to Nothing";

// "path:LLLL,CCC: reason", line and column right-aligned in four and three places.
std::string ReferenceMessage(const SourcePos& pos, std::string_view reason);

// One message to the error log, fetched anew for it.
void ReportError(host::IComponentModel* ComponentModel, std::string message);

// array[index], array[index].MEMBER or array[index].MEMBER.MEMBER.
struct RuntimeRef {
  std::string_view array;
  std::string_view index;  // the index variable; empty for the constant index below
  std::int16_t indexConstant = 0;
  std::string_view member;  // empty: the element itself
  SourcePos pos;
  std::string_view member2 = {};
  // Where the member steps' messages point, when not at pos.column.
  std::int32_t memberColumn = 0;
};

// How a using item checks what a reference found, and what it says when it refuses it.
struct RefPolicy {
  std::span<const host::ItemKind> accepted;  // empty: any kind, no check
  // One GetKind for each accepted kind compared, instead of one for all.
  bool kindPerComparison = false;
  std::string_view refusedReason;
  // After the check passes, the item's reference is asked for once more and that one is used.
  bool refetchAfterCheck = false;
};

inline constexpr host::ItemKind kVariableKind[] = {host::ItemKind::VARIABLE};
inline constexpr RefPolicy kCommandItemRefs{kVariableKind, false, "reference must evaluate to variable"};
inline constexpr host::ItemKind kMenuItemKinds[] = {host::ItemKind::VARIABLE, host::ItemKind::MENU,
                                                    host::ItemKind::EDIT_DISPLAY, host::ItemKind::METHOD};
inline constexpr RefPolicy kMenuItemRefs{kMenuItemKinds, true,
                                         "reference must evaluate to variables, menus, edit displays, or methods "};
inline constexpr RefPolicy kCollectionMemberRefs{};
inline constexpr RefPolicy kUnitVariableRefs{kVariableKind, false, "reference must evaluate to variables", true};
inline constexpr RefPolicy kRefreshEntryRefs{kVariableKind, false, "reference must evaluate to variables"};

// The item reference of what the last step reached, or Nothing after a reported step. Every test
// is made even after a step found nothing, so one missing element is reported once per step.
plat::ComPtr<host::IItemRef> Resolve(const RuntimeRef& ref, const RefPolicy& policy, host::IKernel* Kernel,
                                     host::IComponentModel* ComponentModel);

}  // namespace items
