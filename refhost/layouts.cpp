// Each command's layout as the reference host knows it: its request and reply as the server
// lays them out at an exchange, found by the command's number, and what the host keeps of them
// between exchanges (the layouts and their replays), which REFHOST_CACHES=off switches off.
#include "refhost/host.h"

#include <algorithm>
#include <bit>

#include "refhost/caches.h"

namespace refhost {

CmdAttrs* Host::CommandByNumber(std::int32_t number) {
  const auto& commands = Items().CommandObjects();
  // Once every command is filled and no number has changed since, the index answers alone.
  const bool caching = Caching();
  if (caching && numbers_.commands == commands.size() && numbers_.changes == CmdAttrs::NumberChanges()) {
    const auto it = numbers_.first.find(number);
    return it == numbers_.first.end() ? nullptr : it->second;
  }
  Recorder::Pause pause(*rec_);
  auto* kernel = Impl<Kernel>(kernel_.Get());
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

Host::Plan Host::PlanOf(platform::IUnknown* layout) const {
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
        auto* var = Variable(ref->Name().View());
        planned.items.push_back({ref->Name().Str(), true, ComPtr<host::IVarAttrs>::Copy(var), Variant()});
      } else {
        planned.items.push_back({"", false, {}, item->Constant()});
      }
    }
  }
  return plan;
}

namespace {

// The same value to the bit: what the server read, read again.
bool SameRead(const Variant& a, const Variant& b) {
  if (a.Vt() != b.Vt()) return false;
  if (a.Vt() == platform::VT_R4) return std::bit_cast<std::uint32_t>(a.GetR4()) == std::bit_cast<std::uint32_t>(b.GetR4());
  if (a.Vt() == platform::VT_R8) return std::bit_cast<std::uint64_t>(a.GetR8()) == std::bit_cast<std::uint64_t>(b.GetR8());
  return a == b;
}

}  // namespace

bool Host::Plain(const Variant& v) {
  const auto vt = v.Vt();
  return vt == platform::VT_EMPTY || vt == platform::VT_NULL || vt == platform::VT_I2 || vt == platform::VT_I4 ||
         vt == platform::VT_UI1 || vt == platform::VT_BOOL || vt == platform::VT_R4 || vt == platform::VT_R8 ||
         vt == platform::VT_BSTR || vt == platform::VT_ERROR;
}

bool Host::Plan::Current() const {
  for (const auto& [variable, value] : read) {
    if (static_cast<const VarAttrs*>(variable.Get())->Stamp() > stamp) return false;
  }
  return true;
}

bool Host::Plan::SameValues() const { return Host::SameValues(read); }

bool Host::SameValues(const ValuesRead& read) {
  for (const auto& [variable, value] : read) {
    if (!SameRead(static_cast<const VarAttrs*>(variable.Get())->CurrentValue(), value)) return false;
  }
  return true;
}

void Host::ForgetKept() {
  plans_.clear();
  units_.clear();
}

void Host::EndLayouts() {
  ++epoch_;
  for (auto& [number, kept] : plans_) {
    std::erase_if(kept, [](const Plan& plan) { return !plan.replayable; });
  }
}

const Host::Plan* Host::CommandNow(std::int32_t number, Plan& scratch) {
  auto* known = CommandByNumber(number);
  if (known == nullptr) return nullptr;
  auto* registered = static_cast<platform::IUnknown*>(static_cast<host::ICmdAttrs*>(known));
  if (!fillModel_) return &(scratch = PlanOf(registered));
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
      if (!it->replayable || !it->SameValues()) continue;
      // What asking again would do, without the server.
      std::rotate(it.base() - 1, it.base(), kept.end());
      Plan& plan = kept.back();
      plan.stamp = ValueReads::StampNow();
      for (const auto& error : plan.errors) Impl<ErrorLog>(log_.Get())->Append(error);
      rec_->MoveSerials(plan.serials);
      plan.epoch = epoch_;
      return &plan;
    }
  }
  Recorder::Pause pause(*rec_);
  ++layoutsAsked_;
  const auto name = known->ItemName().Str();
  const auto serials = rec_->SerialsNow();
  const auto fills = fills_;
  auto fresh = FreshAttrs(host::ItemKind::COMMAND, name);
  const auto logged = Impl<ErrorLog>(log_.Get())->Messages().size();
  const auto stamp = ValueReads::StampNow();
  ValueReads reads;
  const auto out = Compute(fillModel_.Get(), host::ItemKind::COMMAND, name, fresh);
  const auto* now = Impl<CmdAttrs>(fresh.Get());
  if (platform::Failed(out.status) || now == nullptr || now->Number() != number) {
    kept.clear();
    return &(scratch = PlanOf(registered));
  }
  Plan plan = PlanOf(fresh.Get());
  if (!keeping) return &(scratch = std::move(plan));
  plan.stamp = stamp;
  plan.replayable = fills_ == fills;
  for (auto& variable : reads.Take()) {
    Variant value = static_cast<const VarAttrs*>(variable.Get())->CurrentValue();
    plan.replayable = plan.replayable && Plain(value);
    plan.read.emplace_back(std::move(variable), std::move(value));
  }
  for (const auto& t : plan.transactions) {
    for (const auto& item : t.items) plan.replayable = plan.replayable && Plain(item.constant);
  }
  const auto& messages = Impl<ErrorLog>(log_.Get())->Messages();
  plan.errors.assign(messages.begin() + static_cast<std::ptrdiff_t>(logged), messages.end());
  plan.serials = rec_->SerialsMovedSince(serials);
  plan.epoch = epoch_;
  // A few layouts a command takes in turn (one per sensor, say) are enough.
  if (kept.size() == kMaxLayouts) kept.erase(kept.begin());
  return &kept.emplace_back(std::move(plan));
}

std::vector<std::pair<std::string, Variant>> Host::RequestOf(std::int32_t command, std::int32_t transaction) {
  std::vector<std::pair<std::string, Variant>> request;
  EachRequestItem(command, transaction,
                  [&request](std::string_view name, const Variant& value) { request.emplace_back(name, value); });
  return request;
}

void Host::EachRequestItem(std::int32_t command, std::int32_t transaction,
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

std::optional<std::vector<std::string>> Host::ReplyOf(std::int32_t command, std::int32_t transaction) {
  Plan scratch;
  const auto* plan = CommandNow(command, scratch);
  if (plan == nullptr) return std::nullopt;
  for (const auto& t : plan->transactions) {
    if (t.number == transaction) return t.reply;
  }
  return std::nullopt;
}

}  // namespace refhost
