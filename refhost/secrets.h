// Values the reference host never shows in the clear: whatever it prints, records or hands to a
// user shows these variables' values (and those of method locals of the same names) masked.
#pragma once

#include <string_view>

namespace refhost {

inline constexpr std::string_view kMasked = "****";

// Whether the variable or local of this name holds a secret.
bool IsSecret(std::string_view name);

}  // namespace refhost
