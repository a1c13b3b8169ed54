// The objects a reference host is made of: its record, its items and error log, the component model
// and the kernel the server is handed, and the command and relation lists. Every part of the host
// reaches them here; none of them is made twice.
#pragma once

#include <memory>

#include "refhost/services.h"

namespace refhost {

class HostObjects {
 public:
  HostObjects()
      : rec_(std::make_shared<Recorder>()),
        items_(platform::Make<ItemCollection>(rec_)),
        log_(platform::Make<ErrorLog>(rec_)),
        model_(platform::Make<ComponentModel>(rec_, items_, log_)),
        kernel_(platform::Make<Kernel>(rec_, items_)),
        commands_(platform::Make<ItemRefList>(rec_)),
        relations_(platform::Make<ItemRefList>(rec_)) {}
  HostObjects(const HostObjects&) = delete;
  HostObjects& operator=(const HostObjects&) = delete;

  Recorder& Rec() const { return *rec_; }
  const std::shared_ptr<Recorder>& RecPtr() const { return rec_; }

  host::IComponentModel* Model() const { return model_.Get(); }
  host::IKernel* KernelObject() const { return kernel_.Get(); }
  host::IItemRefList* CommandList() const { return commands_.Get(); }
  host::IItemRefList* RelationList() const { return relations_.Get(); }

  ItemCollection& Items() const { return *Impl<ItemCollection>(items_.Get()); }
  ErrorLog& Log() const { return *Impl<ErrorLog>(log_.Get()); }
  ComponentModel& Components() const { return *Impl<ComponentModel>(model_.Get()); }
  Kernel& Resolver() const { return *Impl<Kernel>(kernel_.Get()); }
  ItemRefList& Commands() const { return *Impl<ItemRefList>(commands_.Get()); }
  ItemRefList& Relations() const { return *Impl<ItemRefList>(relations_.Get()); }

 private:
  std::shared_ptr<Recorder> rec_;
  ComPtr<host::IItemCollection> items_;
  ComPtr<host::IErrorLog> log_;
  ComPtr<host::IComponentModel> model_;
  ComPtr<host::IKernel> kernel_;
  ComPtr<host::IItemRefList> commands_;
  ComPtr<host::IItemRefList> relations_;
};

}  // namespace refhost
