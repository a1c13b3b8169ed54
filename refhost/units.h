// The unit a variable's value is in at a prompt: its constant unit, else the one the first unit
// relation that holds it among its dependents gives, as the server computes the relation now,
// without a trace. What a relation gave is kept between prompts while it still stands
// (REFHOST_CACHES=off asks the server each time).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/requests.h"
#include "refhost/variables.h"

namespace refhost {

class UnitRelations {
 public:
  UnitRelations(const HostObjects& objects, const AttributeRequests& requests, const VariableValues& values)
      : objects_(objects), requests_(requests), values_(values) {}
  UnitRelations(const UnitRelations&) = delete;
  UnitRelations& operator=(const UnitRelations&) = delete;

  // The unit a registered variable's value is in, in the language; empty for none. The server is
  // asked without a trace: nothing recorded or logged, no serial moved, no item filled.
  std::string UnitOf(VarAttrs& variable, std::string_view language);
  // Every relation kept goes: the host's items changed.
  void Forget() { kept_.clear(); }

 private:
  // Each entry of the relation list as the server gave it last. A relation stands while every
  // variable it read holds the same value and every item described for it in a stand-in is still
  // unfilled (the server describes the item itself alike from the same values); the unit it gives
  // is then its unit variable's entry for the value that variable holds at the prompt. A relation
  // kept holds no object the server made.
  struct Relation {
    ComPtr<host::IItemRef> listed;  // its reference in the relation list
    bool unit = false;              // a unit relation, not another kind of relation
    std::vector<const VarAttrs*> dependents;  // the registered variables among them, sorted
    std::string unitName;  // its unit variable's; empty for none
    // The unit variable as the kernel resolved it, the first time a prompt's variable was among
    // the dependents: the registered one, and its entries where it is an enumeration that holds a
    // whole number.
    bool resolved = false;
    ComPtr<host::IVarAttrs> unitVariable;
    std::optional<VariableValues::Entries> unitEntries;
    ValuesRead read;                                   // registered variables only
    std::vector<ComPtr<platform::IUnknown>> unfilled;  // registered items described in stand-ins
    bool kept = false;  // every value it read is a registered variable's, and plain
    bool Current() const;
  };
  class Describing;
  // The entry `listed` at `place` in the relation list as the server would give it now;
  // `describing` is the host's own work for the prompt, begun at the first relation asked of the
  // server.
  Relation& RelationNow(const ComPtr<host::IItemRef>& listed, std::size_t place,
                        std::optional<Describing>& describing, Relation& scratch);
  // The relation's unit variable resolved, where it is not yet.
  void ResolveUnit(Relation& relation, std::optional<Describing>& describing);

  // A few a relation gives in turn (one per sensor, say) are enough.
  static constexpr std::size_t kMaxKept = 4;
  const HostObjects& objects_;
  const AttributeRequests& requests_;
  const VariableValues& values_;
  std::vector<std::vector<Relation>> kept_;  // by place in the relation list
};

}  // namespace refhost
