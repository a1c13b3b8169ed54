// Whether the reference host keeps what it learnt between exchanges: the command layouts the server
// gave (and replays of them), the unit relations, the commands by number, and the storage and keys
// a locals collection leaves to the next one. Every test trusts this host, so each of those can be
// switched off at once: with REFHOST_CACHES=off in the environment every layout is asked of the
// server each time, every unit relation at each prompt, every command is looked for in
// registration order and every collection starts empty.
#pragma once

namespace refhost {

// Read from the environment once, at the first use.
bool Caching();

}  // namespace refhost
