// Links the catalogue with whatever item data the target was given.
#include "items/catalogue.h"

int main() { return items::Variables().empty() ? 1 : 0; }
