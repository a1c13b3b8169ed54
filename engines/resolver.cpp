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

ComPtr<host::IItemRef> Resolve(const RuntimeRef& ref, const RefPolicy& policy, host::IKernel* Kernel,
                               host::IComponentModel* ComponentModel) {
  auto arrayRef = NewRef(ref.array, host::ItemKind::ITEM_ARRAY);
  ComPtr<host::IArrayAttrs> array;
  Check(Need(Kernel)->ResolveItemArray(arrayRef.Ref(), array.Put()));
  ComPtr<host::IItem> arrayItem;
  Check(Need(array)->GetItem(arrayItem.Put()));
  Need(arrayItem);

  platform::Variant index = platform::Variant::I2(ref.indexConstant);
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
      platform::Variant name = platform::Variant::Str(platform::Bstr(members[test]));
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

}  // namespace engines
