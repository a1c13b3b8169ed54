// Whether AddressSanitizer instruments the unit, as GCC or Clang tells it: DD_ADDRESS_SANITIZED.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define DD_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DD_ADDRESS_SANITIZED 1
#endif
#endif
