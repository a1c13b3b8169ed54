#include "server/registration.h"

namespace server {

namespace {

using host::ItemKind;

constexpr KindTraits<host::IVarAttrs> kVariable{host::CLSID_VarAttrs, ItemKind::VARIABLE, ListStep::None};
constexpr KindTraits<host::ICmdAttrs> kCommand{host::CLSID_CmdAttrs, ItemKind::COMMAND, ListStep::CommandList};
constexpr KindTraits<host::IMenuAttrs> kMenu{host::CLSID_MenuAttrs, ItemKind::MENU, ListStep::None};
constexpr KindTraits<host::IMethodAttrs> kMethod{host::CLSID_MethodAttrs, ItemKind::METHOD, ListStep::None};
constexpr KindTraits<host::IUnitSpecifier> kUnit{host::CLSID_UnitSpecifier, ItemKind::UNIT,
                                                ListStep::RelationList};
constexpr KindTraits<host::IRefreshSpecifier> kRefresh{host::CLSID_RefreshSpecifier, ItemKind::REFRESH,
                                                      ListStep::RelationList};
constexpr KindTraits<host::IArrayAttrs> kArray{host::CLSID_ArrayAttrs, ItemKind::ITEM_ARRAY, ListStep::None};
constexpr KindTraits<host::ICollectionAttrs> kCollection{host::CLSID_CollectionAttrs, ItemKind::COLLECTION,
                                                        ListStep::None};

}  // namespace

void RegisterVariable(host::IComponentModel* ComponentModel, platform::Bstr& Name) {
  RegisterItem(kVariable, ComponentModel, nullptr, Name);
}

void RegisterVariables(host::IComponentModel* ComponentModel, host::IItemRefList*, host::IItemRefList*) {
  ForEachNameCopy(items::NameTexts<engines::vars::Definition>(),
                  [ComponentModel](platform::Bstr& name) { RegisterVariable(ComponentModel, name); });
}

void RegisterCommands(host::IComponentModel* ComponentModel, host::IItemRefList* CommandList,
                      host::IItemRefList*) {
  RegisterCatalogue(items::NameTexts<engines::cmds::Command>(), kCommand, ComponentModel, CommandList);
}

void RegisterMenus(host::IComponentModel* ComponentModel, host::IItemRefList*, host::IItemRefList*) {
  RegisterCatalogue(items::NameTexts<engines::menus::Menu>(), kMenu, ComponentModel, nullptr);
}

void RegisterEditDisplays(host::IComponentModel*, host::IItemRefList*, host::IItemRefList*) {}

void RegisterMethods(host::IComponentModel* ComponentModel, host::IItemRefList*, host::IItemRefList*) {
  RegisterCatalogue(items::NameTexts<engines::methods::Method>(), kMethod, ComponentModel, nullptr);
}

void RegisterRelations(host::IComponentModel* ComponentModel, host::IItemRefList*,
                       host::IItemRefList* RelationList) {
  RegisterCatalogue(items::NameTexts<engines::groups::UnitRelation>(), kUnit, ComponentModel, RelationList);
  RegisterCatalogue(items::NameTexts<engines::groups::RefreshRelation>(), kRefresh, ComponentModel, RelationList);
}

void RegisterArrays(host::IComponentModel* ComponentModel, host::IItemRefList*, host::IItemRefList*) {
  RegisterCatalogue(items::NameTexts<engines::groups::ItemArray>(), kArray, ComponentModel, nullptr);
}

void RegisterCollections(host::IComponentModel* ComponentModel, host::IItemRefList*, host::IItemRefList*) {
  RegisterCatalogue(items::NameTexts<engines::groups::Collection>(), kCollection, ComponentModel, nullptr);
}

}  // namespace server
