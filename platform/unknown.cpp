/*
 * Counts live objects for Implements, whose constructor and destructor report here, and tests
 * identity by comparing the IUnknown pointers two interfaces answer with.
 */
#include "platform/unknown.h"

#include "platform/comptr.h"

namespace platform {

namespace {
std::atomic<long> g_live{0};
}

long LiveObjects() { return g_live.load(); }

namespace detail {
void CountObject(int delta) { g_live += delta; }
}  // namespace detail

bool SameObject(IUnknown* a, IUnknown* b) {
  if (a == nullptr || b == nullptr) return a == b;
  ComPtr<IUnknown> ua;
  ComPtr<IUnknown> ub;
  // Interfaces of one object can differ in address, so a and b are not compared directly.
  if (Failed(a->QueryInterface(IUnknown::iid, reinterpret_cast<void**>(ua.Put())))) return false;
  if (Failed(b->QueryInterface(IUnknown::iid, reinterpret_cast<void**>(ub.Put())))) return false;
  return ua.Get() == ub.Get();
}

}  // namespace platform
