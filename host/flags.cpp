/*
 * Sets the class entries and handling flags of an item to False, one host call per flag, so that
 * the flags set afterwards start from a known state.
 */
#include "host/flags.h"

#include "host/codes.h"

namespace host {

namespace {

template <class Set>
void ClearAll(ComPtr<Set>& set, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    // A separate copy goes to the host, so a by-reference argument cannot move the loop counter.
    std::int32_t index = i;
    Check(Need(set)->SetClass(index, platform::VARIANT_FALSE));
  }
}

}  // namespace

void ResetClassSet(IKernel*, IComponentModel*, ComPtr<IClassSet>& ClassSet) {
  ClearAll(ClassSet, kVarClassCount);
}

void ResetHandling(IKernel*, IComponentModel*, ComPtr<IVarAttrs>& Var) {
  for (const auto flag : {HandlingFlag::WRITE, HandlingFlag::READ}) {
    std::int32_t code = Code(flag);
    Check(Need(Var)->SetHandling(code, platform::VARIANT_FALSE));
  }
}

void ResetMethodClassSet(IKernel*, IComponentModel*,
                         ComPtr<IMethodClassSet>& ClassSet) {
  ClearAll(ClassSet, kMethodClassCount);
}

}  // namespace host
