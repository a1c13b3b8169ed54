// The item list of a menu and its items.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "refhost/object.h"
#include "host/attrs.h"

namespace refhost {

class MenuItem final : public HostObject<host::IMenuItem> {
 public:
  explicit MenuItem(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "MenuItem") {}
  HRESULT SetReference(host::IItemRef* Ref) override;
  HRESULT SetQualifier(std::int32_t& Qualifier, VariantBool Flag) override;

  // Ask this before Reference(): the mark, and not a null pointer, tells whether a reference was
  // set, and Dump goes by it too.
  bool ReferenceSet() const { return reference_.set; }
  const ComPtr<host::IItemRef>& Reference() const { return reference_.value; }
  // DISPLAY_VALUE, READ_ONLY; unset is the host's default.
  const std::array<std::optional<bool>, 2>& Qualifiers() const { return qualifiers_; }
  json Dump() const override;

 private:
  Marked<ComPtr<host::IItemRef>> reference_;
  // Three states each: an empty slot was left alone, which is not the same as one holding false.
  std::array<std::optional<bool>, 2> qualifiers_;
};

class MenuItemList final : public HostObject<host::IMenuItemList> {
 public:
  explicit MenuItemList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "MenuItemList") {}
  HRESULT Add(host::IMenuItem** Item, std::int32_t& Before, std::int32_t& After) override;
  const std::vector<ComPtr<host::IMenuItem>>& Items() const { return items_; }
  json Dump() const override;

 private:
  // Each entry holds its own reference, so an item lives at least as long as its place here. Add
  // refuses null, and an item added twice is listed twice.
  std::vector<ComPtr<host::IMenuItem>> items_;
};

}  // namespace refhost
