// The object model: reference-counted interfaces queried by identifier, and one base that
// implements the counting and the queries for every class from its list of interfaces.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>

#include "platform/bstr.h"
#include "platform/guid.h"
#include "platform/status.h"

namespace platform {

class Variant;
struct DispParams;

// Interface classes have protected, non-virtual destructors: objects die through Release.
struct IUnknown {
  static constexpr Guid iid = Guid::Parse("{00000000-0000-0000-C000-000000000046}");
  virtual HRESULT QueryInterface(const Guid& riid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

// Late binding is not served: the four slots exist so that every interface keeps its slot order.
struct IDispatch : IUnknown {
  static constexpr Guid iid = Guid::Parse("{00020400-0000-0000-C000-000000000046}");
  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(std::uint32_t index, std::uint32_t locale, void** info) = 0;
  virtual HRESULT GetIDsOfNames(const Guid& riid, const Bstr* names, std::uint32_t count,
                                std::uint32_t locale, std::int32_t* ids) = 0;
  virtual HRESULT Invoke(std::int32_t id, const Guid& riid, std::uint32_t locale,
                         std::uint16_t flags, DispParams* params, Variant* result,
                         void* exception, std::uint32_t* argError) = 0;

 protected:
  ~IDispatch() = default;
};

// Number of objects alive in the process, over every module that uses this layer.
long LiveObjects();

namespace detail {
void CountObject(int delta);

template <class I>
inline bool MatchInterface(I* self, const Guid& riid, void** object) {
  if (I::iid == riid) {
    *object = self;
    return true;
  }
  return false;
}

// An interface's IDispatch slots, which answer that nothing is served; an interface that does not
// derive from IDispatch is taken as it is.
template <class I>
struct DispatchSlots : I {
  HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t, std::uint32_t, void** info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(const Guid&, const Bstr*, std::uint32_t, std::uint32_t, std::int32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(std::int32_t, const Guid&, std::uint32_t, std::uint16_t, DispParams*, Variant*, void*,
                 std::uint32_t*) override {
    return E_NOTIMPL;
  }

 protected:
  ~DispatchSlots() = default;
};
template <class I>
using WithSlots = std::conditional_t<std::is_base_of_v<IDispatch, I>, DispatchSlots<I>, I>;
}  // namespace detail

// Implements<I1, I2, ...>: reference counting and QueryInterface for IUnknown, IDispatch (when the
// first interface derives from it) and each listed interface. The count starts at one; objects are
// made only through Make<T>().
template <class First, class... Rest>
class Implements : public detail::WithSlots<First>, public detail::WithSlots<Rest>... {
 public:
  HRESULT QueryInterface(const Guid& riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid == IUnknown::iid) {
      *object = static_cast<IUnknown*>(static_cast<First*>(this));
    } else if constexpr (std::is_base_of_v<IDispatch, First>) {
      if (riid == IDispatch::iid) *object = static_cast<IDispatch*>(static_cast<First*>(this));
    }
    if (*object == nullptr) {
      const bool found = detail::MatchInterface<First>(this, riid, object) ||
                         (detail::MatchInterface<Rest>(this, riid, object) || ...);
      if (!found) return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  std::uint32_t RefCount() const { return refs_; }

 protected:
  Implements() { detail::CountObject(+1); }
  virtual ~Implements() { detail::CountObject(-1); }
  Implements(const Implements&) = delete;
  Implements& operator=(const Implements&) = delete;

 private:
  std::atomic<std::uint32_t> refs_{1};
};

}  // namespace platform
