// ddhost scripts that grow with their device keys, for the benchmark of the script reader and the
// test that its cost per key stays the same.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace setups {

// A script of `keys` device keys, "N.T" with N and T of 16 bits, in the temporary folder. Each key
// has one reply that writes one value, so that every part of the reading (the document, its keys,
// the replies and their values) grows with it.
inline std::string WriteScript(std::int64_t keys) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("ddhost-script-bench-" + std::to_string(getpid()) + "-" + std::to_string(keys) + ".json");
  std::ofstream out(file);
  out << "{\"user\": [\"ack\"], \"device\": {";
  for (std::int64_t k = 0; k < keys; ++k) {
    out << (k == 0 ? "" : ",\n") << '"' << k / 1000 << '.' << k % 1000
        << "\": [{\"code\": 0, \"values\": {\"loopCurrent\": " << k << ".5}}]";
  }
  out << "}}\n";
  return file.string();
}

}  // namespace setups
