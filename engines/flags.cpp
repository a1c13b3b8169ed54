/*
 * Switches class and handling flags to False one host call at a time, so that a builder can then
 * set just the flags its item has.
 */
#include "engines/flags.h"

#include "host/codes.h"

namespace engines {

namespace {

template <class Set>
void ClearAll(ComPtr<Set>& set, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    // The call gets a copy, so it cannot disturb the loop counter.
    std::int32_t index = i;
    Check(Need(set)->SetClass(index, platform::VARIANT_FALSE));
  }
}

}  // namespace

void ResetClassSet(Context, ComPtr<host::IClassSet>& ClassSet) {
  ClearAll(ClassSet, host::kVarClassCount);
}

void ResetHandling(Context, ComPtr<host::IVarAttrs>& Var) {
  for (const auto flag : {host::HandlingFlag::WRITE, host::HandlingFlag::READ}) {
    std::int32_t code = host::Code(flag);
    Check(Need(Var)->SetHandling(code, platform::VARIANT_FALSE));
  }
}

void ResetMethodClassSet(Context, ComPtr<host::IMethodClassSet>& ClassSet) {
  ClearAll(ClassSet, host::kMethodClassCount);
}

}  // namespace engines
