// The automation variant: a value of one of the automation types, with its comparisons, its bitwise
// And/Or/Not and checked conversions. Every operation reports a status instead of throwing.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/bstr.h"
#include "platform/comptr.h"
#include "platform/status.h"

namespace platform {

enum VarType : std::uint16_t {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_UI1 = 17,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
};

// Automation Boolean: True is all ones.
using VariantBool = std::int16_t;
inline constexpr VariantBool VARIANT_TRUE = -1;
inline constexpr VariantBool VARIANT_FALSE = 0;
constexpr VariantBool ToVariantBool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }

// The value is kept beside its type, and copied, moved and dropped by a switch on what it is:
// variants are passed by value on most host calls.
class Variant {
 public:
  Variant() noexcept {}  // Empty
  Variant(const Variant& other) : vt_(other.vt_), kind_(other.kind_) { CopyFrom(other); }
  Variant(Variant&& other) noexcept : vt_(other.vt_), kind_(other.kind_) { MoveFrom(other); }
  Variant& operator=(const Variant& other) {
    if (this != &other) *this = Variant(other);
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (this != &other) {
      Drop();
      vt_ = other.vt_;
      kind_ = other.kind_;
      MoveFrom(other);
    }
    return *this;
  }
  ~Variant() { Drop(); }

  static Variant Null() { return Variant(VT_NULL, Kind::Empty); }
  static Variant I2(std::int16_t v) {
    Variant r(VT_I2, Kind::I2);
    r.v_.i2 = v;
    return r;
  }
  static Variant I4(std::int32_t v) {
    Variant r(VT_I4, Kind::I4);
    r.v_.i4 = v;
    return r;
  }
  static Variant R4(float v) {
    Variant r(VT_R4, Kind::R4);
    r.v_.r4 = v;
    return r;
  }
  static Variant R8(double v) {
    Variant r(VT_R8, Kind::R8);
    r.v_.r8 = v;
    return r;
  }
  static Variant Bool(bool v) {
    Variant r(VT_BOOL, Kind::I2);
    r.v_.i2 = ToVariantBool(v);
    return r;
  }
  static Variant Str(Bstr v) {
    Variant r(VT_BSTR, Kind::Str);
    new (&r.v_.str) Bstr(std::move(v));
    return r;
  }
  static Variant UI1(std::uint8_t v) {
    Variant r(VT_UI1, Kind::UI1);
    r.v_.ui1 = v;
    return r;
  }
  static Variant Dispatch(IDispatch* v) {
    Variant r(VT_DISPATCH, Kind::Dispatch);
    new (&r.v_.dispatch) ComPtr<IDispatch>(ComPtr<IDispatch>::Copy(v));
    return r;
  }
  static Variant Unknown(IUnknown* v) {
    Variant r(VT_UNKNOWN, Kind::Unknown);
    new (&r.v_.unknown) ComPtr<IUnknown>(ComPtr<IUnknown>::Copy(v));
    return r;
  }
  static Variant ArrayI4(std::vector<std::int32_t> v) {
    Variant r(VT_ARRAY | VT_I4, Kind::ArrayI4);
    new (&r.v_.array) std::vector<std::int32_t>(std::move(v));
    return r;
  }
  static Variant Error(HRESULT v) {
    Variant r(VT_ERROR, Kind::I4);
    r.v_.i4 = v;
    return r;
  }

  // By-reference forms point at a location the caller keeps alive.
  static Variant RefI2(std::int16_t* p) { return Ref(VT_I2, p); }
  static Variant RefI4(std::int32_t* p) { return Ref(VT_I4, p); }
  static Variant RefR4(float* p) { return Ref(VT_R4, p); }
  static Variant RefR8(double* p) { return Ref(VT_R8, p); }
  static Variant RefBool(VariantBool* p) { return Ref(VT_BOOL, p); }
  static Variant RefStr(Bstr* p) { return Ref(VT_BSTR, p); }
  static Variant RefDispatch(IDispatch** p) { return Ref(VT_DISPATCH, p); }
  static Variant RefArrayI4(std::vector<std::int32_t>* p) { return Ref(VT_ARRAY | VT_I4, p); }
  static Variant RefVariant(Variant* p) { return Ref(VT_VARIANT, p); }

  std::uint16_t Vt() const { return vt_; }
  bool IsByRef() const { return (vt_ & VT_BYREF) != 0; }
  bool IsEmpty() const { return vt_ == VT_EMPTY; }
  bool IsNull() const { return vt_ == VT_NULL; }

  // The value a by-reference variant points at (a copy); any other variant unchanged.
  Variant Deref() const;

  // Raw accessors: the variant must hold exactly that type (not by reference); anything else
  // throws std::bad_variant_access.
  std::int16_t GetI2() const { return Expect(Kind::I2).i2; }
  std::int32_t GetI4() const { return Expect(Kind::I4).i4; }
  float GetR4() const { return Expect(Kind::R4).r4; }
  double GetR8() const { return Expect(Kind::R8).r8; }
  VariantBool GetBool() const { return Expect(Kind::I2).i2; }
  const Bstr& GetStr() const { return Expect(Kind::Str).str; }
  std::uint8_t GetUI1() const { return Expect(Kind::UI1).ui1; }
  IDispatch* GetDispatch() const { return Expect(Kind::Dispatch).dispatch.Get(); }
  IUnknown* GetUnknown() const { return Expect(Kind::Unknown).unknown.Get(); }
  const std::vector<std::int32_t>& GetArrayI4() const { return Expect(Kind::ArrayI4).array; }
  HRESULT GetError() const { return Expect(Kind::I4).i4; }
  void* RefPointer() const { return Expect(Kind::Ref).ref; }

