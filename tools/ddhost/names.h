// Names as ddhost's messages show them: escaped so that a message stays one line, and, for a name
// the server does not know, the nearest ones it does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/codes.h"
#include "refhost/host.h"

namespace ddhost {

// A name given to ddhost, as a message shows it: in full, its control characters, quotes and
// backslashes escaped as the transcript escapes them, so that the message stays one line.
std::string Named(std::string_view name);

// "no method is named 'NAME'" (`what`: method, item), the name escaped as a transcript escapes a
// text, with the nearest names of the kind the host registered (any kind: nullopt) and where every
// name is listed.
std::string UnknownName(const refhost::Host& host, std::string_view what, std::string_view name,
                        std::optional<host::ItemKind> kind);

}  // namespace ddhost
