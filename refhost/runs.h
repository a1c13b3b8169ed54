// The method runs a reference host has going, each under the handle that the component model's
// GetMethodContext hands out for it.
#pragma once

#include <cstdint>
#include <map>

#include "refhost/methods.h"

namespace refhost {

class MethodRuns {
 public:
  // A new run under a new handle.
  std::int32_t Open(ComPtr<RunObject> run) {
    const std::int32_t handle = next_++;
    runs_[handle] = std::move(run);
    return handle;
  }
  void Close(std::int32_t handle) { runs_.erase(handle); }
  // The run under a handle, a body started on it, as GetMethodContext gives it; null for none.
  ComPtr<platform::IDispatch> Start(std::int32_t handle, const Bstr& method) const {
    const auto it = runs_.find(handle);
    if (it == runs_.end()) return ComPtr<platform::IDispatch>();
    it->second->Started(method);
    return ComPtr<platform::IDispatch>(ComPtr<host::IMethodBuiltins>(it->second));
  }
  RunObject& At(std::int32_t handle) const { return *runs_.at(handle).Get(); }
  // Whether a run is going.
  bool Going() const { return !runs_.empty(); }

 private:
  std::map<std::int32_t, ComPtr<RunObject>> runs_;
  std::int32_t next_ = 1;
};

}  // namespace refhost
