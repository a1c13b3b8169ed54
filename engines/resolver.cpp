#include "engines/resolver.h"

#include <charconv>
#include <cstring>
#include <string>

#include "engines/refs.h"

namespace engines {

using platform::ComPtr;

namespace {

// Writes forward into room the caller has made large enough.
class Writer {
 public:
  explicit Writer(char* at) : at_(at) {}
  void Put(std::string_view text) {
    if (!text.empty()) std::memcpy(at_, text.data(), text.size());  // an empty view may have no data
    at_ += text.size();
  }
  // A number right-aligned in `width` places; a longer one takes the places it needs.
  void Aligned(std::int32_t value, std::size_t width) {
    char digits[kLongestNumber];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto size = static_cast<std::size_t>(end - digits);
    for (std::size_t i = size; i < width; ++i) *at_++ = ' ';
    Put({digits, size});
  }
  char* At() const { return at_; }

  static constexpr std::size_t kLongestNumber = 11;  // "-2147483648"

 private:
  char* at_;
};

}  // namespace

platform::Bstr ReferenceMessage(const SourcePos& pos, std::string_view reason) {
  // Path and reason are fixed texts: written in place with the two numbers, one text made of it.
  constexpr std::size_t kRoom = 256;
  const std::size_t most = pos.path.size() + reason.size() + 2 * Writer::kLongestNumber + 4;
  char room[kRoom];
  std::string spill;
  char* start = room;
  if (most > kRoom) {
    spill.resize(most);
    start = spill.data();
  }
  Writer out(start);
  out.Put(pos.path);
  out.Put(":");
  out.Aligned(pos.line, 4);
  out.Put(",");
  out.Aligned(pos.column, 3);
  out.Put(": ");
  out.Put(reason);
  return platform::Bstr(std::string_view(start, static_cast<std::size_t>(out.At() - start)));
}

void ReportError(host::IComponentModel* ComponentModel, platform::Bstr message) {
  ComPtr<host::IErrorLog> log;
  Check(Need(ComponentModel)->GetErrorLog(log.Put()));
  Check(Need(log)->AddError(message));
}

namespace {

// The index variable through the kernel: a new reference, its resolution and GetValue.
class KernelIndex final : public IndexSource {
 public:
  explicit KernelIndex(host::IKernel* Kernel) : kernel_(Kernel) {}
  platform::Variant Read(std::string_view variable) const override { return ReadVariable(kernel_, variable); }

 private:
  host::IKernel* kernel_;
};

// The kind of a step's item, through its reference.
std::int32_t KindOf(host::IItem& item) {
  ComPtr<host::IItemRef> itemRef;
  Check(item.GetItemRef(itemRef.Put()));
  std::int32_t kind = -1;
  Check(Need(itemRef)->GetKind(&kind));
  return kind;
}

// The column a step's messages point at: 0 the element, 1 and 2 the members.
std::int32_t StepColumn(const Ref& ref, std::size_t step) {
  const std::int32_t member = ref.memberColumn != 0 ? ref.memberColumn : ref.pos.column;
  if (step == 0) return ref.pos.column;
  if (step == 1 || ref.member2Column == 0) return member;
  return ref.member2Column;
}

// The reference of what the last step reached, where the policy accepts its kind; a refusal is
// reported at `at`.
ComPtr<host::IItemRef> Accepted(host::IItem& reached, const RefPolicy& policy, host::IComponentModel* ComponentModel,
                                const SourcePos& at) {
  ComPtr<host::IItemRef> found;
  Check(reached.GetItemRef(found.Put()));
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
    ReportError(ComponentModel, ReferenceMessage(at, policy.refusedReason));
    return {};
  }
  if (policy.refetchAfterCheck) {
    found.Reset();
    Check(reached.GetItemRef(found.Put()));
    Need(found);
  }
  return found;
}

}  // namespace

ComPtr<host::IItemRef> Resolve(const Ref& ref, const RefPolicy& policy, Context context) {
  return Resolve(ref, policy, context, KernelIndex(context.Kernel));
}

ComPtr<host::IItemRef> Resolve(const Ref& ref, const RefPolicy& policy, Context context,
                               const IndexSource& indexSource) {
  host::IKernel* const Kernel = context.Kernel;
  const bool everyStep = policy.walk == Walk::EveryStep;
  auto report = [&](std::size_t step, std::string_view reason) {
    ReportError(context.ComponentModel, ReferenceMessage({ref.pos.path, ref.pos.line, StepColumn(ref, step)}, reason));
  };

  auto arrayRef = NewRef(ref.array, host::ItemKind::ITEM_ARRAY);
  ComPtr<host::IArrayAttrs> array;
  Check(Need(Kernel)->ResolveItemArray(arrayRef.Ref(), array.Put()));
  // An item's walk asks the array's own item for the attributes it resolves the element in.
  ComPtr<host::IItem> arrayItem;
  if (everyStep) {
    Check(Need(array)->GetItem(arrayItem.Put()));
    Need(arrayItem);
  } else if (!array) {
    return {};
  }

  platform::Variant index = platform::Variant::I2(ref.index);
  if (!ref.indexVariable.empty()) index = indexSource.Read(ref.indexVariable);

  ComPtr<host::IArrayAttrs> again;
  if (everyStep) Check(arrayItem->GetArrayAttrs(again.Put()));
  ComPtr<host::IItem> element;
  Check(Kernel->ResolveElement(everyStep ? again.Ref() : array.Ref(), index, element.Put()));

  // One test per step: 0 the element, then each member.
  const std::string_view members[] = {ref.member, ref.member2};
  const std::size_t steps = ref.member.empty() ? 0 : (ref.member2.empty() ? 1 : 2);
  ComPtr<host::IItem> current = std::move(element);
  for (std::size_t test = 0; test <= steps; ++test) {
    if (!current) {
      if (!everyStep && test == 0) return {};
      report(test, kEvaluatesToNothing);
      if (!everyStep) return {};
      continue;
    }
    if (test == steps) break;
    if (!everyStep && KindOf(*current.Get()) != host::Code(host::ItemKind::COLLECTION)) {
      report(test, test == 0 ? "reference must evaluate to collections" : "reference must evaluate to collection");
      return {};
    }
    ComPtr<host::ICollectionAttrs> collection;
    Check(current->GetCollectionAttrs(collection.Put()));
    if (everyStep) {
      Need(collection);
    } else if (!collection) {
      return {};
    }
    platform::Variant name = platform::Variant::Str(platform::Bstr(members[test]));
    ComPtr<host::IItem> next;
    Check(Kernel->ResolveMember(collection.Ref(), name, next.Put()));
    current = std::move(next);
  }
  if (!current) return {};
  const SourcePos last{ref.pos.path, ref.pos.line, StepColumn(ref, steps == 0 ? 1 : steps)};
  return Accepted(*current.Get(), policy, context.ComponentModel, last);
}

}  // namespace engines
