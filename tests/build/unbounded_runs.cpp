// Runs of ddhost that no deadline holds, as they would stand in a test: the check that every test
// runs ddhost through its runner reads this file as though it were a test's.
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

void Unbounded(char* const* argv) {
  FILE* items = popen(DD_DDHOST " items", "r");
  std::system(DD_DDHOST " info");
  execv(DD_DDHOST, argv);
  execlp("ddhost", "ddhost", "info", nullptr);
  pid_t pid = 0;
  posix_spawn(&pid, DD_DDHOST, nullptr, nullptr, argv, nullptr);
  // Not a start: names that only end in one.
  (void)std::filesystem::exists("x");
  (void)items;
}
