// What keeps the server file loaded: its live objects and the host's locks on its factories.
#pragma once

namespace server {

long ServerObjects();
long ServerLocks();
void LockServer(bool lock);

// A member of every server object: counts it for the unload query.
class ModuleRef {
 public:
  ModuleRef();
  ~ModuleRef();
  ModuleRef(const ModuleRef&) = delete;
  ModuleRef& operator=(const ModuleRef&) = delete;
};

}  // namespace server
