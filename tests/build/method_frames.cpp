// Prints how many frames run the catalogue's method bodies: one for each body, methods that share
// a body sharing its frame. The server file holds each of them (bodies_inlined.cmake).
#include <cstdio>
#include <set>

#include "items/catalogue.h"

int main() {
  std::set<engines::methods::BodyFrame> frames;
  for (const auto& method : items::Methods()) frames.insert(method.data->frame);
  std::printf("%zu\n", frames.size());
  return frames.empty() ? 1 : 0;
}
