// Each command's layout as the reference host knows it: its request and reply as the server lays
// them out at an exchange, found by the command's number, and what the host keeps of them between
// exchanges (the layouts and their replays), which REFHOST_CACHES=off switches off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "refhost/requests.h"
#include "refhost/runs.h"
#include "refhost/variables.h"

namespace refhost {

class CommandLayouts {
 public:
  CommandLayouts(const HostObjects& objects, const AttributeRequests& requests, const VariableValues& values,
                 const MethodRuns& runs)
      : objects_(objects), requests_(requests), values_(values), runs_(runs) {}
  CommandLayouts(const CommandLayouts&) = delete;
  CommandLayouts& operator=(const CommandLayouts&) = delete;

  // The request items of a command's transaction, each given to `each` in turn with the value it
  // carries now, nothing copied. With `reply`, the variables the transaction's reply carries too,
  // in order; nullopt there when the host does not know the command's layout.
  void EachRequestItem(std::int32_t command, std::int32_t transaction,
                       const std::function<void(std::string_view name, const Variant& value)>& each,
                       std::optional<std::vector<std::string>>* reply = nullptr);
  // The variables the reply of a command's transaction carries, in order, as its layout stands
  // now; nullopt when the host does not know the command's layout.
  std::optional<std::vector<std::string>> ReplyOf(std::int32_t command, std::int32_t transaction);
  // The text of a command's response code; nullopt for an unknown command or code.
  std::optional<std::string> ResponseText(std::int32_t command, std::int32_t code);

  // How many times the host, filling on demand, asked the server for a command's layout at an
  // exchange (the other exchanges it answered from the layouts it kept).
  std::uint64_t LayoutsAsked() const { return layoutsAsked_; }
  // Every layout kept goes: the host's items changed.
  void Forget() { plans_.clear(); }
  // A run starts or ends: the layouts that cannot be replayed go.
  void EndLayouts();

 private:
  CmdAttrs* CommandByNumber(std::int32_t number);
  // Commands by number, valid while every one of `commands` is filled and no number has changed.
  struct NumberIndex {
    std::size_t commands = static_cast<std::size_t>(-1);
    std::uint64_t changes = 0;
    std::map<std::int32_t, CmdAttrs*> first;
  } numbers_;
  // A command's request as the server lays it out, kept as plain data: per transaction, the
  // variables it names (or its constants).
  struct RequestItem {
    std::string name;
    bool named = false;  // a variable's, else a constant
    ComPtr<host::IVarAttrs> variable;
    Variant constant;
  };
  struct PlannedTransaction {
    std::optional<std::int32_t> number;
    bool hasList = false;
    std::vector<RequestItem> items;
    std::vector<std::string> reply;  // the variables the reply carries
  };
  // A layout the server gave, with the variables it read for it and the values they then held,
  // and what the server's description did besides: the errors it logged and how far it moved the
  // serials. Within a run a layout stands while none of those variables has been set since its
  // stamp (one that logged errors is asked for at every exchange). Later on, the same values
  // read give the same layout: the host then replays the description's errors and serials in
  // place of asking the server again. A layout holds no object the server made.
  struct Plan {
    std::vector<PlannedTransaction> transactions;
    std::uint64_t stamp = 0;
    ValuesRead read;
    std::vector<std::string> errors;
    Recorder::SerialMoves serials;
    std::uint64_t epoch = 0;  // the stretch of runs it was described or replayed in
    bool replayable = false;  // the description filled nothing on the way and read plain values
    bool Current() const;
  };
  Plan PlanOf(platform::IUnknown* layout) const;
  // The command's layout as the server would give it at this moment; null for an unknown command.
  const Plan* CommandNow(std::int32_t number, Plan& scratch);

  static constexpr std::size_t kMaxLayouts = 4;
  const HostObjects& objects_;
  const AttributeRequests& requests_;
  const VariableValues& values_;
  const MethodRuns& runs_;
  std::map<std::int32_t, std::vector<Plan>> plans_;
  std::uint64_t epoch_ = 0;  // moves at the start and the end of every run
  std::uint64_t layoutsAsked_ = 0;
};

}  // namespace refhost
