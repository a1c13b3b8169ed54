#include "refhost/units.h"

#include "refhost/caches.h"
#include "refhost/text.h"

namespace refhost {

// The host's own work of asking the server for relations at a prompt: the record, the serials of
// the objects made later, the error log (a relation that follows an element of deviceVariables
// logs a Nothing while the code it follows holds none) and the items stay as they were. An item
// never filled is described into a stand-in of its own, which holds the value the item holds;
// whatever asks for a stand-in has read what its description read.
class UnitRelations::Describing {
 public:
  explicit Describing(const UnitRelations& units)
      : objects_(units.objects_),
        requests_(units.requests_),
        values_(units.values_),
        kernel_(objects_.Resolver()),
        aside_(objects_.Rec()),
        logged_(objects_.Log().Messages().size()) {
    if (!requests_.Filling()) return;
    kernel_.StandInFor([this](host::ItemKind kind, std::string_view name) { return StandInOf(kind, name); });
  }
  ~Describing() {
    kernel_.StandInFor({});
    objects_.Log().KeepFirst(logged_);
  }
  Describing(const Describing&) = delete;
  Describing& operator=(const Describing&) = delete;

  // The values `read` while asking for the relation, and the stand-ins it was given, as what it
  // stands on: each stand-in's value as its registered variable's.
  void Attribute(Relation& relation, const std::vector<ComPtr<host::IVarAttrs>>& read);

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
      standIn.object = requests_.FreshAttrs(kind, name);
      auto* item = Impl<HostItem>(standIn.object.Get());
      if (item == nullptr) return {};
      // Marked first: a description that comes back to the item gets this stand-in.
      item->MarkComputed();
      if (auto* var = item->AsVariable()) {
        standIns_.insert(var);
        if (const auto* registered = values_.Variable(name)) var->SetCurrentValue(registered->CurrentValue());
      }
      auto outer = std::exchange(unfilled_, {});
      {
        ValueReads reads;
        (void)requests_.Compute(kind, name, standIn.object);
        standIn.read = reads.Take();
      }
      standIn.unfilled = std::exchange(unfilled_, std::move(outer));
      standIn.unfilled.push_back(objects_.Items().Find(name, kind));
    }
    for (const auto& variable : standIn.read) ValueReads::Note(*static_cast<VarAttrs*>(variable.Get()));
    unfilled_.insert(unfilled_.end(), standIn.unfilled.begin(), standIn.unfilled.end());
    ComPtr<host::IItem> item;
    (void)standIn.object.As(item);
    return item;
  }

  const HostObjects& objects_;
  const AttributeRequests& requests_;
  const VariableValues& values_;
  Kernel& kernel_;
  Recorder::Aside aside_;
  std::size_t logged_;
  std::map<std::pair<host::ItemKind, std::string>, StandIn, std::less<>> described_;
  std::set<const VarAttrs*> standIns_;
  std::vector<ComPtr<platform::IUnknown>> unfilled_;
};

bool UnitRelations::Relation::Current() const {
  if (!kept) return false;
  for (const auto& item : unfilled) {
    if (const auto* known = Impl<HostItem>(item.Get()); known == nullptr || known->Computed()) return false;
  }
  return SameValues(read);
}

