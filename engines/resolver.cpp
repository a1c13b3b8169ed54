#include "engines/resolver.h"

#include <cstdio>

#include "engines/refs.h"

namespace items {

using plat::ComPtr;
using host::Check;
using host::Need;

std::string ReferenceMessage(const SourcePos& pos, std::string_view reason) {
  char place[32];
  std::snprintf(place, sizeof place, ":%4d,%3d: ", static_cast<int>(pos.line), static_cast<int>(pos.column));
  return std::string(pos.path) + place + std::string(reason);
}

void ReportError(host::IComponentModel* ComponentModel, const std::string& message) {
  ComPtr<host::IErrorLog> log;
  Check(Need(ComponentModel)->GetErrorLog(log.Put()));
  plat::Bstr text(message);
  Check(Need(log)->AddError(text));
}

ComPtr<host::IItemRef> Resolve(const RuntimeRef& ref, const RefPolicy& policy, host::IKernel* Kernel,
                               host::IComponentModel* ComponentModel) {
  auto arrayRef = NewRef(ref.array, host::ItemKind::ITEM_ARRAY);
  ComPtr<host::IArrayAttrs> array;
  Check(Need(Kernel)->ResolveItemArray(arrayRef.Ref(), array.Put()));
  ComPtr<host::IItem> arrayItem;
  Check(Need(array)->GetItem(arrayItem.Put()));
  Need(arrayItem);

  plat::Variant index = plat::Variant::I2(ref.indexConstant);
  if (!ref.index.empty()) index = ReadVariable(Kernel, ref.index);

  ComPtr<host::IArrayAttrs> again;
  Check(arrayItem->GetArrayAttrs(again.Put()));
  ComPtr<host::IItem> element;
  Check(Kernel->ResolveElement(again.Ref(), index, element.Put()));

  // One test per step; a test that finds nothing reports, and so does every later one.
  const std::string_view members[] = {ref.member, ref.member2};
  const std::size_t steps = ref.member.empty() ? 0 : (ref.member2.empty() ? 1 : 2);
  const SourcePos memberPos{ref.pos.path, ref.pos.line, ref.memberColumn != 0 ? ref.memberColumn : ref.pos.column};
  ComPtr<host::IItem> current = std::move(element);
  for (std::size_t test = 0; test <= steps; ++test) {
    if (!current) {
      ReportError(ComponentModel, ReferenceMessage(test == 0 ? ref.pos : memberPos, kEvaluatesToNothing));
    } else if (test < steps) {
      ComPtr<host::ICollectionAttrs> collection;
      Check(current->GetCollectionAttrs(collection.Put()));
      Need(collection);
      plat::Variant name = plat::Variant::Str(plat::Bstr(members[test]));
      ComPtr<host::IItem> next;
      Check(Kernel->ResolveMember(collection.Ref(), name, next.Put()));
      current = std::move(next);
    }
  }
  if (!current) return {};

  ComPtr<host::IItemRef> found;
  Check(current->GetItemRef(found.Put()));
  Need(found);
  if (policy.accepted.empty()) return found;
  bool accepted = false;
  std::int32_t kind = -1;
  // Every comparison is made; with kindPerComparison each asks for the kind again.
  for (std::size_t i = 0; i < policy.accepted.size(); ++i) {
    if (i == 0 || policy.kindPerComparison) Check(found->GetKind(&kind));
    accepted = accepted || kind == host::Code(policy.accepted[i]);
  }
  if (!accepted) {
    ReportError(ComponentModel, ReferenceMessage(memberPos, policy.refusedReason));
    return {};
  }
  if (policy.refetchAfterCheck) {
    found.Reset();
    Check(current->GetItemRef(found.Put()));
    Need(found);
  }
  return found;
}

}  // namespace items
