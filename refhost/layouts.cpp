// Each command's layout as the reference host knows it: its request and reply as the server
// lays them out at an exchange, found by the command's number, and what the host keeps of them
// between exchanges (the layouts and their replays), which REFHOST_CACHES=off switches off.
#include "refhost/host.h"

#include <algorithm>
#include <bit>

#include "refhost/caches.h"

namespace refhost {

CmdAttrs* CommandLayouts::CommandByNumber(std::int32_t number) {
  const auto& commands = objects_.Items().CommandObjects();
  // Once every command is filled and no number has changed since, the index answers alone.
  const bool caching = Caching();
  if (caching && numbers_.commands == commands.size() && numbers_.changes == CmdAttrs::NumberChanges()) {
    const auto it = numbers_.first.find(number);
    return it == numbers_.first.end() ? nullptr : it->second;
  }
  Recorder::Pause pause(objects_.Rec());
  auto* kernel = &objects_.Resolver();
  CmdAttrs* found = nullptr;
  for (auto* cmd : commands) {
    // A command is known by its number once the server has filled it; the first in registration
    // order wins, and every command before it is filled on the way.
    if (!cmd->Computed()) (void)kernel->Lookup(cmd->ItemName().View(), host::ItemKind::COMMAND);
    if (cmd->Number() == number) {
      found = cmd;
      break;
    }
  }
  // Stops at the first command not yet filled.
  const bool allFilled = std::all_of(commands.begin(), commands.end(), [](const auto* cmd) { return cmd->Computed(); });
  if (caching && allFilled) {
    numbers_.first.clear();
    for (auto* cmd : commands) {
      if (cmd->Number()) numbers_.first.try_emplace(*cmd->Number(), cmd);
    }
    numbers_.commands = commands.size();
    numbers_.changes = CmdAttrs::NumberChanges();
  }
  return found;
}

CommandLayouts::Plan CommandLayouts::PlanOf(platform::IUnknown* layout) const {
  Plan plan;
  const auto* cmd = Impl<CmdAttrs>(layout);
  if (cmd == nullptr) return plan;
  for (const auto& t : cmd->Transactions().Transactions()) {
    const auto* tr = Impl<Transaction>(t.Get());
    if (tr == nullptr) continue;
    auto& planned = plan.transactions.emplace_back();
    planned.number = tr->Number();
    if (const auto* reply = Impl<DataItemList>(tr->Reply().Get())) {
      for (const auto& i : reply->Items()) {
        const auto* item = Impl<DataItem>(i.Get());
        if (const auto* ref = item != nullptr ? Impl<ItemRef>(item->Reference().Get()) : nullptr) {
          planned.reply.push_back(ref->Name().Str());
        }
      }
    }
    const auto* items = Impl<DataItemList>(tr->Request().Get());
    planned.hasList = items != nullptr;
    if (items == nullptr) continue;
    for (const auto& i : items->Items()) {
      const auto* item = Impl<DataItem>(i.Get());
      if (item == nullptr) continue;
      if (const auto* ref = Impl<ItemRef>(item->Reference().Get())) {
        auto* var = values_.Variable(ref->Name().View());
        planned.items.push_back({ref->Name().Str(), true, ComPtr<host::IVarAttrs>::Copy(var), Variant()});
      } else {
        planned.items.push_back({"", false, {}, item->Constant()});
      }
    }
  }
  return plan;
}

bool CommandLayouts::Plan::Current() const {
  for (const auto& [variable, value] : read) {
    if (static_cast<const VarAttrs*>(variable.Get())->Stamp() > stamp) return false;
  }
  return true;
}

void CommandLayouts::EndLayouts() {
  ++epoch_;
  for (auto& [number, kept] : plans_) {
    std::erase_if(kept, [](const Plan& plan) { return !plan.replayable; });
  }
}

const CommandLayouts::Plan* CommandLayouts::CommandNow(std::int32_t number, Plan& scratch) {
  auto* known = CommandByNumber(number);
  if (known == nullptr) return nullptr;
  auto* registered = static_cast<platform::IUnknown*>(static_cast<host::ICmdAttrs*>(known));
  if (!requests_.Filling()) return &(scratch = PlanOf(registered));
  // Items that follow another variable through a run-time reference name the element it selects
  // now: within a run, the layout the server gave stands while none of the values it read for it
  // has changed, else the server describes the command anew. A description that logged errors is
  // asked for at every exchange, so that each one logs them.
  const bool keeping = runs_.Going() && Caching();
  auto& kept = plans_[number];  // the one given last at the back
  if (keeping && !kept.empty()) {
    Plan& last = kept.back();
    if (last.epoch == epoch_ && last.errors.empty() && last.Current()) return &last;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
      if (!it->replayable || !SameValues(it->read)) continue;
      // What asking again would do, without the server.
      std::rotate(it.base() - 1, it.base(), kept.end());
      Plan& plan = kept.back();
      plan.stamp = ValueReads::StampNow();
      for (const auto& error : plan.errors) objects_.Log().Append(error);
      objects_.Rec().MoveSerials(plan.serials);
      plan.epoch = epoch_;
      return &plan;
    }
  }
  Recorder::Pause pause(objects_.Rec());
  ++layoutsAsked_;
  const auto name = known->ItemName().Str();
  const auto serials = objects_.Rec().SerialsNow();
  const auto fills = requests_.Fills();
  auto fresh = requests_.FreshAttrs(host::ItemKind::COMMAND, name);
  const auto logged = objects_.Log().Messages().size();
  const auto stamp = ValueReads::StampNow();
  ValueReads reads;
  const auto out = requests_.Compute(host::ItemKind::COMMAND, name, fresh);
  const auto* now = Impl<CmdAttrs>(fresh.Get());
  if (platform::Failed(out.status) || now == nullptr || now->Number() != number) {
    kept.clear();
    return &(scratch = PlanOf(registered));
  }
  Plan plan = PlanOf(fresh.Get());
  if (!keeping) return &(scratch = std::move(plan));
  plan.stamp = stamp;
  plan.replayable = requests_.Fills() == fills;
  for (auto& variable : reads.Take()) {
    Variant value = static_cast<const VarAttrs*>(variable.Get())->CurrentValue();
    plan.replayable = plan.replayable && Plain(value);
    plan.read.emplace_back(std::move(variable), std::move(value));
  }
  for (const auto& t : plan.transactions) {
    for (const auto& item : t.items) plan.replayable = plan.replayable && Plain(item.constant);
  }
  const auto& messages = objects_.Log().Messages();
  plan.errors.assign(messages.begin() + static_cast<std::ptrdiff_t>(logged), messages.end());
  plan.serials = objects_.Rec().SerialsMovedSince(serials);
  plan.epoch = epoch_;
  // A few layouts a command takes in turn (one per sensor, say) are enough.
  if (kept.size() == kMaxLayouts) kept.erase(kept.begin());
  return &kept.emplace_back(std::move(plan));
}

