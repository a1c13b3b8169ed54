// The server's attribute requests as the host makes them: on an object it is handed or on a fresh
// one, and, once asked to, the items the kernel has the server fill the first time it resolves them.
#pragma once

#include <cstdint>
#include <string_view>

#include "refhost/host_objects.h"
#include "host/server.h"

namespace refhost {

// What one attribute request returned.
struct Outcome {
  HRESULT status = platform::S_OK;
  ComPtr<platform::IUnknown> obj;     // the object passed as Obj, after the request
  ComPtr<platform::IUnknown> result;  // the object the request returned
};

class AttributeRequests {
 public:
  explicit AttributeRequests(const HostObjects& objects) : objects_(objects) {}
  ~AttributeRequests();
  AttributeRequests(const AttributeRequests&) = delete;
  AttributeRequests& operator=(const AttributeRequests&) = delete;

  // A new attribute object of the kind for the item named, carrying its reference, as the host
  // hands it to a request. Made without a record.
  ComPtr<platform::IUnknown> FreshAttrs(host::ItemKind kind, std::string_view name) const;

  // The attribute request of the kind on the object given.
  Outcome Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name,
                  ComPtr<platform::IUnknown> obj) const;
  // The same, on the model that fills on demand.
  Outcome Compute(host::ItemKind kind, std::string_view name, ComPtr<platform::IUnknown> obj) const {
    return Compute(filling_.Get(), kind, name, std::move(obj));
  }

  // From now on the kernel has the server fill a registered item the first time it is resolved,
  // without a record; the request that resolved it goes on with what the item then holds.
  void FillOnDemand(host::IDDDataModel* model);
  // Whether the host fills on demand, and how many items it has had filled so far.
  bool Filling() const { return static_cast<bool>(filling_); }
  std::uint64_t Fills() const { return fills_; }

 private:
  const HostObjects& objects_;
  ComPtr<host::IDDDataModel> filling_;
  std::uint64_t fills_ = 0;
};

}  // namespace refhost
