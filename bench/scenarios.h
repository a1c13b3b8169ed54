// The requests the benchmark measures against a replay of their host calls, and whose replays the
// fidelity test checks: registration, the attribute request of every registered item (or of every
// item of one kind), the analog trim and one long pass of each guided method. Each runs on hosts
// that NewHost sets up alike, so that the recorded calls can be made again on another one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/comptr.h"
#include "refhost/host.h"

namespace scenarios {

using platform::HRESULT;

// What one request needs beside its host, made before the request and outside its time: the
// attribute objects the host hands over, the user and the device of a method run.
struct Turn {
  virtual ~Turn() = default;
};

class Scenario {
 public:
  Scenario();
  virtual ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // A host in the state the request starts from.
  virtual std::unique_ptr<refhost::Host> NewHost() = 0;
  // Whether each request needs a host of its own (registration adds every item again).
  virtual bool FreshHostEachTime() const { return false; }
  // Puts the host back where the request starts from, its record emptied, and makes what the
  // request needs beside it, and what the replay hands over (Program::Stage).
  virtual std::unique_ptr<Turn> Ready(refhost::Host& host) = 0;
  // The request through the server; the host must be the active one (Host::Activate).
  virtual HRESULT Request(refhost::Host& host, Turn& turn) = 0;
  // Records the request on `recording` and makes its replay on `dry`, both from NewHost; what
  // went wrong, or nothing.
  virtual std::string Prepare(refhost::Host& recording, refhost::Host& dry) = 0;
  // The recorded calls again, without the server, on the active host.
  virtual void Replay(refhost::Host& host, Turn& turn) = 0;
  // The replay's own part: the same steps, each call made on a function that does nothing.
  virtual void ReplayEmpty(refhost::Host& host, Turn& turn) = 0;

  // The request's host calls as Prepare recorded them.
  const std::vector<refhost::Call>& Record() const { return record_; }
  std::size_t Calls() const { return record_.size(); }

 protected:
  platform::ComPtr<host::IDDDataModel> model_;
  std::vector<refhost::Call> record_;
};

// Every Init*, on a host that has nothing registered.
std::unique_ptr<Scenario> Registration();
// One attribute request on a fresh attribute object for every registered item (of the kind), in
// registration order, on a host that fills items on demand and has filled every one.
std::unique_ptr<Scenario> AttributeRequests(std::optional<host::ItemKind> kind = std::nullopt);
// The analog trim with the reference meter refused four times at 4 mA: the longest standard
// method, with its passes repeated.
std::unique_ptr<Scenario> AnalogTrim();
// One long pass of each guided method: the device configuration (tagging, a mapping with a refused
// write retried, the analog output with refused damping and range values), the sensor wizard (both
// sensors on two wires with their advanced options, and the display) and the sensor calibration
// (both trims of sensor 1 with refusals, calibration errors and retries, the lower trim of sensor 2).
std::unique_ptr<Scenario> ConfigureDevice();
std::unique_ptr<Scenario> SensorWizard();
std::unique_ptr<Scenario> SensorCalibration();

// The kinds of the items the server registers, in the order of their first item.
std::vector<host::ItemKind> RegisteredKinds();

}  // namespace scenarios
