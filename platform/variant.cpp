/*
 * Reads, prints, converts, compares and combines variants. By-reference operands are first
 * resolved by Deref, so later steps meet a plain value and its type code. Numeric conversions then
 * pass through a double, which the integer ones round and range-check at the end. Comparison and
 * the bitwise operators settle Null before converting anything, and the bitwise ones pick a result
 * width from both operands. Conversions and operators report failure through the returned status.
 */
#include "platform/variant.h"

#include <cctype>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

// References to variants are followed to the end, so the result is not itself by reference. A
// Boolean location holding a nonzero value other than -1 comes back as -1, and a reference type
// without a case here gives Empty. The pointed-at location must still be alive.
Variant Variant::Deref() const {
  if (!IsByRef()) return *this;
  void* p = RefPointer();
  switch (vt_ & ~VT_BYREF) {
    case VT_I2: return I2(*static_cast<std::int16_t*>(p));
    case VT_I4: return I4(*static_cast<std::int32_t*>(p));
    case VT_R4: return R4(*static_cast<float*>(p));
    case VT_R8: return R8(*static_cast<double*>(p));
    case VT_BOOL: return Bool(*static_cast<VariantBool*>(p) != 0);
    case VT_BSTR: return Str(*static_cast<Bstr*>(p));
    case VT_UI1: return UI1(*static_cast<std::uint8_t*>(p));
    case VT_DISPATCH: return Dispatch(*static_cast<IDispatch**>(p));
    case VT_ARRAY | VT_I4: return ArrayI4(*static_cast<std::vector<std::int32_t>*>(p));
    case VT_VARIANT: return static_cast<Variant*>(p)->Deref();
    default: return Variant();
  }
}

// Follows the same chain as Deref without copying the text. The pointer leads into the variant or
// the caller's location, so it is valid only until that text is changed or destroyed.
const Bstr* HeldText(const Variant& v) {
  switch (v.Vt()) {
    case VT_BSTR: return &v.GetStr();
    case VT_BYREF | VT_BSTR: return static_cast<const Bstr*>(v.RefPointer());
    case VT_BYREF | VT_VARIANT: return HeldText(*static_cast<const Variant*>(v.RefPointer()));
    default: return nullptr;
  }
}

bool operator==(const Variant& a, const Variant& b) {
  // Types that share a storage kind are told apart here: BOOL(True) and I2(-1) both keep -1 yet
  // are unequal.
  if (a.vt_ != b.vt_) return false;
  using Kind = Variant::Kind;
  switch (a.kind_) {
    // Two Nulls are equal here, whereas VariantCompare answers Null for them.
    case Kind::Empty: return true;
    case Kind::I2: return a.v_.i2 == b.v_.i2;
    case Kind::I4: return a.v_.i4 == b.v_.i4;
    case Kind::R4: return a.v_.r4 == b.v_.r4;
    case Kind::R8: return a.v_.r8 == b.v_.r8;
    case Kind::Str: return a.v_.str.Identical(b.v_.str);
    case Kind::Dispatch: return a.v_.dispatch == b.v_.dispatch;
    case Kind::Unknown: return a.v_.unknown == b.v_.unknown;
    case Kind::UI1: return a.v_.ui1 == b.v_.ui1;
    case Kind::ArrayI4: return a.v_.array == b.v_.array;
    case Kind::Ref: return a.v_.ref == b.v_.ref;
  }
  return false;
}

