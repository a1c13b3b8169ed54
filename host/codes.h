// Code values the server and the host exchange.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

namespace host {

// Fixes the numbers that stand for kinds, classes and types when they cross the host's interfaces
// as int32, and turns some of them into names and back. Code gives an enumerator's number; the
// name tables are indexed by that number, with empty strings at the gaps. An enumerator and its
// table entry must therefore change together.
enum class ItemKind : std::int32_t {
  VARIABLE = 0,
  COMMAND = 1,
  MENU = 2,
  EDIT_DISPLAY = 3,
  METHOD = 4,
  REFRESH = 5,
  UNIT = 6,
  WRITE_AS_ONE = 7,
  ITEM_ARRAY = 8,
  COLLECTION = 9,
};

// Variable classes: 13 entries; 0, 1, 2, 5, 6 and 11 have no name.
enum class VarClass : std::int32_t {
  LOCAL_DISPLAY = 3,
  ANALOG_OUTPUT = 4,
  HART = 7,
  DEVICE = 8,
  DYNAMIC = 9,
  DIAGNOSTIC = 10,
  LOCAL = 12,
};
// One more than the highest code, LOCAL at 12, so it bounds an index and includes the six unnamed
// codes; only seven classes have names.
inline constexpr std::int32_t kVarClassCount = 13;
inline constexpr std::int32_t kMethodClassCount = 11;

enum class HandlingFlag : std::int32_t { WRITE = 0, READ = 1 };

// Codes 1, 9 and 10 are not used, so a loop from FLOAT to DATE meets values without an enumerator.
enum class VarTypeCode : std::int32_t {
  FLOAT = 0,
  INTEGER = 2,
  UNSIGNED_INTEGER = 3,
  ENUMERATED = 4,
  BIT_ENUMERATED = 5,
  INDEX = 6,
  ASCII = 7,
  PACKED_ASCII = 8,
  DATE = 11,
};

// Status classes of a bit of a status byte; 14 has no name.
enum class StatusClass : std::int32_t {
  HARDWARE = 0,
  SOFTWARE = 1,
  PROCESS = 2,
  MODE = 3,
  DATA = 4,
  MISC = 5,
  EVENT = 6,
  STATE = 7,
  SELF_CORRECTING = 8,
  CORRECTABLE = 9,
  UNCORRECTABLE = 10,
  SUMMARY = 11,
  DETAIL = 12,
  MORE = 13,
  IGNORE_IN_TEMPORARY_MASTER = 15,
};
// Counts codes 0 to 15, with the unnamed 14 among them.
inline constexpr std::int32_t kStatusClassCount = 16;

enum class OutputClassKind : std::int32_t { DV = 0, TV = 1, AO = 2, ALL = 3 };

enum class MenuItemQualifier : std::int32_t { DISPLAY_VALUE = 0, READ_ONLY = 1 };

enum class DataItemKind : std::int32_t { DATA_CONSTANT = 0, DATA_REFERENCE = 1 };
enum class CmdOperation : std::int32_t { OPERATION_READ = 0, OPERATION_WRITE = 1, OPERATION_COMMAND = 2 };
enum class ResponseCodeType : std::int32_t {
  SUCCESS = 0,
  MISC_WARNING = 1,
  DATA_ENTRY_WARNING = 2,
  DATA_ENTRY_ERROR = 3,
  MODE_ERROR = 4,
  PROCESS_ERROR = 5,
  MISC_ERROR = 6,
};
enum class OutputClassFlag : std::int32_t { MANUAL = 0, BAD = 1 };

// The interfaces take int32, and an enum class does not convert by itself.
template <class E>
constexpr std::int32_t Code(E e) {
  return static_cast<std::int32_t>(e);
}

inline constexpr std::string_view kItemKindNames[] = {
    "VARIABLE", "COMMAND", "MENU", "EDIT_DISPLAY", "METHOD", "REFRESH", "UNIT", "WRITE_AS_ONE", "ITEM_ARRAY",
    "COLLECTION"};

// The empty entries hold places 1, 9 and 10; without them DATE would stand at 8 and not at its
// code 11.
inline constexpr std::string_view kVarTypeCodeNames[] = {
    "FLOAT", "", "INTEGER", "UNSIGNED_INTEGER", "ENUMERATED", "BIT_ENUMERATED", "INDEX", "ASCII", "PACKED_ASCII",
    "", "", "DATE"};

// Empty for a gap as well as outside the table: 11 gives DATE, while 1, 12 and -1 give an empty
// name.
constexpr std::string_view VarTypeCodeName(std::int32_t code) {
  if (code < 0 || code >= static_cast<std::int32_t>(std::size(kVarTypeCodeNames))) return {};
  return kVarTypeCodeNames[code];
}

// This table and the next two have no gaps and no lookup function, so an index must be
// range-checked before use.
inline constexpr std::string_view kOutputClassKindNames[] = {"DV", "TV", "AO", "ALL"};
inline constexpr std::string_view kCmdOperationNames[] = {"OPERATION_READ", "OPERATION_WRITE", "OPERATION_COMMAND"};
inline constexpr std::string_view kResponseCodeTypeNames[] = {"SUCCESS",          "MISC_WARNING",  "DATA_ENTRY_WARNING",
                                                              "DATA_ENTRY_ERROR", "MODE_ERROR",    "PROCESS_ERROR",
                                                              "MISC_ERROR"};

inline constexpr std::string_view kStatusClassNames[] = {
    "HARDWARE", "SOFTWARE", "PROCESS", "MODE", "DATA", "MISC", "EVENT", "STATE", "SELF_CORRECTING",
    "CORRECTABLE", "UNCORRECTABLE", "SUMMARY", "DETAIL", "MORE", "", "IGNORE_IN_TEMPORARY_MASTER"};

// "" for a code that names no kind.
constexpr std::string_view ItemKindName(std::int32_t kind) {
  if (kind < 0 || kind >= static_cast<std::int32_t>(std::size(kItemKindNames))) return {};
  return kItemKindNames[kind];
}

// Matches the exact upper-case spelling: MENU is found at position 2, which is its code, while
// menu gives nullopt.
constexpr std::optional<ItemKind> ItemKindFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kItemKindNames); ++i) {
    if (kItemKindNames[i] == name) return static_cast<ItemKind>(i);
  }
  return std::nullopt;
}

}  // namespace host
