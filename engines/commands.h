// Commands as data: number, operation, transactions with their request and reply items in wire
// order, and response codes. The engine makes the host calls every command makes, in one order:
// the items of each list are built from the last wire position to the first and each is inserted
// in front, so that the host's lists end in wire order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engines/resolver.h"
#include "engines/barrier.h"
#include "engines/context.h"
#include "host/attrs.h"
#include "host/codes.h"

namespace engines::cmds {

using host::CmdOperation;
using host::ResponseCodeType;

struct DataItem {
  enum class Kind : std::uint8_t { Constant, Variable, Runtime };
  Kind kind = Kind::Variable;
  std::int16_t constant = 0;
  std::string_view variable{};
  Ref runtime{};
  std::int32_t mask = 0;
  bool info = false;
  bool index = false;
};

constexpr DataItem Const(std::int16_t value) { return {.kind = DataItem::Kind::Constant, .constant = value}; }
constexpr DataItem Var(std::string_view name, std::int32_t mask = 0) {
  return {.kind = DataItem::Kind::Variable, .variable = name, .mask = mask};
}
// A variable with the INFO qualifier, and INDEX besides where `index` is set.
constexpr DataItem Info(std::string_view name, bool index = false, std::int32_t mask = 0) {
  return {.kind = DataItem::Kind::Variable, .variable = name, .mask = mask, .info = true, .index = index};
}
// array[index].MEMBER, found when the command is built; `info` marks it INFO (a run-time item never
// carries INDEX).
constexpr DataItem Runtime(std::string_view array, std::string_view indexVariable, std::string_view member,
                           SourcePos pos, bool info = false) {
  return {.kind = DataItem::Kind::Runtime,
          .runtime = {.array = array, .indexVariable = indexVariable, .member = member, .pos = pos},
          .info = info};
}

// array[index].MEMBER at a fixed element index, found when the command is built.
constexpr DataItem Runtime(std::string_view array, std::int16_t index, std::string_view member, SourcePos pos,
                           bool info = false) {
  return {.kind = DataItem::Kind::Runtime,
          .runtime = {.array = array, .index = index, .member = member, .pos = pos},
          .info = info};
}

struct Transaction {
  std::int32_t number;
  std::span<const DataItem> request;
  std::span<const DataItem> reply;
};

struct ResponseCode {
  std::int32_t value;
  ResponseCodeType type;
  std::string_view description;
};

struct Command {
  std::int32_t number;
  CmdOperation operation;
  std::span<const Transaction> transactions;
  std::span<const ResponseCode> responseCodes;
};

// Fills Obj with the command and returns Obj.
platform::ComPtr<host::ICmdAttrs> Build(const Command& command, Context context,
                                        platform::ComPtr<host::ICmdAttrs>& Obj);

using CmdBuilder = platform::ComPtr<host::ICmdAttrs>(Context context, platform::ComPtr<host::ICmdAttrs>& Obj);

}  // namespace engines::cmds