std::string VarTypeName(std::uint16_t vt) {
  std::string prefix = (vt & VT_BYREF) ? "BYREF " : "";
  if (vt & VT_ARRAY) prefix += "ARRAY ";
  switch (vt & ~(VT_BYREF | VT_ARRAY)) {
    case VT_EMPTY: return prefix + "EMPTY";
    case VT_NULL: return prefix + "NULL";
    case VT_I2: return prefix + "I2";
    case VT_I4: return prefix + "I4";
    case VT_R4: return prefix + "R4";
    case VT_R8: return prefix + "R8";
    case VT_BSTR: return prefix + "BSTR";
    case VT_DISPATCH: return prefix + "DISPATCH";
    case VT_ERROR: return prefix + "ERROR";
    case VT_BOOL: return prefix + "BOOL";
    case VT_VARIANT: return prefix + "VARIANT";
    case VT_UNKNOWN: return prefix + "UNKNOWN";
    case VT_UI1: return prefix + "UI1";
    // The whole code is printed, flags included: 0x4007 gives "BYREF VT(16391)".
    default: return prefix + "VT(" + std::to_string(vt) + ")";
  }
}

namespace {

// With significant 0 this gives the shortest text that reads back to the same double, as Describe
// needs; otherwise that many significant digits, as ToStr needs. 0.1 + 0.2 prints as
// 0.30000000000000004 the first way and as 0.3 with 15 digits.
std::string FormatDouble(double v, int significant) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  if (significant == 0) {
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  }
  std::snprintf(buf, sizeof buf, "%.*G", significant, v);
  return buf;
}

}  // namespace

std::string Variant::Describe(const ObjectNamer& nameOf) const {
  auto objectName = [&](IUnknown* p) -> std::string {
    if (p == nullptr) return "Nothing";
    return nameOf ? nameOf(p) : std::string("object");
  };
  if (IsByRef()) {
    // Deref resolves nested references at once, so a reference to a reference prints one prefix:
    // "BYREF I4(5)".
    return "BYREF " + Deref().Describe(nameOf);
  }
  switch (vt_) {
    case VT_EMPTY: return "EMPTY";
    case VT_NULL: return "NULL";
    case VT_I2: return "I2(" + std::to_string(GetI2()) + ")";
    case VT_I4: return "I4(" + std::to_string(GetI4()) + ")";
    case VT_R4: {
      char buf[32];
      // Formatted as a float: widened to double first, 3.3 would print as 3.299999952316284.
      auto r = std::to_chars(buf, buf + sizeof buf, GetR4());
      return "R4(" + std::string(buf, r.ptr) + ")";
    }
    case VT_R8: return "R8(" + FormatDouble(GetR8(), 0) + ")";
    case VT_BOOL: return GetBool() != 0 ? "BOOL(True)" : "BOOL(False)";
    case VT_BSTR: return "BSTR(" + Quote(GetStr()) + ")";
    case VT_UI1: return "UI1(" + std::to_string(GetUI1()) + ")";
    case VT_DISPATCH: return "DISPATCH(" + objectName(GetDispatch()) + ")";
    case VT_UNKNOWN: return "UNKNOWN(" + objectName(GetUnknown()) + ")";
    case VT_ERROR: return "ERROR(" + StatusHex(GetError()) + ")";
    case VT_ARRAY | VT_I4: {
      std::string s = "I4[](";
      const auto& a = GetArrayI4();
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (i != 0) s += ',';
        s += std::to_string(a[i]);
      }
      return s + ")";
    }
    default: return VarTypeName(vt_);
  }
}

// ---- conversions ---------------------------------------------------------------------------

