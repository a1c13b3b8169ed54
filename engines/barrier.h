// How the server calls the host: every status is checked, and a failure ends the request.
// Inside the server a failing call throws HostFailure; the members of the server's interfaces
// catch it at their boundary and return its status. Nothing else crosses an interface.
#pragma once

#include <new>
#include <type_traits>

#include "platform/comptr.h"
#include "platform/registry.h"
#include "platform/status.h"

namespace engines {

using platform::ComPtr;
using platform::HRESULT;

struct HostFailure {
  HRESULT status;
};

inline void Check(HRESULT hr) {
  if (platform::Failed(hr)) throw HostFailure{hr};
}

// An object the code goes on to use must be there: an empty one ends the request.
template <class T>
T* Need(T* p) {
  if (p == nullptr) throw HostFailure{platform::E_POINTER};
  return p;
}
template <class T>
T* Need(const ComPtr<T>& p) {
  return Need(p.Get());
}

// A new object of a host class.
template <class T>
ComPtr<T> Create(const platform::Guid& clsid) {
  ComPtr<T> object;
  Check(platform::CreateInstance(clsid, object));
  Need(object);
  return object;
}

// Runs a request and turns its end into a status: the request's own status where it returns one,
// a failure's status unchanged, E_OUTOFMEMORY, or E_UNEXPECTED for anything else. Every member of
// every server interface runs through here, so that no exception reaches the host.
template <class F>
HRESULT Boundary(F&& request) noexcept {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      request();
      return platform::S_OK;
    } else {
      return request();
    }
  } catch (const HostFailure& failure) {
    return failure.status;
  } catch (const std::bad_alloc&) {
    return platform::E_OUTOFMEMORY;
  } catch (...) {
    return platform::E_UNEXPECTED;
  }
}

}  // namespace engines
