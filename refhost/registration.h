// Registration both ways: the host's classes registered with the platform, so that the objects the
// server creates come from this host, and the server's items registered with the host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "refhost/host_objects.h"
#include "host/server.h"

namespace refhost {

// The class identifier of a host class by the name its objects carry ("VarAttrs").
std::optional<Guid> HostClassId(std::string_view className);

// A new object of the host's class for an item kind, made without a record; null for a kind the
// host has no attribute class for.
ComPtr<platform::IUnknown> MakeAttrsOfKind(const std::shared_ptr<Recorder>& rec, host::ItemKind kind);

// The host's classes as registered with the platform, each object the server creates recorded by
// the host's recorder; revoked when this goes.
class HostClasses {
 public:
  HostClasses() = default;
  ~HostClasses() { Revoke(); }
  HostClasses(const HostClasses&) = delete;
  HostClasses& operator=(const HostClasses&) = delete;

  // The objects the server creates come from the classes registered last: these, from now on.
  void Register(const std::shared_ptr<Recorder>& rec);

 private:
  void Revoke();
  std::vector<std::uint32_t> cookies_;
};

// Every Init* of the server in the interface's order, with the host's model and lists; the first
// failure stops and is returned.
inline HRESULT RegisterItems(const HostObjects& objects, host::IDDDataModel* model) {
  using Init = HRESULT (host::IDDDataModel::*)(host::IComponentModel*, host::IItemRefList*, host::IItemRefList*);
  constexpr Init kInits[] = {
      &host::IDDDataModel::InitVariables,    &host::IDDDataModel::InitCommands,
      &host::IDDDataModel::InitCollections,  &host::IDDDataModel::InitMenus,
      &host::IDDDataModel::InitEditDisplays, &host::IDDDataModel::InitMethods,
      &host::IDDDataModel::InitRelations,    &host::IDDDataModel::InitArrays,
  };
  for (const auto init : kInits) {
    const HRESULT hr = (model->*init)(objects.Model(), objects.CommandList(), objects.RelationList());
    if (platform::Failed(hr)) return hr;
  }
  return platform::S_OK;
}

}  // namespace refhost
