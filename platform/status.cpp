/*
 * Turns status codes into text and text back into codes through one table of names. A code found
 * in the table prints as its name and any other as eight hex digits; the parser accepts both
 * forms, so printed text reads back to the same code.
 */
#include "platform/status.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// A code without a row still prints: REGDB_E_KEYMISSING comes out as 0x80040152.
constexpr std::pair<HRESULT, const char*> kNames[] = {
    {S_OK, "S_OK"},
    {S_FALSE, "S_FALSE"},
    {E_NOTIMPL, "E_NOTIMPL"},
    {E_NOINTERFACE, "E_NOINTERFACE"},
    {E_POINTER, "E_POINTER"},
    {E_ABORT, "E_ABORT"},
    {E_FAIL, "E_FAIL"},
    {E_UNEXPECTED, "E_UNEXPECTED"},
    {E_ACCESSDENIED, "E_ACCESSDENIED"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
    {SELFREG_E_CLASS, "SELFREG_E_CLASS"},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
    {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE"},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
    {DISP_E_DIVBYZERO, "DISP_E_DIVBYZERO"},
    {DISP_E_BADINDEX, "DISP_E_BADINDEX"},
    {CTL_E_ILLEGALFUNCTIONCALL, "CTL_E_ILLEGALFUNCTIONCALL"},
    {CTL_E_KEYALREADYEXISTS, "CTL_E_KEYALREADYEXISTS"},
    {CTL_E_INVALIDPICTURE, "CTL_E_INVALIDPICTURE"},
};

}  // namespace

std::string StatusHex(HRESULT hr) {
  char buf[16];
  // The unsigned cast shows a negative code as its two's complement bits.
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
  return buf;
}

std::string StatusName(HRESULT hr) {
  for (const auto& [code, name] : kNames) {
    if (code == hr) return name;
  }
  return StatusHex(hr);
}

bool ParseStatus(const std::string& text, HRESULT& out) {
  for (const auto& [code, name] : kNames) {
    if (text == name) {
      out = code;
      return true;
    }
  }
  // Written as it stands: no blank before it either (strtoll would skip one).
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0) return false;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 0);
  if (end == nullptr || *end != '\0') return false;
  // A code may be given signed or as its unsigned bits: -2147467261, 2147500035 and 0x80004003
  // each give E_POINTER. strtoll clamps a longer number to its own limits, which this test also
  // refuses.
  if (value < INT32_MIN || value > static_cast<long long>(UINT32_MAX)) return false;
  out = static_cast<HRESULT>(static_cast<std::uint32_t>(value));
  return true;
}

}  // namespace platform
