/*
 * Fills the host's attribute objects for collections, item arrays, unit relations and refresh
 * relations from constant tables. Each Build stores an empty list on the object first, then makes
 * the entries one by one and adds each to the list it gets back from the object, so the entries
 * land in the list the object really holds. Fixed names become references directly, while run-time
 * ones go through Resolve and may come back empty; what happens then differs by kind. Each Build
 * returns the object it was given.
 */
#include "engines/groups.h"

#include "engines/refs.h"
#include "host/classes.h"

namespace engines::groups {

namespace {


// With the label "Flow" and an empty help, only SetLabel is called; with always set, SetHelp is
// called too, with the empty text. helpFirst changes the order of the calls, not which are made.
template <class Attrs>
void SetTexts(Attrs& obj, const Texts& texts) {
  auto label = [&] {
    if (texts.always || !texts.label.empty()) Check(obj.SetLabel(platform::Bstr(texts.label)));
  };
  auto help = [&] {
    if (texts.always || !texts.help.empty()) Check(obj.SetHelp(platform::Bstr(texts.help)));
  };
  if (texts.helpFirst) {
    help();
    label();
  } else {
    label();
    help();
  }
}

// A fixed item's new reference, or what the run-time reference reached under the policy.
[[gnu::always_inline]] inline ComPtr<host::IItemRef> Reference(const Target& target, const RefPolicy& policy,
                                                               Context context) {
  if (target.runtime != nullptr) return Resolve(*target.runtime, policy, context);
  return NewRef(target.item, target.kind);
}

// A new reference list of a relation, stored, then filled entry by entry through the getter.
template <class Setter, class Getter>
void FillList(Context context, Setter set, Getter get,
              std::span<const Target> entries, const RefPolicy& policy) {
  auto list = engines::Create<host::IVarRefList>(host::CLSID_VarRefList);
  Check(set(list.Get()));
  for (const auto& entry : entries) {
    auto ref = Reference(entry, policy, context);
    // The entries after it are still added, so the stored list can be shorter than the table.
    if (!ref) continue;  // reported; the entry is left out
    ComPtr<host::IVarRefList> current;
    Check(get(current.Put()));
    Check(Need(current)->Add(ref.Ref()));
  }
}

}  // namespace

ComPtr<host::ICollectionAttrs> Build(Context context,
                                     ComPtr<host::ICollectionAttrs>& Obj, const Collection& collection) {
  SetTexts(*Need(Obj), collection.texts);
  auto list = engines::Create<host::ICollectionMemberList>(host::CLSID_CollectionMemberList);
  Check(Obj->SetMembers(list.Get()));
  for (const auto& m : collection.members) {
    auto member = engines::Create<host::ICollectionMember>(host::CLSID_CollectionMember);
    Check(member->SetName(platform::Bstr(m.name)));
    // A reference that does not resolve leaves the member without one.
    if (auto ref = Reference(m.target, kCollectionMemberRefs, context)) {
      Check(member->SetReference(ref.Get()));
    }
    Check(member->SetDescription(platform::Bstr(m.description)));
    Check(member->SetHelp(platform::Bstr(m.help)));
    ComPtr<host::ICollectionMemberList> current;
    Check(Obj->GetMembers(current.Put()));
    Check(Need(current)->Add(member.Ref()));
  }
  return Obj;
}

ComPtr<host::IArrayAttrs> Build(Context, ComPtr<host::IArrayAttrs>& Obj,
                                const ItemArray& array) {
  SetTexts(*Need(Obj), array.texts);
  auto list = engines::Create<host::IArrayElementList>(host::CLSID_ArrayElementList);
  Check(Obj->SetElements(list.Get()));
  for (const auto& e : array.elements) {
    auto element = engines::Create<host::IArrayElement>(host::CLSID_ArrayElement);
    // The index travels with the element, which is why the table need not be sorted by it.
    Check(element->SetIndex(e.index));
    Check(element->SetReference(NewRef(e.item, e.kind).Get()));
    Check(element->SetDescription(platform::Bstr(e.description)));
    Check(element->SetHelp(platform::Bstr(e.help)));
    ComPtr<host::IArrayElementList> current;
    Check(Obj->GetElements(current.Put()));
    // Declared inside the loop, so each Add starts from zeros whatever the previous call did with
    // them.
    std::int32_t before = 0;
    std::int32_t after = 0;
    Check(Need(current)->Add(element.Ref(), before, after));
  }
  return Obj;
}

ComPtr<host::IUnitSpecifier> Build(Context context, ComPtr<host::IUnitSpecifier>& Obj, const UnitRelation& relation) {
  // Runs ahead of the direct uses of Obj below.
  Need(Obj);
  // A unit variable that does not resolve is reported and left unset; the dependents follow.
  if (auto unit = Reference(relation.unitVariable, kUnitVariableRefs, context)) {
    Check(Obj->SetUnitVar(unit.Get()));
  }
  auto list = engines::Create<host::IVarRefList>(host::CLSID_VarRefList);
  Check(Obj->SetDependents(list.Get()));
  for (const auto name : relation.dependents) {
    // Dependents are fixed names, so there is no run-time reference to resolve and no entry to
    // leave out.
    auto ref = NewRef(name, host::ItemKind::VARIABLE);
    ComPtr<host::IVarRefList> current;
    Check(Obj->GetDependents(current.Put()));
    Check(Need(current)->Add(ref.Ref()));
  }
  return Obj;
}

ComPtr<host::IRefreshSpecifier> Build(Context context,
                                      ComPtr<host::IRefreshSpecifier>& Obj, const RefreshRelation& relation) {
  auto* obj = Need(Obj);
  // The update list is stored and filled completely before the watch list is created.
  FillList(
      context, [&](host::IVarRefList* l) { return obj->SetUpdateList(l); },
      [&](host::IVarRefList** l) { return obj->GetUpdateList(l); }, relation.update, kRefreshEntryRefs);
  FillList(
      context, [&](host::IVarRefList* l) { return obj->SetWatchList(l); },
      [&](host::IVarRefList** l) { return obj->GetWatchList(l); }, relation.watch, kRefreshEntryRefs);
  return Obj;
}

}  // namespace engines::groups
