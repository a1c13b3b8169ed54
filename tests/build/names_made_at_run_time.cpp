// A host object whose calls are recorded under its class's name and each operation's: the record
// keeps these names where they lie, so each must be a literal. The literals compile; a text made at
// run time, even in an array of characters, does not.
#include <memory>
#include <string>
#include <utility>

#include "refhost/object.h"

namespace names_made_at_run_time {

class Probe : public refhost::HostObject<platform::IDispatch> {
 public:
  explicit Probe(std::shared_ptr<refhost::Recorder> rec) : HostObject(std::move(rec), "Probe") {}
  Probe(std::shared_ptr<refhost::Recorder> rec, const std::string& cls) : HostObject(std::move(rec), cls) {}

  platform::HRESULT Named() { return Op("Named"); }
  platform::HRESULT FromString(const std::string& op) { return Op(op); }
  platform::HRESULT FromArray() {
    char op[] = "Named";
    return Op(op);
  }
};

}  // namespace names_made_at_run_time
