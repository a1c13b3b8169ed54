// The script reader on any bytes: it takes the script or refuses it with one line that says why,
// and does nothing else (no other exception, no fault).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/own_thread.h"
#include "tools/ddhost/script.h"

namespace {

void Read(std::string_view content) {
  try {
    ddhost::ParseScript("fuzz.json", content);
  } catch (const ddhost::UsageError& error) {
    for (const char c : std::string_view(error.what())) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
        std::fprintf(stderr, "a message of more than one line: %s\n", error.what());
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::OnItsOwnThread([&] { Read(std::string_view(reinterpret_cast<const char*>(data), size)); });
  return 0;
}