  // Same type and same value (objects and references: the same pointer).
  friend bool operator==(const Variant& a, const Variant& b);

  // "I2(5)", "R8(3.3)", "BSTR(\"x\")", "BOOL(True)", "EMPTY", "NULL"; objects through nameOf.
  using ObjectNamer = std::function<std::string(IUnknown*)>;
  std::string Describe(const ObjectNamer& nameOf = {}) const;

 private:
  // What the value is kept as: several types share one (Bool an I2, Error an I4, every by-reference
  // form a pointer).
  enum class Kind : std::uint8_t { Empty, I2, I4, R4, R8, Str, Dispatch, Unknown, UI1, ArrayI4, Ref };
  union Value {
    Value() noexcept : ref(nullptr) {}
    ~Value() {}
    std::int16_t i2;
    std::int32_t i4;
    float r4;
    double r8;
    Bstr str;
    ComPtr<IDispatch> dispatch;
    ComPtr<IUnknown> unknown;
    std::uint8_t ui1;
    std::vector<std::int32_t> array;
    void* ref;
  };

  Variant(std::uint16_t vt, Kind kind) noexcept : vt_(vt), kind_(kind) {}
  static Variant Ref(std::uint16_t vt, void* p) {
    Variant r(VT_BYREF | vt, Kind::Ref);
    r.v_.ref = p;
    return r;
  }
  const Value& Expect(Kind kind) const {
    if (kind_ != kind) throw std::bad_variant_access();
    return v_;
  }
  void CopyFrom(const Variant& other) {
    switch (kind_) {
      case Kind::Str: new (&v_.str) Bstr(other.v_.str); break;
      case Kind::Dispatch: new (&v_.dispatch) ComPtr<IDispatch>(other.v_.dispatch); break;
      case Kind::Unknown: new (&v_.unknown) ComPtr<IUnknown>(other.v_.unknown); break;
      case Kind::ArrayI4: new (&v_.array) std::vector<std::int32_t>(other.v_.array); break;
      default: CopyPlain(other); break;
    }
  }
  // The other variant keeps its type with its value moved out (an object or text as Nothing or
  // null, an id list empty).
  void MoveFrom(Variant& other) noexcept {
    switch (kind_) {
      case Kind::Str: new (&v_.str) Bstr(std::move(other.v_.str)); break;
      case Kind::Dispatch: new (&v_.dispatch) ComPtr<IDispatch>(std::move(other.v_.dispatch)); break;
      case Kind::Unknown: new (&v_.unknown) ComPtr<IUnknown>(std::move(other.v_.unknown)); break;
      case Kind::ArrayI4: new (&v_.array) std::vector<std::int32_t>(std::move(other.v_.array)); break;
      default: CopyPlain(other); break;
    }
  }
  // A number or a pointer, whichever member holds it: the storage's first bytes as bytes, not read
  // through a member that may not be the one held. The widest of them, a double or a pointer.
  void CopyPlain(const Variant& other) noexcept {
    static_assert(sizeof(double) == sizeof(void*));
    std::memcpy(static_cast<void*>(&v_), static_cast<const void*>(&other.v_), sizeof(double));
  }
  void Drop() noexcept {
    switch (kind_) {
      case Kind::Str: v_.str.~Bstr(); break;
      case Kind::Dispatch: v_.dispatch.~ComPtr(); break;
      case Kind::Unknown: v_.unknown.~ComPtr(); break;
      case Kind::ArrayI4: v_.array.~vector(); break;
      default: break;
    }
  }

  std::uint16_t vt_ = VT_EMPTY;
  Kind kind_ = Kind::Empty;
  Value v_;
};

// The text a variant holds, by value or by reference (as Deref reads it), where it lies; null
// when it holds no text.
const Bstr* HeldText(const Variant& v);

// Checked conversions: DISP_E_OVERFLOW out of range, DISP_E_TYPEMISMATCH where no conversion
// exists (Null, objects, arrays, text that is not a number). Fractions round half to even.
HRESULT ChangeType(const Variant& in, std::uint16_t vt, Variant& out);
HRESULT ToI2(const Variant& in, std::int16_t& out);
HRESULT ToI4(const Variant& in, std::int32_t& out);
HRESULT ToR4(const Variant& in, float& out);
HRESULT ToR8(const Variant& in, double& out);
HRESULT ToUI1(const Variant& in, std::uint8_t& out);
HRESULT ToBool(const Variant& in, VariantBool& out);
HRESULT ToStr(const Variant& in, Bstr& out);

// Automation comparison of two variants: a Boolean variant (-1/0), or Null when either side is Null.
// Numbers compare by value across types, text by its characters, a number is less than any
// text, Empty is 0 against a number and "" against text.
enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };
HRESULT VariantCompare(const Variant& a, CmpOp op, const Variant& b, Variant& out);

// The automation And, Or and Not: bitwise. Boolean with Boolean stays Boolean, Byte with Byte stays Byte,
// Integer-sized operands give Integer, anything wider (Long, Single, Double, text) gives Long.
// Null And 0 is 0, Null Or -1 is -1, otherwise Null absorbs.
HRESULT VariantAnd(const Variant& a, const Variant& b, Variant& out);
HRESULT VariantOr(const Variant& a, const Variant& b, Variant& out);
HRESULT VariantNot(const Variant& a, Variant& out);

// The test of an If: not 0. Null counts as false.
HRESULT VariantIsTrue(const Variant& v, bool& out);

std::string VarTypeName(std::uint16_t vt);

}  // namespace platform