void CommandLayouts::EachRequestItem(std::int32_t command, std::int32_t transaction,
                           const std::function<void(std::string_view name, const Variant& value)>& each,
                           std::optional<std::vector<std::string>>* reply) {
  static const Variant kNoValue;
  Plan scratch;
  const auto* plan = CommandNow(command, scratch);
  if (reply != nullptr) reply->reset();
  if (plan == nullptr) return;
  for (const auto& t : plan->transactions) {
    if (t.number != transaction) continue;
    if (reply != nullptr) *reply = t.reply;
    if (!t.hasList) break;
    for (const auto& item : t.items) {
      if (!item.named) {
        each({}, item.constant);
      } else {
        const auto* var = static_cast<const VarAttrs*>(item.variable.Get());
        each(item.name, var != nullptr ? var->CurrentValue() : kNoValue);
      }
    }
    break;
  }
}

std::optional<std::vector<std::string>> CommandLayouts::ReplyOf(std::int32_t command, std::int32_t transaction) {
  Plan scratch;
  const auto* plan = CommandNow(command, scratch);
  if (plan == nullptr) return std::nullopt;
  for (const auto& t : plan->transactions) {
    if (t.number == transaction) return t.reply;
  }
  return std::nullopt;
}

std::optional<std::string> CommandLayouts::ResponseText(std::int32_t command, std::int32_t code) {
  const auto* cmd = CommandByNumber(command);
  const auto* codes = cmd != nullptr ? Impl<ResponseCodeList>(cmd->ResponseCodes().Get()) : nullptr;
  if (codes == nullptr) return std::nullopt;
  for (const auto& c : codes->Codes()) {
    const auto* rc = Impl<ResponseCode>(c.Get());
    if (rc != nullptr && rc->Value() == code) return rc->Description().Str();
  }
  return std::nullopt;
}


}  // namespace refhost
