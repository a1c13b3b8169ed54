// Data for a variable the catalogue does not list (a misspelt name looks the same).
#include "items/catalogue/variables.h"

namespace items::vars {

DD_VARIABLE(no_such_variable, Label("Nowhere"));

}  // namespace items::vars