namespace {

// A number as automation reads it from text: blanks around it, a sign, digits with an optional fraction
// and exponent, or &H/&O followed by hex or octal digits. Text that is a number too large for
// any type overflows; other text is no number.
HRESULT ParseNumber(std::string_view text, double& out) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return DISP_E_TYPEMISMATCH;
  // A bare "&H" fails the length test and falls to the decimal scan, which finds no digit. &HFFFF
  // gives -1, &H10000 gives 65536 and &HFFFFFFFF gives -1 again.
  if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o')) {
    const int base = (text[1] == 'H' || text[1] == 'h') ? 16 : 8;
    std::uint32_t value = 0;
    auto r = std::from_chars(text.data() + 2, text.data() + text.size(), value, base);
    // from_chars moves past the matching digits even when the value is too large, so trailing
    // characters can be tested first: "&H100000000" overflows, "&H100000000G" is a mismatch.
    if (r.ptr != text.data() + text.size() || text.size() == 2) return DISP_E_TYPEMISMATCH;
    if (r.ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
    if (r.ec != std::errc()) return DISP_E_TYPEMISMATCH;
    // &H constants are 16 bits when they fit, else 32 bits, both signed.
    out = value <= 0xFFFF ? static_cast<double>(static_cast<std::int16_t>(value))
                          : static_cast<double>(static_cast<std::int32_t>(value));
    return S_OK;
  }
  // The form is checked by hand because strtod would also take "inf", "nan" and 0x numbers, and
  // would stop quietly at trailing characters.
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." does
  // not.
  if (digits == 0) return DISP_E_TYPEMISMATCH;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++expDigits;
    if (expDigits == 0) return DISP_E_TYPEMISMATCH;
  }
  if (i != text.size()) return DISP_E_TYPEMISMATCH;
  const std::string copy(text);
  out = std::strtod(copy.c_str(), nullptr);
  // Too large a number gives infinity, so "1e400" overflows; one too small, as "1e-400", becomes 0
  // and succeeds.
  return std::isfinite(out) ? S_OK : DISP_E_OVERFLOW;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The numeric value of a scalar variant; DISP_E_TYPEMISMATCH for what has none.
HRESULT NumericValue(const Variant& v, double& out) {
  // Callers resolve references first, since a by-reference type matches no case and would be a
  // mismatch. Null, objects, errors and arrays end there too; True counts as -1.
  switch (v.Vt()) {
    case VT_EMPTY: out = 0; return S_OK;
    case VT_I2: out = v.GetI2(); return S_OK;
    case VT_I4: out = v.GetI4(); return S_OK;
    case VT_R4: out = v.GetR4(); return S_OK;
    case VT_R8: out = v.GetR8(); return S_OK;
    case VT_BOOL: out = v.GetBool(); return S_OK;
    case VT_UI1: out = v.GetUI1(); return S_OK;
    case VT_BSTR: return ParseNumber(v.GetStr().View(), out);
    default: return DISP_E_TYPEMISMATCH;
  }
}

// Rounds half to even and checks the range of an integer type.
template <class Int>
HRESULT RoundToInt(double value, Int& out) {
  // NaN has to be caught here, as it would pass both range comparisons below.
  if (!std::isfinite(value)) return DISP_E_OVERFLOW;
  // Rounding comes before the range test, and the test before the cast, which is undefined out of
  // range. nearbyint follows the current rounding mode, by default half to even. For a 16-bit
  // target 2.5 gives 2, 3.5 gives 4, 32767.4 gives 32767, and 32767.5 becomes 32768 and overflows.
  const double r = std::nearbyint(value);
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
      r > static_cast<double>(std::numeric_limits<Int>::max())) {
    return DISP_E_OVERFLOW;
  }
  out = static_cast<Int>(r);
  return S_OK;
}

}  // namespace

HRESULT ToR8(const Variant& in, double& out) { return NumericValue(in.Deref(), out); }

