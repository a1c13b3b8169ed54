// References of the form array[index].MEMBER[.MEMBER], an item's or a method body's, resolved
// through the kernel at every use: the item array, the index (a variable's current value or a
// constant), the element, the members of the collections on the way, and a check of the last
// step's kind. A step that fails, or a kind the user refuses, is written to the host's error log
// with the reference's source position, and the reference comes out as Nothing; the using item is
// built all the same, and a body goes on with "!Nothing!".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engines/barrier.h"
#include "engines/context.h"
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

// array[index], array[index].MEMBER or array[index].MEMBER.MEMBER, as an item or a method body
// names it.
struct Ref {
  std::string_view array;
  std::int16_t index = 0;            // the constant index, where no variable gives it
  std::string_view indexVariable{};  // the variable whose value is the index; empty: `index`
  std::string_view member{};         // empty: the element itself
  std::string_view member2{};        // empty: one member at most
  SourcePos pos{};                   // where the element stands
  // Where the member steps' messages point: 0 is pos.column for the first, the first's for the second.
  std::int32_t memberColumn = 0;
  std::int32_t member2Column = 0;
};

// How a walk from the array to the last step goes.
enum class Walk : std::uint8_t {
  // An item's: the element through the array's own item, no kind asked on the way, and every step
  // tested even after one found nothing, so one missing element is reported once per step.
  EveryStep,
  // A method body's: a missing array or element is silent, the element and every member before the
  // last must be collections, and the first step that fails is reported alone.
  FirstFailure,
};

// How a user of references checks what one found, what it says when it refuses it, and the walk
// that gets there.
struct RefPolicy {
  std::span<const host::ItemKind> accepted;  // empty: any kind, no check
  // One GetKind for each accepted kind compared, instead of one for all.
  bool kindPerComparison = false;
  std::string_view refusedReason;
  // After the check passes, the item's reference is asked for once more and that one is used.
  bool refetchAfterCheck = false;
  Walk walk = Walk::EveryStep;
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
inline constexpr RefPolicy kBodyVariableRefs{kVariableKind, false, "reference must evaluate to Variable", true,
                                             Walk::FirstFailure};

// The item reference of what the last step reached, or Nothing after a step that failed, the index
// variable read through the kernel. A method body's references take the same walk with the run's
// own read of the index (engines/walk.h).
platform::ComPtr<host::IItemRef> Resolve(const Ref& ref, const RefPolicy& policy, Context context);

}  // namespace engines
