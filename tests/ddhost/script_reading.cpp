// Reads a ddhost script of KEYS device keys once, for cachegrind to count what the reading costs
// (`ReadOnce`): `script_reading KEYS`. With `--own-insert` the document is read instead by the JSON
// library's own parser, whose objects look a key up among those before it as they insert it: a
// reading that grows with the square of the keys, which linear_reading.cmake refuses.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "setups/scripts.h"
#include "tools/ddhost/script.h"

namespace {

[[gnu::noinline]] std::size_t ReadOnce(const std::string& file, bool ownInsert) {
  if (!ownInsert) return ddhost::LoadScript(file).replies.size();
  std::ifstream in(file);
  return nlohmann::ordered_json::parse(in)["device"].size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: script_reading KEYS [--own-insert]\n";
    return 2;
  }
  const auto keys = std::strtoll(argv[1], nullptr, 10);
  const bool ownInsert = argc > 2 && std::string_view(argv[2]) == "--own-insert";
  const std::string file = setups::WriteScript(keys);
  const std::size_t read = ReadOnce(file, ownInsert);
  std::filesystem::remove(file);
  if (read != static_cast<std::size_t>(keys)) {
    std::cerr << "read " << read << " of " << keys << " keys\n";
    return 1;
  }
  return 0;
}
