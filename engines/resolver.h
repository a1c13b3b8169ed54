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

#include "engines/barrier.h"
#include "host/attrs.h"
#include "host/codes.h"

namespace engines {

// Where a reference stands in the device-description source.
struct SourcePos {
  std::string_view path;
  std::int32_t line;
  std::int32_t column;
};

inline constexpr std::string_view kEvaluatesToNothing = "reference evaluates to Nothing";

// "path:LLLL,CCC: reason", line and column right-aligned in four and three places.
platform::Bstr ReferenceMessage(const SourcePos& pos, std::string_view reason);

// One message to the error log, fetched anew for it.
void ReportError(host::IComponentModel* ComponentModel, platform::Bstr message);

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
platform::ComPtr<host::IItemRef> Resolve(const RuntimeRef& ref, const RefPolicy& policy, host::IKernel* Kernel,
                                     host::IComponentModel* ComponentModel);

}  // namespace engines
