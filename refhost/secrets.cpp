#include "refhost/secrets.h"

#include <algorithm>
#include <array>

namespace refhost {

namespace {

// The one list of secrets: the local display's password.
constexpr std::array<std::string_view, 1> kSecrets = {"password_protection"};

}  // namespace

bool IsSecret(std::string_view name) { return std::find(kSecrets.begin(), kSecrets.end(), name) != kSecrets.end(); }

}  // namespace refhost
