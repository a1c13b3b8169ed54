// The commands of ddhost but run (info, items, attrs, calls), each giving what it writes.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/ddhost/failures.h"
#include "tools/ddhost/server_library.h"

namespace ddhost {

struct RequestOptions {
  std::string name;
  std::string kind;                 // empty: the kind the item is registered under
  std::vector<std::string> values;  // VAR=VALUE
  FailOptions fail;
};

nlohmann::ordered_json Info(const ServerLibrary& server);
nlohmann::ordered_json Items(const ServerLibrary& server);
nlohmann::ordered_json Attrs(const ServerLibrary& server, const RequestOptions& options);
std::vector<std::string> Calls(const ServerLibrary& server, const RequestOptions& options);

}  // namespace ddhost
