// What collections and relations hang from: collection members and their list, and the lists of
// variable references of unit and refresh relations.
#pragma once

#include <vector>

#include "refhost/object.h"
#include "host/attrs.h"

namespace refhost {

// The server fills a member through the four setters, and the host fills one through Assign, which
// covers only name and reference.
class CollectionMember final : public HostObject<host::ICollectionMember> {
 public:
  explicit CollectionMember(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "CollectionMember") {}
  HRESULT SetName(Bstr Name) override;
  HRESULT SetReference(host::IItemRef* Ref) override;
  HRESULT SetDescription(Bstr Text) override;
  HRESULT SetHelp(Bstr Text) override;

  // Host side.
  void Assign(const Bstr& name, ComPtr<host::IItemRef> ref) {
    // Replaces name and reference together but leaves description and help as they were, so a
    // member assigned a second time keeps its earlier texts. An empty ref clears the reference.
    name_ = name;
    reference_ = std::move(ref);
  }
  const Bstr& Name() const { return name_; }
  // Nothing when the member was never given a reference.
  const ComPtr<host::IItemRef>& Reference() const { return reference_; }
  const Bstr& Description() const { return description_; }
  const Bstr& HelpText() const { return help_; }
  json Dump() const override;

 private:
  Bstr name_;
  ComPtr<host::IItemRef> reference_;
  Bstr description_;
  Bstr help_;
};

// Holds members by interface, in list order. Code that needs the host-side getters, such as
// Reference, has to get from the interface back to CollectionMember first.
class CollectionMemberList final : public HostObject<host::ICollectionMemberList> {
 public:
  explicit CollectionMemberList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "CollectionMemberList") {}
  HRESULT Add(host::ICollectionMember** Member) override;

  // Host side.
  void Append(ComPtr<host::ICollectionMember> member) { members_.push_back(std::move(member)); }
  // This is the live vector, not a copy: an Append while a caller iterates over it can invalidate
  // the iterators.
  const std::vector<ComPtr<host::ICollectionMember>>& Members() const { return members_; }
  json Dump() const override;

 private:
  std::vector<ComPtr<host::ICollectionMember>> members_;
};

// Unlike ItemRefList, its Add takes no Before or After, so a caller cannot choose a position.
class VarRefList final : public HostObject<host::IVarRefList> {
 public:
  explicit VarRefList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "VarRefList") {}
  HRESULT Add(host::IItemRef** Ref) override;

  const std::vector<ComPtr<host::IItemRef>>& Refs() const { return refs_; }
  std::vector<std::string> Names() const;
  json Dump() const override;

 private:
  std::vector<ComPtr<host::IItemRef>> refs_;
};

}  // namespace refhost