HRESULT ToR4(const Variant& in, float& out) {
  double d = 0;
  if (HRESULT hr = ToR8(in, d); Failed(hr)) return hr;
  // Infinity is refused here, while NaN compares false and passes through.
  if (std::fabs(d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
  out = static_cast<float>(d);
  return S_OK;
}

HRESULT ToI2(const Variant& in, std::int16_t& out) {
  double d = 0;
  if (HRESULT hr = ToR8(in, d); Failed(hr)) return hr;
  return RoundToInt(d, out);
}

HRESULT ToI4(const Variant& in, std::int32_t& out) {
  double d = 0;
  if (HRESULT hr = ToR8(in, d); Failed(hr)) return hr;
  // A double holds every 32-bit integer exactly, so the detour through one loses nothing.
  return RoundToInt(d, out);
}

HRESULT ToUI1(const Variant& in, std::uint8_t& out) {
  double d = 0;
  if (HRESULT hr = ToR8(in, d); Failed(hr)) return hr;
  return RoundToInt(d, out);
}

HRESULT ToBool(const Variant& in, VariantBool& out) {
  const Variant v = in.Deref();
  if (v.Vt() == VT_BSTR) {
    // The words are tried before the number because ParseNumber would refuse them. Case is ignored
    // but blanks are not trimmed. Other text must be a number, so "0" is False and "2" is True.
    if (EqualsNoCase(v.GetStr().View(), "True")) {
      out = VARIANT_TRUE;
      return S_OK;
    }
    if (EqualsNoCase(v.GetStr().View(), "False")) {
      out = VARIANT_FALSE;
      return S_OK;
    }
  }
  double d = 0;
  if (HRESULT hr = NumericValue(v, d); Failed(hr)) return hr;
  out = ToVariantBool(d != 0);
  return S_OK;
}

HRESULT ToStr(const Variant& in, Bstr& out) {
  const Variant v = in.Deref();
  switch (v.Vt()) {
    case VT_EMPTY: out = Bstr(""); return S_OK;
    case VT_BSTR: out = v.GetStr(); return S_OK;
    case VT_I2: out = Bstr(std::to_string(v.GetI2())); return S_OK;
    case VT_I4: out = Bstr(std::to_string(v.GetI4())); return S_OK;
    case VT_UI1: out = Bstr(std::to_string(v.GetUI1())); return S_OK;
    case VT_BOOL: out = Bstr(v.GetBool() != 0 ? "True" : "False"); return S_OK;
    // Seven digits hide the tail that widening a float adds: 3.3 prints as 3.3.
    case VT_R4: out = Bstr(FormatDouble(v.GetR4(), 7)); return S_OK;
    case VT_R8: out = Bstr(FormatDouble(v.GetR8(), 15)); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ChangeType(const Variant& in, std::uint16_t vt, Variant& out) {
  // v is a copy, so out may be the same object as in; a by-reference in is then replaced and its
  // target left alone.
  const Variant v = in.Deref();
  // Types with no conversion below, such as Null, objects and arrays, still succeed when asked for
  // as themselves.
  if (v.Vt() == vt) {
    out = v;
    return S_OK;
  }
  HRESULT hr = S_OK;
  switch (vt) {
    case VT_EMPTY: out = Variant(); return S_OK;
    // As in the cases below, out is assigned after success, so a failed conversion leaves it as it
    // was.
    case VT_I2: { std::int16_t x = 0; hr = ToI2(v, x); if (Succeeded(hr)) out = Variant::I2(x); return hr; }
    case VT_I4: { std::int32_t x = 0; hr = ToI4(v, x); if (Succeeded(hr)) out = Variant::I4(x); return hr; }
    case VT_R4: { float x = 0; hr = ToR4(v, x); if (Succeeded(hr)) out = Variant::R4(x); return hr; }
    case VT_R8: { double x = 0; hr = ToR8(v, x); if (Succeeded(hr)) out = Variant::R8(x); return hr; }
    case VT_UI1: { std::uint8_t x = 0; hr = ToUI1(v, x); if (Succeeded(hr)) out = Variant::UI1(x); return hr; }
    case VT_BOOL: { VariantBool x = 0; hr = ToBool(v, x); if (Succeeded(hr)) out = Variant::Bool(x != 0); return hr; }
    case VT_BSTR: { Bstr x; hr = ToStr(v, x); if (Succeeded(hr)) out = Variant::Str(x); return hr; }
    default: return DISP_E_TYPEMISMATCH;
  }
}

// ---- Automation operators ----------------------------------------------------------------------

HRESULT VariantCompare(const Variant& a, CmpOp op, const Variant& b, Variant& out) {
  const Variant x = a.Deref();
  const Variant y = b.Deref();
  // Null is settled before types are judged, so Null against an object gives Null, not a mismatch.
  if (x.IsNull() || y.IsNull()) {
    out = Variant::Null();
    return S_OK;
  }
  enum class Kind { Empty, Number, Text, Other };
  auto kind = [](const Variant& v) {
    switch (v.Vt()) {
      case VT_EMPTY: return Kind::Empty;
      case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_BOOL: case VT_UI1: return Kind::Number;
      case VT_BSTR: return Kind::Text;
      default: return Kind::Other;
    }
  };
  const Kind kx = kind(x);
  const Kind ky = kind(y);
  if (kx == Kind::Other || ky == Kind::Other) return DISP_E_TYPEMISMATCH;

  int c = 0;
  auto cmpNumbers = [](double p, double q) { return p < q ? -1 : (p > q ? 1 : 0); };
  auto cmpText = [](std::string_view p, std::string_view q) {
    const int r = p.compare(q);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  };
  double dx = 0;
  double dy = 0;
  if (kx == Kind::Text || ky == Kind::Text) {
    // The text is not parsed for this: 10 is less than "9".
    if (kx == Kind::Number) {
      c = -1;
    } else if (ky == Kind::Number) {
      c = 1;
    } else {
      c = cmpText(kx == Kind::Text ? x.GetStr().View() : "", ky == Kind::Text ? y.GetStr().View() : "");
    }
  } else {
    (void)NumericValue(x, dx);
    (void)NumericValue(y, dy);
    // Neither side is text here, so NumericValue cannot fail and its status is dropped. Empty
    // against Empty is 0 against 0. A float keeps its own rounding: R4 0.1 is greater than R8 0.1.
    c = cmpNumbers(dx, dy);
  }
  bool r = false;
  switch (op) {
    case CmpOp::Eq: r = c == 0; break;
    case CmpOp::Ne: r = c != 0; break;
    case CmpOp::Lt: r = c < 0; break;
    case CmpOp::Le: r = c <= 0; break;
    case CmpOp::Gt: r = c > 0; break;
    case CmpOp::Ge: r = c >= 0; break;
  }
  out = Variant::Bool(r);
  return S_OK;
}

namespace {

// The result types of the bitwise operators. Bits are carried as 32-bit integers whatever the
// width, and OfWidth cuts them back at the end.
enum class Width { Bool, Byte, Integer, Long };

HRESULT LogicalWidth(const Variant& v, Width& w) {
  switch (v.Vt()) {
    case VT_BOOL: w = Width::Bool; return S_OK;
    case VT_UI1: w = Width::Byte; return S_OK;
    case VT_EMPTY: case VT_I2: w = Width::Integer; return S_OK;
    case VT_I4: case VT_R4: case VT_R8: case VT_BSTR: w = Width::Long; return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

// Boolean with Byte gives Integer, neither of the two: True is -1, which a Byte cannot hold. True
// And UI1(5) is I2(5).
Width Wider(Width a, Width b) {
  if (a == b) return a;
  if (a == Width::Long || b == Width::Long) return Width::Long;
  return Width::Integer;
}

Variant OfWidth(Width w, std::int32_t bits) {
  switch (w) {
    case Width::Bool: return Variant::Bool(bits != 0);
    // Keeps the low eight bits, which Not relies on: ~5 is -6 and becomes 250.
    case Width::Byte: return Variant::UI1(static_cast<std::uint8_t>(bits));
    case Width::Integer: return Variant::I2(static_cast<std::int16_t>(bits));
    case Width::Long: return Variant::I4(bits);
  }
  return Variant();
}

enum class BitOp { And, Or };

// A direct integer or boolean: its width and bits read in place, as LogicalWidth and ToI4 give
// them, without the copies the general path makes.
bool DirectBits(const Variant& v, Width& w, std::int32_t& bits) {
  // By-reference variants carry another type code and return false, as do Null, floats and text;
  // Bitwise then takes the general path.
  switch (v.Vt()) {
    case VT_BOOL: w = Width::Bool; bits = v.GetBool(); return true;
    case VT_UI1: w = Width::Byte; bits = v.GetUI1(); return true;
    case VT_EMPTY: w = Width::Integer; bits = 0; return true;
    case VT_I2: w = Width::Integer; bits = v.GetI2(); return true;
    case VT_I4: w = Width::Long; bits = v.GetI4(); return true;
    default: return false;
  }
}

HRESULT Bitwise(BitOp op, const Variant& a, const Variant& b, Variant& out) {
  Width wx{};
  Width wy{};
  std::int32_t bx = 0;
  std::int32_t by = 0;
  if (DirectBits(a, wx, bx) && DirectBits(b, wy, by)) {
    out = OfWidth(Wider(wx, wy), op == BitOp::And ? (bx & by) : (bx | by));
    return S_OK;
  }
  const Variant x = a.Deref();
  const Variant y = b.Deref();
  if (x.IsNull() && y.IsNull()) {
    out = Variant::Null();
    return S_OK;
  }
  if (x.IsNull() || y.IsNull()) {
    // Null And I2(0) is I2(0), Null And I2(5) is Null, and Null Or UI1(255) is UI1(255), all ones
    // in a Byte. An object beside Null is still a mismatch.
    const Variant& other = x.IsNull() ? y : x;
    Width w{};
    if (HRESULT hr = LogicalWidth(other, w); Failed(hr)) return hr;
    std::int32_t bits = 0;
    if (HRESULT hr = ToI4(other, bits); Failed(hr)) return hr;
    // Null And False is False; Null Or True is True; otherwise the result is unknown.
    const bool decided = op == BitOp::And ? bits == 0 : (w == Width::Byte ? bits == 0xFF : bits == -1);
    out = decided ? OfWidth(w, bits) : Variant::Null();
    return S_OK;
  }
  if (HRESULT hr = LogicalWidth(x, wx); Failed(hr)) return hr;
  if (HRESULT hr = LogicalWidth(y, wy); Failed(hr)) return hr;
  // Text and fractions become integers here: "6" And 2.5 is 6 And 2, giving I4(2). A value beyond
  // 32 bits overflows.
  if (HRESULT hr = ToI4(x, bx); Failed(hr)) return hr;
  if (HRESULT hr = ToI4(y, by); Failed(hr)) return hr;
  out = OfWidth(Wider(wx, wy), op == BitOp::And ? (bx & by) : (bx | by));
  return S_OK;
}

}  // namespace

HRESULT VariantAnd(const Variant& a, const Variant& b, Variant& out) { return Bitwise(BitOp::And, a, b, out); }
HRESULT VariantOr(const Variant& a, const Variant& b, Variant& out) { return Bitwise(BitOp::Or, a, b, out); }

HRESULT VariantNot(const Variant& a, Variant& out) {
  const Variant x = a.Deref();
  if (x.IsNull()) {
    out = Variant::Null();
    return S_OK;
  }
  Width w{};
  if (HRESULT hr = LogicalWidth(x, w); Failed(hr)) return hr;
  std::int32_t bits = 0;
  if (HRESULT hr = ToI4(x, bits); Failed(hr)) return hr;
  // Not True is False, Not UI1(5) is UI1(250) and Not Empty is I2(-1).
  out = OfWidth(w, ~bits);
  return S_OK;
}

HRESULT VariantIsTrue(const Variant& v, bool& out) {
  const Variant x = v.Deref();
  if (x.IsNull()) {
    // As VariantNot keeps Null as Null, a Null condition and its negation both test false.
    out = false;
    return S_OK;
  }
  VariantBool b = 0;
  if (HRESULT hr = ToBool(x, b); Failed(hr)) return hr;
  out = b != 0;
  return S_OK;
}

}  // namespace platform
