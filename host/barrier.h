// How the server calls the host: every status is checked, and a failure ends the request.
// Inside the server a failing call throws HostFailure; the members of the two server classes
// catch it at their boundary and return its status. Nothing else crosses an interface.
#pragma once

#include <new>

#include "platform/comptr.h"
#include "platform/registry.h"
#include "platform/status.h"

namespace host {

using plat::ComPtr;
using plat::HRESULT;

struct HostFailure {
  HRESULT status;
};

inline void Check(HRESULT hr) {
  if (plat::Failed(hr)) throw HostFailure{hr};
}

// An object the code goes on to use must be there: an empty one ends the request.
template <class T>
T* Need(T* p) {
  if (p == nullptr) throw HostFailure{plat::E_POINTER};
  return p;
}
template <class T>
T* Need(const ComPtr<T>& p) {
  return Need(p.Get());
}

// A new object of a host class.
template <class T>
ComPtr<T> Create(const plat::Guid& clsid) {
  ComPtr<T> object;
  Check(plat::CreateInstance(clsid, object));
  Need(object);
  return object;
}

// Runs a request and turns its end into a status.
template <class F>
HRESULT Boundary(F&& request) noexcept {
  try {
    request();
    return plat::S_OK;
  } catch (const HostFailure& failure) {
    return failure.status;
  } catch (const std::bad_alloc&) {
    return plat::E_OUTOFMEMORY;
  } catch (...) {
    return plat::E_UNEXPECTED;
  }
}

}  // namespace host
