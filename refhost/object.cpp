#include "refhost/object.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace refhost {

namespace {

// Blocks of up to kLargestKept bytes are kept, in lists by size rounded up to kGrain; a sanitized
// build gives every block back, so that a use after release is still caught.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestKept = 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};
thread_local std::array<FreeBlock*, kLargestKept / kGrain + 1> freeBlocks{};

std::size_t SizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* TakeObjectMemory(std::size_t size) {
  if (!kKeepBlocks || size > kLargestKept) return ::operator new(size);
  FreeBlock*& head = freeBlocks[SizeClass(size)];
  if (head == nullptr) return ::operator new(SizeClass(size) * kGrain);
  return std::exchange(head, head->next);
}

void GiveObjectMemory(void* block, std::size_t size) {
  if (!kKeepBlocks || size > kLargestKept) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = freeBlocks[SizeClass(size)];
  head = new (block) FreeBlock{head};
}

std::string Describe(Recorder& rec, const Variant& v) {
  return v.Describe([&rec](platform::IUnknown* p) { return rec.NameOf(p); });
}

HRESULT InsertPosition(std::size_t size, std::int32_t before, std::int32_t after, std::size_t& at) {
  const auto count = static_cast<std::int32_t>(size);
  at = size;
  if (before != 0 && after != 0) return platform::E_INVALIDARG;
  if (before != 0) {
    if (before < 1 || before > std::max(count, 1)) return platform::DISP_E_BADINDEX;
    at = static_cast<std::size_t>(before - 1);
  } else if (after != 0) {
    if (after < 1 || after > count) return platform::DISP_E_BADINDEX;
    at = static_cast<std::size_t>(after);
  }
  return platform::S_OK;
}

json DumpObject(platform::IUnknown* object) {
  if (object == nullptr) return nullptr;
  ComPtr<IHostObject> host;
  if (platform::Failed(object->QueryInterface(IHostObject::iid, reinterpret_cast<void**>(host.Put())))) {
    return "object";
  }
  return host->Dump();
}

json ToJson(const Variant& value) {
  const Variant v = value.Deref();
  switch (v.Vt()) {
    case platform::VT_I2: return v.GetI2();
    case platform::VT_I4: return v.GetI4();
    case platform::VT_UI1: return v.GetUI1();
    case platform::VT_R4: return v.GetR4();
    case platform::VT_R8: return v.GetR8();
    case platform::VT_BOOL: return v.GetBool() != 0;
    case platform::VT_BSTR: return v.GetStr().IsNull() ? json(nullptr) : json(v.GetStr().Str());
    case platform::VT_DISPATCH: return DumpObject(v.GetDispatch());
    case platform::VT_UNKNOWN: return DumpObject(v.GetUnknown());
    case platform::VT_ARRAY | platform::VT_I4: return v.GetArrayI4();
    default: return nullptr;
  }
}

}  // namespace refhost
