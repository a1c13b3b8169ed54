#include "items/variables/code_tables/code_tables.h"
#include "items/variables/code_tables/table.h"

namespace items::vars {

namespace {

constexpr auto kCompanyIdentificationCode = CodeTable(1, 0, {kNotUsed250});

}  // namespace

Var VarAttrs_company_identification_code(Kernel* k, Model* m, Var& obj) { return Build(kCompanyIdentificationCode, k, m, obj); }

}  // namespace items::vars
