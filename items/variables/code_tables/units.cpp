#include "items/variables/code_tables/code_tables.h"
#include "items/variables/code_tables/table.h"

namespace items::vars {

namespace {

constexpr auto kUnitsCode = CodeTable(1, 0, {kNotUsed250});

}  // namespace

Var VarAttrs_units_code(Kernel* k, Model* m, Var& obj) { return Build(kUnitsCode, k, m, obj); }

}  // namespace items::vars
