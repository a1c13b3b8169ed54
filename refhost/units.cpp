// The unit relations as the reference host knows them at a prompt: each relation of the relation
// list as the server computes it, without a trace, and what the host keeps of it between prompts
// (REFHOST_CACHES=off asks the server each time).
#include <algorithm>
#include <set>

#include "refhost/caches.h"
#include "refhost/host.h"
#include "refhost/text.h"

namespace refhost {

// The host's own work of asking the server for relations at a prompt: the record, the serials of
// the objects made later, the error log (a relation that follows an element of deviceVariables
// logs a Nothing while the code it follows holds none) and the items stay as they were. An item
// never filled is described into a stand-in of its own, which holds the value the item holds;
// whatever asks for a stand-in has read what its description read.
class Host::Describing {
 public:
  explicit Describing(Host& host)
      : host_(host),
        kernel_(*Impl<Kernel>(host.kernel_.Get())),
        aside_(*host.rec_),
        logged_(host.Log().Messages().size()) {
    if (!host.fillModel_) return;
    kernel_.StandInFor([this](host::ItemKind kind, std::string_view name) { return StandInOf(kind, name); });
  }
  ~Describing() {
    kernel_.StandInFor({});
    host_.Log().KeepFirst(logged_);
  }
  Describing(const Describing&) = delete;
  Describing& operator=(const Describing&) = delete;

  // The values `read` while asking for the relation, and the stand-ins it was given, as what it
  // stands on: each stand-in's value as its registered variable's.
  void Attribute(UnitRelation& relation, const std::vector<ComPtr<host::IVarAttrs>>& read);

 private:
  struct StandIn {
    ComPtr<platform::IUnknown> object;
    std::vector<ComPtr<host::IVarAttrs>> read;
    std::vector<ComPtr<platform::IUnknown>> unfilled;  // itself and those described for it
  };

  // The registered items described in stand-ins since the last call.
  std::vector<ComPtr<platform::IUnknown>> TakeUnfilled() { return std::exchange(unfilled_, {}); }
  bool IsStandIn(const VarAttrs* variable) const { return standIns_.contains(variable); }

  ComPtr<host::IItem> StandInOf(host::ItemKind kind, std::string_view name) {
    auto& standIn = described_[{kind, std::string(name)}];
    if (!standIn.object) {
      standIn.object = host_.FreshAttrs(kind, name);
      auto* item = Impl<HostItem>(standIn.object.Get());
      if (item == nullptr) return {};
      // Marked first: a description that comes back to the item gets this stand-in.
      item->MarkComputed();
      if (auto* var = item->AsVariable()) {
        standIns_.insert(var);
        if (const auto* registered = host_.Variable(name)) var->SetCurrentValue(registered->CurrentValue());
      }
      auto outer = std::exchange(unfilled_, {});
      {
        ValueReads reads;
        (void)host_.Compute(host_.fillModel_.Get(), kind, name, standIn.object);
        standIn.read = reads.Take();
      }
      standIn.unfilled = std::exchange(unfilled_, std::move(outer));
      standIn.unfilled.push_back(host_.Items().Find(name, kind));
    }
    for (const auto& variable : standIn.read) ValueReads::Note(*static_cast<VarAttrs*>(variable.Get()));
    unfilled_.insert(unfilled_.end(), standIn.unfilled.begin(), standIn.unfilled.end());
    ComPtr<host::IItem> item;
    (void)standIn.object.As(item);
    return item;
  }

