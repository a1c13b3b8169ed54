// A host object whose calls are recorded under operation names: the record keeps a name where it
// lies, so a name must be a literal. The literal compiles; a text made at run time, even in an array
// of characters, does not.
#include <string>

#include "refhost/object.h"

namespace runtime_operation_name {

class Probe : public refhost::HostObject<platform::IDispatch> {
 public:
  using HostObject::HostObject;

  platform::HRESULT Named() { return Op("Named"); }
  platform::HRESULT FromString(const std::string& op) { return Op(op); }
  platform::HRESULT FromArray() {
    char op[] = "Named";
    return Op(op);
  }
};

}  // namespace runtime_operation_name
