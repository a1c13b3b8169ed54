// ComPtr<T>: owns one reference to an interface.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/unknown.h"

namespace platform {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(const ComPtr& other) : p_(other.p_) { AddRefIf(); }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ComPtr(const ComPtr<U>& other) : p_(other.Get()) {
    AddRefIf();
  }
  ~ComPtr() { Reset(); }

  ComPtr& operator=(const ComPtr& other) {
    ComPtr(other).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).Swap(*this);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  // Takes a new reference to p.
  static ComPtr Copy(T* p) {
    ComPtr c;
    c.p_ = p;
    c.AddRefIf();
    return c;
  }
  // Adopts the reference the caller owned.
  static ComPtr Attach(T* p) {
    ComPtr c;
    c.p_ = p;
    return c;
  }

  T* Get() const { return p_; }
  T* operator->() const {
    assert(p_ != nullptr);
    return p_;
  }
  explicit operator bool() const { return p_ != nullptr; }

  // Out-parameter: only on an empty pointer.
  T** Put() {
    assert(p_ == nullptr);
    Reset();
    return &p_;
  }
  // In/out parameter: the callee may release the object and store another one.
  T** Ref() { return &p_; }

  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  void Swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

  // Queries for another interface; the status of the query on failure.
  template <class U>
  HRESULT As(ComPtr<U>& out) const {
    out.Reset();
    if (p_ == nullptr) return E_POINTER;
    return p_->QueryInterface(U::iid, reinterpret_cast<void**>(out.Put()));
  }
  // Null when the object lacks the interface.
  template <class U>
  ComPtr<U> TryAs() const {
    ComPtr<U> out;
    (void)As(out);
    return out;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  void AddRefIf() {
    if (p_ != nullptr) p_->AddRef();
  }
  T* p_ = nullptr;
};

// The only way to make an object of an Implements<> class.
template <class T, class... Args>
ComPtr<T> Make(Args&&... args) {
  return ComPtr<T>::Attach(new T(std::forward<Args>(args)...));
}

// Identity of two interface pointers: the same object when their IUnknown is the same.
bool SameObject(IUnknown* a, IUnknown* b);

}  // namespace platform
