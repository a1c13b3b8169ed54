/*
 * Turns an identifier into its braced text and into its 16 bytes. The text is the form TryParse
 * reads, so parsing it gives the same identifier back. Both take the fields by value, so neither
 * result depends on the machine's byte order.
 */
#include "platform/guid.h"

#include <cstdio>

namespace platform {

std::string Guid::ToString() const {
  // The braced form is 38 characters, and its zero byte makes 39.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(data1), static_cast<unsigned>(data2),
                static_cast<unsigned>(data3), data4[0], data4[1], data4[2], data4[3], data4[4],
                data4[5], data4[6], data4[7]);
  return buf;
}

std::array<std::uint8_t, 16> Guid::Bytes() const {
  std::array<std::uint8_t, 16> out{};
  // Low byte first: 0x12345678 becomes 78 56 34 12. The next two fields follow suit, while data4
  // is a byte sequence already and keeps its order.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[4 + i] = static_cast<std::uint8_t>(data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[6 + i] = static_cast<std::uint8_t>(data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) out[8 + i] = data4[i];
  return out;
}

}  // namespace platform