  Host& host_;
  Kernel& kernel_;
  Recorder::Aside aside_;
  std::size_t logged_;
  std::map<std::pair<host::ItemKind, std::string>, StandIn, std::less<>> described_;
  std::set<const VarAttrs*> standIns_;
  std::vector<ComPtr<platform::IUnknown>> unfilled_;
};

bool Host::UnitRelation::Current() const {
  if (!kept) return false;
  for (const auto& item : unfilled) {
    if (const auto* known = Impl<HostItem>(item.Get()); known == nullptr || known->Computed()) return false;
  }
  return SameValues(read);
}

void Host::Describing::Attribute(UnitRelation& relation, const std::vector<ComPtr<host::IVarAttrs>>& read) {
  auto unfilled = TakeUnfilled();
  relation.unfilled.insert(relation.unfilled.end(), unfilled.begin(), unfilled.end());
  // What a stand-in held is what its registered variable holds; a value read of anything else
  // cannot be checked again, and the relation is then asked for at every prompt.
  for (const auto& variable : read) {
    const auto* var = static_cast<const VarAttrs*>(variable.Get());
    auto* registered = host_.Variable(var->ItemName().View());
    if (registered == nullptr || (registered != var && !IsStandIn(var))) {
      relation.kept = false;
      return;
    }
    const auto same = [registered](const auto& r) { return r.first.Get() == registered; };
    if (std::any_of(relation.read.begin(), relation.read.end(), same)) continue;
    relation.kept = relation.kept && Plain(registered->CurrentValue());
    relation.read.emplace_back(ComPtr<host::IVarAttrs>::Copy(registered), registered->CurrentValue());
  }
}

Host::UnitRelation& Host::RelationNow(const ComPtr<host::IItemRef>& listed, std::size_t place,
                                      std::optional<Describing>& describing, UnitRelation& scratch) {
  // Without a server to ask, the relation as the host holds it, which nothing here keeps.
  const bool keeping = fillModel_ && Caching();
  if (units_.size() <= place) units_.resize(place + 1);
  auto& kept = units_[place];  // the one given last at the back
  if (!kept.empty() && kept.back().listed != listed) kept.clear();  // the list changed
  if (keeping) {
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
      if (!it->Current()) continue;
      std::rotate(it.base() - 1, it.base(), kept.end());
      return kept.back();
    }
  }
  UnitRelation fresh;
  fresh.listed = listed;
  fresh.kept = keeping;
  const auto* ref = Impl<ItemRef>(listed.Get());
  fresh.unit = ref != nullptr && ref->Kind() == host::Code(host::ItemKind::UNIT);
  if (fresh.unit) {
    if (!describing) describing.emplace(*this);
    const auto name = ref->Name();
    ValueReads reads;
    ComPtr<platform::IUnknown> relation;
    if (fillModel_) {
      relation = FreshAttrs(host::ItemKind::UNIT, name.View());
      (void)Compute(fillModel_.Get(), host::ItemKind::UNIT, name.View(), relation);
    } else {
      relation = Items().Find(name.View(), host::ItemKind::UNIT);
    }
    const auto* specifier = Impl<UnitSpecifier>(relation.Get());
    const auto* dependents = specifier != nullptr ? Impl<VarRefList>(specifier->Dependents().Get()) : nullptr;
    for (const auto& dependent : dependents != nullptr ? dependents->Names() : std::vector<std::string>()) {
      if (const auto* registered = Variable(dependent)) fresh.dependents.push_back(registered);
    }
    std::sort(fresh.dependents.begin(), fresh.dependents.end());
    if (const auto* unitRef = specifier != nullptr ? Impl<ItemRef>(specifier->UnitVar().Get()) : nullptr) {
      fresh.unitName = unitRef->Name().Str();
    }
    describing->Attribute(fresh, reads.Take());
  }
  if (!fresh.kept) return scratch = std::move(fresh);
  // A few the relation gives in turn (one per sensor, say) are enough.
  if (kept.size() == kMaxLayouts) kept.erase(kept.begin());
  return kept.emplace_back(std::move(fresh));
}

void Host::ResolveUnit(UnitRelation& relation, std::optional<Describing>& describing) {
  if (relation.resolved) return;
  relation.resolved = true;
  if (relation.unitName.empty()) return;
  if (!describing) describing.emplace(*this);
  // As the kernel resolves it now, described too where it was never filled.
  ValueReads reads;
  const auto resolved = Impl<Kernel>(kernel_.Get())->Lookup(relation.unitName, host::ItemKind::VARIABLE);
  if (auto* unit = Impl<VarAttrs>(resolved.Get())) {
    relation.unitEntries = EnumerationEntries(*unit);
    relation.unitVariable = ComPtr<host::IVarAttrs>::Copy(Variable(relation.unitName));
  }
  describing->Attribute(relation, reads.Take());
}

std::string Host::UnitOf(VarAttrs& variable, std::string_view language) {
  if (!variable.ConstantUnit().View().empty()) return InLanguage(variable.ConstantUnit().View(), language);
  std::optional<Describing> describing;
  UnitRelation scratch;
  const auto& listed = Relations().Refs();
  for (std::size_t place = 0; place < listed.size(); ++place) {
    UnitRelation& relation = RelationNow(listed[place], place, describing, scratch);
    const auto& dependents = relation.dependents;
    if (!relation.unit || !std::binary_search(dependents.begin(), dependents.end(), &variable, std::less<>())) {
      continue;
    }
    ResolveUnit(relation, describing);
    const auto* unit = static_cast<const VarAttrs*>(relation.unitVariable.Get());
    const auto* text =
        unit != nullptr && relation.unitEntries ? EntryText(*relation.unitEntries, unit->CurrentValue()) : nullptr;
    return text != nullptr ? InLanguage(*text, language) : std::string();
  }
  return {};
}

}  // namespace refhost
