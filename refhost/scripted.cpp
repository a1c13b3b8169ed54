/*
 * Hands out the scripted answers front first, then nullopt once none are left.
 */
#include "refhost/scripted.h"

namespace refhost {

std::optional<Answer> ScriptedUser::Next() {
  if (answers_.empty()) return std::nullopt;
  Answer next = answers_.front();
  answers_.pop_front();
  return next;
}

}  // namespace refhost
