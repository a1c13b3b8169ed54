#include "engines/refs.h"

#include <cstdint>
#include <vector>

namespace engines {

namespace {

// The names references are made with, each kept on this thread as a text from its first use, so
// that making a reference does not allocate its name anew. Init takes the text by reference and
// may write to it: a kept text is compared with the name before every use and made again when it
// differs. Names are mostly literals of the item data, so a name's address finds its text.
class KeptNames {
 public:
  platform::Bstr& For(std::string_view name) {
    if (slots_.empty()) slots_.resize(kSlots);
    const auto home = (reinterpret_cast<std::uintptr_t>(name.data()) >> 3) & (kSlots - 1);
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
      Slot& slot = slots_[(home + probe) & (kSlots - 1)];
      if (slot.data == nullptr) return Keep(slot, name);
      if (slot.data == name.data() && slot.size == name.size()) {
        if (slot.text.IsNull() || slot.text.View() != name) slot.text = platform::Bstr(name);
        return slot.text;
      }
    }
    return Keep(slots_[home], name);  // crowded: the name takes its home slot over
  }

 private:
  struct Slot {
    const char* data = nullptr;
    std::size_t size = 0;
    platform::Bstr text;
  };
  static constexpr std::size_t kSlots = 1024;
  static constexpr std::size_t kProbes = 8;

  static platform::Bstr& Keep(Slot& slot, std::string_view name) {
    slot = {name.data(), name.size(), platform::Bstr(name)};
    return slot.text;
  }

  std::vector<Slot> slots_;
};

}  // namespace

ComPtr<host::IItemRef> NewRef(std::string_view name, host::ItemKind kind) {
  thread_local KeptNames names;
  auto ref = engines::Create<host::IItemRef>(host::CLSID_ItemRef);
  std::int32_t code = host::Code(kind);
  Check(ref->Init(names.For(name), code));
  return ref;
}

ComPtr<host::IVarAttrs> ResolveVariable(host::IKernel* Kernel, std::string_view name) {
  auto ref = NewRef(name, host::ItemKind::VARIABLE);
  ComPtr<host::IVarAttrs> var;
  Check(Need(Kernel)->ResolveVariable(ref.Ref(), var.Put()));
  Need(var);
  return var;
}

platform::Variant ReadVariable(host::IKernel* Kernel, std::string_view name) {
  auto var = ResolveVariable(Kernel, name);
  platform::Variant value;
  Check(var->GetValue(&value));
  return value;
}

}  // namespace engines
