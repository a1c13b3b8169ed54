// A method run as the bytes of an input say it, read by the method run's fuzz target and written
// for its seeds from the runs the method tests script.
//
// The input, byte by byte (a number of two or more bytes is little-endian; once the input is used
// up every byte reads 0):
//   method      the method's place in the catalogue (low seven bits, modulo its size); the top
//               bit runs it as an abort method
//   limits      the calls the run may make (a byte: 0 for kMaxSteps), then those of the abort
//               methods the host runs after the limit (0 for kMaxAbortSteps)
//   values      a count, then each: a variable's place in the catalogue (two bytes, modulo its
//               size) and a Value, set over what the run starts from
//   cancels     a count (low three bits), then each: a builtin (modulo kCancellable's size) and
//               the call of it, counted from 1 (the byte + 1), during which the user cancels
//   then, as the run asks: the user's answer at each prompt, the device's reply to each command.
// Answer: one byte, its low two bits what the user does: 0 acknowledge, 1 abort, 2 choose the
// option (the byte >> 2) - 8, 3 enter: (the byte >> 2) 0 a Text follows, 63 nobody answers, any
// other a value the prompt offers (one of its entries, bits or range ends).
// Reply: the response code, the field-device status, a byte whose low three bits count the values
// and the rest the data bytes (of the additional status); each value a variable and a Value, then
// the data bytes. The variable, as the command's reply stands at that exchange: a byte, its low
// seven bits (modulo their number) one the reply carries; with its top bit set, those seven bits
// and the next byte (a number of fifteen bits, high first, modulo their number) one of the
// catalogue's variables the reply does not carry, which the reply must not write. The value is
// read and dropped where there is no such variable, or the command has no layout to check it by.
// Value: a byte (modulo 11) that says its kind: 0 a Text read as the variable reads a text (the
// text itself where the variable holds no such value), 1 UI1 (one byte), 2 I2 (two), 3 I4 (four),
// 4 R4 (its four bytes), 5 R8 (eight), 6 BOOL (a byte: not 0 is true), 7 a BSTR (a Text), 8
// EMPTY, 9 NULL, 10 a value the variable offers (a byte chooses it), read as a text is.
// Text: a byte; below the size of kTyped, that text; else that many bytes beyond it follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/comptr.h"
#include "refhost/host.h"
#include "host/server.h"
#include "tests/fuzz/input.h"

namespace fuzz {

using platform::Variant;

// Texts a person types or a device gives: numbers at the edges of the types' ranges, the words
// for no value, texts.
inline constexpr std::string_view kTyped[] = {
    "0", "1", "-1", "4.5", "-200", "850", "32", "255", "256", "-32768", "65535", "16777215", "2147483647",
    "2147483648", "9007199254740993", "3.4028236e38", "1e-46", "nan", "inf", "-inf", "+-5", " 7 ", "null",
    "empty", "\"a\"", "", "Tag", "abcdefghi", "\xc3\xa9", "\xff"};

// The builtins a user may cancel during, as the run object names them.
inline constexpr std::string_view kCancellable[] = {
    "ACKNOWLEDGE", "SELECT_FROM_LIST", "GET_DEV_VAR_VALUE", "DELAY", "PUT_MESSAGE", "SetLocals", "send",
    "send_command", "send_trans", "send_command_trans", "get_more_status", "display_response_status",
    "display_xmtr_status", "abort", "process_abort", "add_abort_method", "remove_abort_method",
    "remove_all_abort", "save_values", "VARID", "assign_float", "assign_int", "iassign", "fassign", "vassign",
    "fvar_value", "int_value", "ivar_value", "get_dictionary_string"};

// A Value for the variable named, as the bytes say it; none named: a value for no variable (a
// text read as it is).
Variant ReadValue(Input& in, refhost::Host& host, std::string_view variable);

// The run's limits where the input gives none: builtin calls of the method, and of the abort
// methods the host runs after the limit.
inline constexpr std::uint64_t kMaxSteps = 2000;
inline constexpr std::uint64_t kMaxAbortSteps = 500;

// A method run's host as every input starts it, as the method tests set it up: every item
// registered, the server filling items on demand, the values every method run starts from.
struct RunHost {
  RunHost();
  refhost::Host host;
  platform::ComPtr<host::IDDDataModel> model;
};

// What an input ran, and what the run left.
struct InputRun {
  std::string method;
  bool inAbort = false;
  refhost::RunOutcome outcome;
  // For each reply the device gave, in order, the variables it gave that the reply does not carry.
  std::vector<std::vector<std::string>> notCarried;
};
InputRun RunInput(const std::uint8_t* data, std::size_t size);

// A run as a method test scripts it.
struct Script {
  std::string method;
  bool inAbort = false;
  std::uint64_t maxSteps = kMaxSteps;
  std::uint64_t maxAbortSteps = kMaxAbortSteps;
  // Set in this order over what the run starts from.
  std::vector<std::pair<std::string, Variant>> values;
  std::map<std::string, std::set<std::uint64_t>, std::less<>> cancelAt;
  std::vector<refhost::Answer> answers;
  refhost::Device device;
};

// The input of a scripted run, and what that run left. None where the bytes cannot say the
// script (an option beyond their range, a value of another kind, a text too long), or where the
// input read back does not run as the script did: a seed runs as its script, or is not written.
// A reply's value for a command with no layout is left out of both.
struct Seed {
  std::vector<std::uint8_t> bytes;
  refhost::RunOutcome outcome;
};
std::optional<Seed> SeedOf(const Script& script);

// The values `host` holds that differ from what a run starts from, in catalogue order: the
// values of a script that starts where `host` stands. None for a value the bytes cannot say.
// The first call makes a host of its own, as SeedOf does for each script: a caller activates its
// own host again after either.
std::optional<std::vector<std::pair<std::string, Variant>>> ValuesBeyondStart(refhost::Host& host);

}  // namespace fuzz
