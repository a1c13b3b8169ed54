// Status codes: 0 is success, a negative value a failure, as the host expects them.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using HRESULT = std::int32_t;

constexpr HRESULT Status(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = Status(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = Status(0x80004002);
inline constexpr HRESULT E_POINTER = Status(0x80004003);
inline constexpr HRESULT E_ABORT = Status(0x80004004);
inline constexpr HRESULT E_FAIL = Status(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = Status(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = Status(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = Status(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = Status(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = Status(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = Status(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = Status(0x80040154);
inline constexpr HRESULT SELFREG_E_CLASS = Status(0x80040201);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = Status(0x80020005);
inline constexpr HRESULT DISP_E_BADVARTYPE = Status(0x80020008);
inline constexpr HRESULT DISP_E_OVERFLOW = Status(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = Status(0x8002000B);
inline constexpr HRESULT DISP_E_DIVBYZERO = Status(0x80020012);
// Errors of the keyed collection and of picture loading, as automation numbers them (5, 457, 481).
inline constexpr HRESULT CTL_E_ILLEGALFUNCTIONCALL = Status(0x800A0005);
inline constexpr HRESULT CTL_E_KEYALREADYEXISTS = Status(0x800A01C9);
inline constexpr HRESULT CTL_E_INVALIDPICTURE = Status(0x800A01E1);

constexpr bool Failed(HRESULT hr) { return hr < 0; }
constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }

// "0x80004003"
std::string StatusHex(HRESULT hr);
// "E_POINTER", or the hex form for a code without a name.
std::string StatusName(HRESULT hr);
// Accepts a name known to StatusName or a hex/decimal number.
bool ParseStatus(const std::string& text, HRESULT& out);

}  // namespace platform
