// The VB variant: a value of one of the automation types, with VB's comparisons, its bitwise
// And/Or/Not and checked conversions. Every operation reports a status instead of throwing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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

// VB Boolean: True is all ones.
using VbBool = std::int16_t;
inline constexpr VbBool VB_TRUE = -1;
inline constexpr VbBool VB_FALSE = 0;
constexpr VbBool ToVbBool(bool b) { return b ? VB_TRUE : VB_FALSE; }

class Variant {
 public:
  Variant() = default;  // Empty

  static Variant Null();
  static Variant I2(std::int16_t v);
  static Variant I4(std::int32_t v);
  static Variant R4(float v);
  static Variant R8(double v);
  static Variant Bool(bool v);
  static Variant Str(Bstr v);
  static Variant UI1(std::uint8_t v);
  static Variant Dispatch(IDispatch* v);
  static Variant Unknown(IUnknown* v);
  static Variant ArrayI4(std::vector<std::int32_t> v);
  static Variant Error(HRESULT v);

  // By-reference forms point at a location the caller keeps alive.
  static Variant RefI2(std::int16_t* p);
  static Variant RefI4(std::int32_t* p);
  static Variant RefR4(float* p);
  static Variant RefR8(double* p);
  static Variant RefBool(VbBool* p);
  static Variant RefStr(Bstr* p);
  static Variant RefUI1(std::uint8_t* p);
  static Variant RefDispatch(IDispatch** p);
  static Variant RefArrayI4(std::vector<std::int32_t>* p);
  static Variant RefVariant(Variant* p);

  std::uint16_t Vt() const { return vt_; }
  bool IsByRef() const { return (vt_ & VT_BYREF) != 0; }
  bool IsEmpty() const { return vt_ == VT_EMPTY; }
  bool IsNull() const { return vt_ == VT_NULL; }

  // The value a by-reference variant points at (a copy); any other variant unchanged.
  Variant Deref() const;

  // Raw accessors: the variant must hold exactly that type (not by reference).
  std::int16_t GetI2() const { return std::get<std::int16_t>(v_); }
  std::int32_t GetI4() const { return std::get<std::int32_t>(v_); }
  float GetR4() const { return std::get<float>(v_); }
  double GetR8() const { return std::get<double>(v_); }
  VbBool GetBool() const { return std::get<std::int16_t>(v_); }
  const Bstr& GetStr() const { return std::get<Bstr>(v_); }
  std::uint8_t GetUI1() const { return std::get<std::uint8_t>(v_); }
  IDispatch* GetDispatch() const { return std::get<ComPtr<IDispatch>>(v_).Get(); }
  IUnknown* GetUnknown() const { return std::get<ComPtr<IUnknown>>(v_).Get(); }
  const std::vector<std::int32_t>& GetArrayI4() const {
    return std::get<std::vector<std::int32_t>>(v_);
  }
  HRESULT GetError() const { return std::get<std::int32_t>(v_); }
  void* RefPointer() const { return std::get<void*>(v_); }

  // Same type and same value (objects and references: the same pointer).
  friend bool operator==(const Variant& a, const Variant& b);

  // "I2(5)", "R8(3.3)", "BSTR(\"x\")", "BOOL(True)", "EMPTY", "NULL"; objects through nameOf.
  using ObjectNamer = std::function<std::string(IUnknown*)>;
  std::string Describe(const ObjectNamer& nameOf = {}) const;

 private:
  Variant(std::uint16_t vt, auto value) : vt_(vt), v_(std::move(value)) {}

  std::uint16_t vt_ = VT_EMPTY;
  std::variant<std::monostate, std::int16_t, std::int32_t, float, double, Bstr,
               ComPtr<IDispatch>, ComPtr<IUnknown>, std::uint8_t, std::vector<std::int32_t>,
               void*>
      v_;
};

// Checked conversions: DISP_E_OVERFLOW out of range, DISP_E_TYPEMISMATCH where no conversion
// exists (Null, objects, arrays, text that is not a number). Fractions round half to even.
HRESULT ChangeType(const Variant& in, std::uint16_t vt, Variant& out);
HRESULT ToI2(const Variant& in, std::int16_t& out);
HRESULT ToI4(const Variant& in, std::int32_t& out);
HRESULT ToR4(const Variant& in, float& out);
HRESULT ToR8(const Variant& in, double& out);
HRESULT ToUI1(const Variant& in, std::uint8_t& out);
HRESULT ToBool(const Variant& in, VbBool& out);
HRESULT ToStr(const Variant& in, Bstr& out);

// VB comparison of two variants: a Boolean variant (-1/0), or Null when either side is Null.
// Numbers compare by value across types, text by its characters, a number is less than any
// text, Empty is 0 against a number and "" against text.
enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };
HRESULT VbCompare(const Variant& a, CmpOp op, const Variant& b, Variant& out);

// VB's And, Or and Not: bitwise. Boolean with Boolean stays Boolean, Byte with Byte stays Byte,
// Integer-sized operands give Integer, anything wider (Long, Single, Double, text) gives Long.
// Null And 0 is 0, Null Or -1 is -1, otherwise Null absorbs.
HRESULT VbAnd(const Variant& a, const Variant& b, Variant& out);
HRESULT VbOr(const Variant& a, const Variant& b, Variant& out);
HRESULT VbNot(const Variant& a, Variant& out);

// The test of an If: not 0. Null counts as false.
HRESULT VbIsTrue(const Variant& v, bool& out);

std::string VarTypeName(std::uint16_t vt);

}  // namespace platform
