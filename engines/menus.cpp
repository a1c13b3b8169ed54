/*
 * Builds a menu in three steps: the label, a new item list, then the items in table order. Run
 * walks the table and calls itself for the branch an If selects, while AddItem makes one host item
 * and appends it. Conditions are evaluated during the build, so the menu reflects the variables'
 * values at that moment.
 */
#include "engines/menus.h"

#include "engines/refs.h"

namespace engines::menus {

namespace {

using platform::ComPtr;

void AddItem(const MenuOp& op, Context context, const ComPtr<host::IMenuAttrs>& Obj) {
  auto item = engines::Create<host::IMenuItem>(host::CLSID_MenuItem);
  ComPtr<host::IItemRef> ref = op.kind == MenuOp::Kind::Item ? NewRef(op.name, op.itemKind)
                                                             : Resolve(op.runtime, kMenuItemRefs, context);
  Check(item->SetReference(ref.Get()));
  // The qualifiers are separate bits, so an item may have both; DISPLAY_VALUE is then set before
  // READ_ONLY.
  if (op.qualifiers & DISPLAY_VALUE) {
    std::int32_t q = host::Code(host::MenuItemQualifier::DISPLAY_VALUE);
    Check(item->SetQualifier(q, platform::VARIANT_TRUE));
  }
  if (op.qualifiers & READ_ONLY) {
    std::int32_t q = host::Code(host::MenuItemQualifier::READ_ONLY);
    Check(item->SetQualifier(q, platform::VARIANT_TRUE));
  }
  ComPtr<host::IMenuItemList> list;
  Check(Obj->GetMenuItems(list.Put()));
  std::int32_t before = 0;
  std::int32_t after = 0;
  Check(Need(list)->Add(item.Ref(), before, after));
}

void Run(std::span<const MenuOp> ops, Context context, const ComPtr<host::IMenuAttrs>& Obj) {
  for (const MenuOp& op : ops) {
    if (op.kind == MenuOp::Kind::If) {
      // The condition is evaluated when its turn comes, after the items before it were added. An
      // empty otherwise branch adds nothing.
      Run(Holds(op.cond, context.Kernel) ? op.then : op.otherwise, context, Obj);
    } else {
      AddItem(op, context, Obj);
    }
  }
}

}  // namespace

platform::ComPtr<host::IMenuAttrs> Build(const Menu& menu, Context context, platform::ComPtr<host::IMenuAttrs>& Obj) {
  Need(Obj);
  if (menu.labelKind == Menu::LabelKind::Fixed) {
    Check(Obj->SetLabel(platform::Bstr(menu.label)));
  } else if (menu.labelKind == Menu::LabelKind::Conditional) {
    Check(Obj->SetLabel(platform::Bstr("")));
    for (const LabelCase& c : menu.cases) {
      // The empty test must come first, because Holds throws on an empty condition. The first case
      // that holds wins; if none does, the label stays empty.
      if (c.cond.empty() || Holds(c.cond, context.Kernel)) {
        Check(Obj->SetLabel(platform::Bstr(c.text)));
        break;
      }
    }
  }
  {
    auto list = engines::Create<host::IMenuItemList>(host::CLSID_MenuItemList);
    Check(Obj->SetMenuItems(list.Get()));
  }
  Run(menu.items, context, Obj);
  return Obj;
}

}  // namespace engines::menus
