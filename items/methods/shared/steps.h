// The device's method steps that bodies of several subsystems share, as free functions over the
// run. Each one makes its builtin calls in the order the methods give them and keeps no state of
// its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "items/engines.h"

namespace items::methods {

// Command 15, then write_protect: at 1 the user is told and the run is aborted.
void WriteProtectGuard(MethodRun& run);

// "Aborting method due to last error" for 2 seconds through the char-array local, then the abort.
void AbortOnError(MethodRun& run, CharArray& local);
// Both: the response code's text, then the error notice and the abort.
void ErrorExit(MethodRun& run, std::int16_t Command, const CharArray& Status, CharArray& local);
// The full check after a command sent with a status local, true when the device refused it
// (response code not 0): the code's text, the error notice through `local`, then the abort. The
// code is read once for the test and once more for its text; the check returns normally when the
// abort check does not end the body. The runtime's StoppingCheck and ReportingCheck are the other
// two.
bool CommandCheck(MethodRun& run, std::int16_t Command, const CharArray& Status, CharArray& local);

// The codes a selection list assigns, by the 0-based index of the option chosen; an index past
// them takes `otherwise`, and without one it assigns nothing.
struct CodeList {
  std::string_view options;
  std::span<const std::int16_t> codes;
  std::optional<std::int16_t> otherwise{};

  std::optional<std::int16_t> CodeOf(std::int32_t index) const;
};

// Command 140 for the sensor input of the transaction (0: sensor 1, 1: sensor 2), then its type:
// 1 when the input is in use (any type but 250 "Not Used"), else 0.
std::int32_t SensorInUse(MethodRun& run, std::int16_t transaction);

// The refusal to work on a sensor input that is not in use: command 140 for the input's
// transaction, then its type; at 250 "Not Used" the user is told and the run is aborted. True when
// refused (the body goes on only when the abort check does not end it).
bool RefuseSensorNotUsed(MethodRun& run, std::int16_t transaction);

// The two calibration-error bits (8 and 16) of the operation status, byte 2 of the additional
// status a get_more_status filled: one read of the byte for both bits, or a read per bit (both
// always read), as the method's text tests them.
enum class StatusReads : std::uint8_t { Once, PerBit };
bool CalibrationError(const CharArray& xmtr_status, StatusReads reads);
// The text of each calibration-error bit that is set, 8 before 16, each bit read anew.
void ShowCalibrationErrors(MethodRun& run, const CharArray& xmtr_status);

// Hot backup is in force when the primary variable is the average or the first good temperature
// (4 or 5) and the non-PV alarms are suspended (1 or 2). Each comparison reads its variable anew.
// By default command 160 goes out, and the suspension is read, only for a primary variable 4 or 5;
// with Every, command 160 goes out first and all four comparisons are read.
enum class HotBackupReads : std::uint8_t { WhenFourOrFive, Every };
bool HotBackupInForce(MethodRun& run, HotBackupReads reads = HotBackupReads::WhenFourOrFive);

// "Do you want to try again?" with the method's options, of which the first is Yes.
bool TryAgain(MethodRun& run, std::string_view options);

// The choice of the secondary, tertiary or quaternary variable (slot 1, 2 or 3) among the device
// variables that the sensor inputs in use can deliver; the index goes to `usrInput` and the code of
// the chosen option into the slot's variable.
void ChooseMappedVariable(MethodRun& run, std::int32_t slot, std::int32_t snsr_1_used, std::int32_t snsr_2_used,
                          std::int32_t& usrInput);

// Ten notices of 2 seconds while the device works: `percent` becomes 10, 20, ... 100 before each,
// so that a "%{percentDone}" field of the text shows it; `counter` runs from 0 and ends at 10. Both
// are method locals, handed over with every notice.
void ProgressNotice(MethodRun& run, std::string_view text, std::int32_t& counter, std::int32_t& percent);
// What the choice of the primary variable does when only one sensor input is in use: that sensor
// becomes the primary variable, and the other three are either set to Not Used with it or left
// for their own passes.
enum class OneSensorPrimary : std::uint8_t { UnmapsTheOthers, MapsItAlone };

// The choice of the primary variable (pass 0) among what the sensor inputs in use allow, the
// average and first good temperature alone under hot backup. No sensor in use, or an index past
// the full list, is an assertion that aborts the run and assigns nothing.
void ChoosePrimaryVariable(MethodRun& run, OneSensorPrimary oneSensor, std::int32_t snsr_1_used,
                           std::int32_t snsr_2_used, std::int32_t& usrInput, std::int32_t& hot_backup_used);

// The method locals the mapping passes work on; the caller has set the sensor flags.
struct MappingLocals {
  std::int32_t& usrInput;
  std::int32_t& snsr_1_used;
  std::int32_t& snsr_2_used;
  std::int32_t& hot_backup_used;
  std::int32_t& i;
  CharArray& status;
};

// The four mapping passes, primary to quaternary: each choice is written at once with command 51;
// a refused write shows its code and, on Yes, runs the same pass again (the user ends that loop),
// on No aborts. After the primary variable's accepted write the output and sensor data are read.
void MapDynamicVariables(MethodRun& run, const MappingLocals& locals, OneSensorPrimary oneSensor);

// A damping value is valid when it is 0 or from 0.5 to 32 seconds; anything else, a value that is
// no number included, is not. The terms, in order: at most 32, at least 0.5, at most 0, at least
// 0; each reads its variable anew, and all four are read.
bool DampingValid(MethodRun& run, std::array<Bstr, 4> terms);
bool DampingValid(MethodRun& run, std::string_view variable);

// The 3-second notice after an invalid damping value.
void InvalidDampingNotice(MethodRun& run);

// After a trim the device reports the update in progress (response code 8 of its additional
// status); the status is read again at most this many times before the trim counts as stuck.
inline constexpr int kTrimBusyRepeats = 3;

enum class TrimSide : std::uint8_t { Lower, Upper };

// A trim the device never finished: the user is told and the run is aborted.
void AbortStuckTrim(MethodRun& run, TrimSide side);

}  // namespace items::methods