void UnitRelations::Describing::Attribute(Relation& relation, const std::vector<ComPtr<host::IVarAttrs>>& read) {
  auto unfilled = TakeUnfilled();
  relation.unfilled.insert(relation.unfilled.end(), unfilled.begin(), unfilled.end());
  // What a stand-in held is what its registered variable holds; a value read of anything else
  // cannot be checked again, and the relation is then asked for at every prompt.
  for (const auto& variable : read) {
    const auto* var = static_cast<const VarAttrs*>(variable.Get());
    auto* registered = values_.Variable(var->ItemName().View());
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

UnitRelations::Relation& UnitRelations::RelationNow(const ComPtr<host::IItemRef>& listed, std::size_t place,
                                                    std::optional<Describing>& describing, Relation& scratch) {
  // Without a server to ask, the relation as the host holds it, which nothing here keeps.
  const bool keeping = requests_.Filling() && Caching();
  if (kept_.size() <= place) kept_.resize(place + 1);
  auto& kept = kept_[place];  // the one given last at the back
  if (!kept.empty() && kept.back().listed != listed) kept.clear();  // the list changed
  if (keeping) {
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
      if (!it->Current()) continue;
      std::rotate(it.base() - 1, it.base(), kept.end());
      return kept.back();
    }
  }
  Relation fresh;
  fresh.listed = listed;
  fresh.kept = keeping;
  const auto* ref = Impl<ItemRef>(listed.Get());
  fresh.unit = ref != nullptr && ref->Kind() == host::Code(host::ItemKind::UNIT);
  if (fresh.unit) {
    if (!describing) describing.emplace(*this);
    const auto name = ref->Name();
    ValueReads reads;
    ComPtr<platform::IUnknown> relation;
    if (requests_.Filling()) {
      relation = requests_.FreshAttrs(host::ItemKind::UNIT, name.View());
      (void)requests_.Compute(host::ItemKind::UNIT, name.View(), relation);
    } else {
      relation = objects_.Items().Find(name.View(), host::ItemKind::UNIT);
    }
    const auto* specifier = Impl<UnitSpecifier>(relation.Get());
    const auto* dependents = specifier != nullptr ? Impl<VarRefList>(specifier->Dependents().Get()) : nullptr;
    for (const auto& dependent : dependents != nullptr ? dependents->Names() : std::vector<std::string>()) {
      if (const auto* registered = values_.Variable(dependent)) fresh.dependents.push_back(registered);
    }
    std::sort(fresh.dependents.begin(), fresh.dependents.end());
    if (const auto* unitRef = specifier != nullptr ? Impl<ItemRef>(specifier->UnitVar().Get()) : nullptr) {
      fresh.unitName = unitRef->Name().Str();
    }
    describing->Attribute(fresh, reads.Take());
  }
  if (!fresh.kept) return scratch = std::move(fresh);
  if (kept.size() == kMaxKept) kept.erase(kept.begin());
  return kept.emplace_back(std::move(fresh));
}

void UnitRelations::ResolveUnit(Relation& relation, std::optional<Describing>& describing) {
  if (relation.resolved) return;
  relation.resolved = true;
  if (relation.unitName.empty()) return;
  if (!describing) describing.emplace(*this);
  // As the kernel resolves it now, described too where it was never filled.
  ValueReads reads;
  const auto resolved = objects_.Resolver().Lookup(relation.unitName, host::ItemKind::VARIABLE);
  if (auto* unit = Impl<VarAttrs>(resolved.Get())) {
    relation.unitEntries = values_.EnumerationEntries(*unit);
    relation.unitVariable = ComPtr<host::IVarAttrs>::Copy(values_.Variable(relation.unitName));
  }
  describing->Attribute(relation, reads.Take());
}

std::string UnitRelations::UnitOf(VarAttrs& variable, std::string_view language) {
  if (!variable.ConstantUnit().View().empty()) return InLanguage(variable.ConstantUnit().View(), language);
  std::optional<Describing> describing;
  Relation scratch;
  const auto& listed = objects_.Relations().Refs();
  for (std::size_t place = 0; place < listed.size(); ++place) {
    Relation& relation = RelationNow(listed[place], place, describing, scratch);
    const auto& dependents = relation.dependents;
    if (!relation.unit || !std::binary_search(dependents.begin(), dependents.end(), &variable, std::less<>())) {
      continue;
    }
    ResolveUnit(relation, describing);
    const auto* unit = static_cast<const VarAttrs*>(relation.unitVariable.Get());
    const auto* text =
        unit != nullptr && relation.unitEntries ? VariableValues::EntryText(*relation.unitEntries, unit->CurrentValue()) : nullptr;
    return text != nullptr ? InLanguage(*text, language) : std::string();
  }
  return {};
}

}  // namespace refhost
