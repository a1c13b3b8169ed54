// What a method run asks of its host: its variables, the device's commands as the host lays them
// out now, and the texts a prompt shows of a variable or a reply. The run reaches the host through
// nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/comptr.h"
#include "platform/variant.h"
#include "refhost/scripted.h"
#include "host/codes.h"
#include "host/core.h"

namespace refhost {

class VarAttrs;

class RunPort {
 public:
  // A registered variable by name, by id (its 1-based position among them) or its id; null or
  // nullopt for none.
  virtual VarAttrs* Variable(std::string_view name) const = 0;
  virtual VarAttrs* VariableById(std::int32_t id) const = 0;
  virtual std::optional<std::int16_t> VariableId(std::string_view name) const = 0;
  // Stores a value as the variable holds it; false, and the value stays, when it cannot hold it.
  virtual bool Hold(VarAttrs& variable, const platform::Variant& value) = 0;
  // A new reference to an item, as the abort list hands its methods over.
  virtual platform::ComPtr<host::IItemRef> NewRef(std::string_view name, host::ItemKind kind) const = 0;
  // The request items of a command's transaction with the values they carry now, each given to
  // `each` in turn; with `reply`, the variables its reply carries (nullopt: its layout unknown).
  virtual void EachRequestItem(std::int32_t command, std::int32_t transaction,
                               const std::function<void(std::string_view name, const platform::Variant& value)>& each,
                               std::optional<std::vector<std::string>>* reply = nullptr) = 0;
  // The variables the reply of a command's transaction carries, as its layout stands now.
  virtual std::optional<std::vector<std::string>> ReplyOf(std::int32_t command, std::int32_t transaction) = 0;
  // The texts a prompt shows: a command's response code, an entry or bit of a variable, the entry
  // an enumerated variable holds now, and what an entry prompt tells of its variable.
  virtual std::optional<std::string> ResponseText(std::int32_t command, std::int32_t code) = 0;
  virtual std::optional<std::string> BitText(std::string_view variable, std::int32_t value) = 0;
  virtual std::optional<std::string> EnumeratedText(VarAttrs& variable, std::string_view language) = 0;
  virtual EntryField EntryFieldOf(VarAttrs& variable, std::string_view language) = 0;

 protected:
  ~RunPort() = default;
};

}  // namespace refhost
