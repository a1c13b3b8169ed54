// A value a variable holds, as the oracle of values speaks of it.
#pragma once

#include <string>

#include "platform/variant.h"
#include "tests/fuzz/oracle/value_oracle.h"

namespace fuzz {

// A variant of a type no variable holds stays Refused, which no value the oracle gives is.
inline oracle::Value InOracleTerms(const platform::Variant& v) {
  using oracle::Held;
  switch (v.Vt()) {
    case platform::VT_EMPTY: return {Held::Empty, 0, 0, {}};
    case platform::VT_NULL: return {Held::Null, 0, 0, {}};
    case platform::VT_BOOL: return {Held::Bool, v.GetBool() != 0 ? 1 : 0, 0, {}};
    case platform::VT_I2: return {Held::I2, v.GetI2(), 0, {}};
    case platform::VT_I4: return {Held::I4, v.GetI4(), 0, {}};
    case platform::VT_UI1: return {Held::UI1, v.GetUI1(), 0, {}};
    case platform::VT_R4: return {Held::R4, 0, v.GetR4(), {}};
    case platform::VT_R8: return {Held::R8, 0, v.GetR8(), {}};
    case platform::VT_BSTR: return {Held::Text, 0, 0, std::string(v.GetStr().View())};
    default: return {};
  }
}

}  // namespace fuzz
