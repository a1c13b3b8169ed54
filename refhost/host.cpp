#include "refhost/host.h"

#include <algorithm>
#include <bit>

#include "platform/registry.h"
#include "refhost/caches.h"
#include "refhost/secrets.h"
#include "refhost/text.h"
#include "host/classes.h"

namespace refhost {

namespace {

using MakeFn = ComPtr<platform::IUnknown> (*)(const std::shared_ptr<Recorder>&);
using CreateFn = HRESULT (*)(const std::shared_ptr<Recorder>&, const Guid& riid, void** object);

template <class T>
ComPtr<platform::IUnknown> MakeObject(const std::shared_ptr<Recorder>& rec) {
  auto object = platform::Make<T>(rec);
  ComPtr<platform::IUnknown> unknown;
  (void)object.As(unknown);
  return unknown;
}

// An object the server creates: named in the record by the serial it was made with.
template <class T>
HRESULT CreateObject(const std::shared_ptr<Recorder>& rec, const Guid& riid, void** object) {
  auto made = platform::Make<T>(rec);
  rec->NameCreated(made->ObjectSerial());
  return made->QueryInterface(riid, object);
}

struct HostClass {
  Guid clsid;
  platform::Literal name;
  MakeFn make;
  CreateFn create;
};

const HostClass kClasses[] = {
    {host::CLSID_VarAttrs, "VarAttrs", &MakeObject<VarAttrs>, &CreateObject<VarAttrs>},
    {host::CLSID_CmdAttrs, "CmdAttrs", &MakeObject<CmdAttrs>, &CreateObject<CmdAttrs>},
    {host::CLSID_MenuAttrs, "MenuAttrs", &MakeObject<MenuAttrs>, &CreateObject<MenuAttrs>},
    {host::CLSID_MethodAttrs, "MethodAttrs", &MakeObject<MethodAttrs>, &CreateObject<MethodAttrs>},
    {host::CLSID_UnitSpecifier, "UnitSpecifier", &MakeObject<UnitSpecifier>, &CreateObject<UnitSpecifier>},
    {host::CLSID_RefreshSpecifier, "RefreshSpecifier", &MakeObject<RefreshSpecifier>, &CreateObject<RefreshSpecifier>},
    {host::CLSID_ArrayAttrs, "ArrayAttrs", &MakeObject<ArrayAttrs>, &CreateObject<ArrayAttrs>},
    {host::CLSID_CollectionAttrs, "CollectionAttrs", &MakeObject<CollectionAttrs>, &CreateObject<CollectionAttrs>},
    {host::CLSID_ItemRef, "ItemRef", &MakeObject<ItemRef>, &CreateObject<ItemRef>},
    {host::CLSID_ItemRefList, "ItemRefList", &MakeObject<ItemRefList>, &CreateObject<ItemRefList>},
    {host::CLSID_VarType, "VarType", &MakeObject<VarType>, &CreateObject<VarType>},
    {host::CLSID_EnumEntry, "EnumEntry", &MakeObject<EnumEntry>, &CreateObject<EnumEntry>},
    {host::CLSID_BitEnumEntry, "BitEnumEntry", &MakeObject<BitEnumEntry>, &CreateObject<BitEnumEntry>},
    {host::CLSID_BitEnumStatus, "BitEnumStatus", &MakeObject<BitEnumStatus>, &CreateObject<BitEnumStatus>},
    {host::CLSID_OutputClassList, "OutputClassList", &MakeObject<OutputClassList>, &CreateObject<OutputClassList>},
    {host::CLSID_OutputClass, "OutputClass", &MakeObject<OutputClass>, &CreateObject<OutputClass>},
    {host::CLSID_ValueList, "ValueList", &MakeObject<ValueList>, &CreateObject<ValueList>},
    {host::CLSID_Transaction, "Transaction", &MakeObject<Transaction>, &CreateObject<Transaction>},
    {host::CLSID_DataItemList, "DataItemList", &MakeObject<DataItemList>, &CreateObject<DataItemList>},
    {host::CLSID_DataItem, "DataItem", &MakeObject<DataItem>, &CreateObject<DataItem>},
    {host::CLSID_ResponseCodeList, "ResponseCodeList", &MakeObject<ResponseCodeList>, &CreateObject<ResponseCodeList>},
    {host::CLSID_ResponseCode, "ResponseCode", &MakeObject<ResponseCode>, &CreateObject<ResponseCode>},
    {host::CLSID_MenuItemList, "MenuItemList", &MakeObject<MenuItemList>, &CreateObject<MenuItemList>},
    {host::CLSID_MenuItem, "MenuItem", &MakeObject<MenuItem>, &CreateObject<MenuItem>},
    {host::CLSID_CharArray, "CharArray", &MakeObject<CharArrayObject>, &CreateObject<CharArrayObject>},
    {host::CLSID_CollectionMemberList, "CollectionMemberList", &MakeObject<CollectionMemberList>, &CreateObject<CollectionMemberList>},
    {host::CLSID_CollectionMember, "CollectionMember", &MakeObject<CollectionMember>, &CreateObject<CollectionMember>},
    {host::CLSID_ArrayElementList, "ArrayElementList", &MakeObject<ArrayElementList>, &CreateObject<ArrayElementList>},
    {host::CLSID_ArrayElement, "ArrayElement", &MakeObject<ArrayElement>, &CreateObject<ArrayElement>},
    {host::CLSID_VarRefList, "VarRefList", &MakeObject<VarRefList>, &CreateObject<VarRefList>},
    {platform::CLSID_KeyedCollection, "LocalsCollection", &MakeObject<LocalsCollection>, &CreateObject<LocalsCollection>},
};

const HostClass* ClassOfKind(host::ItemKind kind) {
  switch (kind) {
    case host::ItemKind::VARIABLE: return &kClasses[0];
    case host::ItemKind::COMMAND: return &kClasses[1];
    case host::ItemKind::MENU: return &kClasses[2];
    case host::ItemKind::METHOD: return &kClasses[3];
    case host::ItemKind::UNIT: return &kClasses[4];
    case host::ItemKind::REFRESH: return &kClasses[5];
    case host::ItemKind::ITEM_ARRAY: return &kClasses[6];
    case host::ItemKind::COLLECTION: return &kClasses[7];
    default: return nullptr;
  }
}

// Runs one Compute* operation with the object as the host's Obj variable.
template <class Attrs, class Op>
Outcome Run(Op op, ComPtr<platform::IUnknown> obj, platform::Bstr& name, host::IKernel* kernel,
            host::IComponentModel* model) {
  ComPtr<Attrs> var = obj.TryAs<Attrs>();
  ComPtr<Attrs> result;
  Outcome out;
  out.status = op(kernel, model, name, var.Ref(), result.Put());
  (void)var.As(out.obj);
  (void)result.As(out.result);
  return out;
}

}  // namespace

std::optional<Guid> HostClassId(std::string_view className) {
  for (const auto& cls : kClasses) {
    if (cls.name == className) return cls.clsid;
  }
  return std::nullopt;
}

Host::Host() : rec_(std::make_shared<Recorder>()) {
  items_ = platform::Make<ItemCollection>(rec_);
  log_ = platform::Make<ErrorLog>(rec_);
  model_ = platform::Make<ComponentModel>(rec_, items_, log_);
  kernel_ = platform::Make<Kernel>(rec_, items_);
  commands_ = platform::Make<ItemRefList>(rec_);
  relations_ = platform::Make<ItemRefList>(rec_);
  Impl<ComponentModel>(model_.Get())->ServeRuns(
      [this](std::int32_t handle, const Bstr& method) { return runs_.Start(handle, method); });
  Activate();
}

void Host::Activate() {
  for (const auto cookie : cookies_) (void)platform::RevokeClassObject(cookie);
  cookies_.clear();
  for (const auto& cls : kClasses) {
    auto factory = platform::Make<platform::FunctionFactory>(
        [rec = rec_, &cls](const Guid& riid, void** object) -> HRESULT {
          if (HRESULT hr = rec->EnterCreation(cls.name); platform::Failed(hr)) return hr;
          return cls.create(rec, riid, object);
        });
    std::uint32_t cookie = 0;
    if (platform::Succeeded(platform::RegisterClassObject(cls.clsid, factory.Get(), &cookie))) cookies_.push_back(cookie);
  }
}

Host::~Host() {
  Impl<ComponentModel>(model_.Get())->ServeRuns({});
  Impl<Kernel>(kernel_.Get())->OnFirstResolve({});
  fillModel_.Reset();
  for (const auto cookie : cookies_) (void)platform::RevokeClassObject(cookie);
}

void Host::FillOnDemand(host::IDDDataModel* model) {
  ForgetKept();
  fillModel_ = ComPtr<host::IDDDataModel>::Copy(model);
  Impl<Kernel>(kernel_.Get())->OnFirstResolve([this](host::ItemKind kind, std::string_view name, platform::IUnknown* object) {
    Recorder::Pause pause(*rec_);
    ++fills_;
    (void)Compute(fillModel_.Get(), kind, name, ComPtr<platform::IUnknown>::Copy(object));
  });
}

namespace {

template <class T>
T* Registered(const ItemCollection& items, std::string_view name, host::ItemKind kind) {
  auto* object = Impl<T>(static_cast<platform::IUnknown*>(items.Find(name, kind).Get()));
  if (object != nullptr) object->MarkComputed();
  return object;
}

}  // namespace

bool Host::FixEnumeration(std::string_view variable, const std::vector<FixedEntry>& entries) {
  ForgetKept();
  auto* var = Registered<VarAttrs>(Items(), variable, host::ItemKind::VARIABLE);
  if (var == nullptr) return false;
  for (const auto& e : entries) {
    auto entry = platform::Make<EnumEntry>(rec_);
    entry->Assign(static_cast<std::int16_t>(e.value), Bstr(e.description), Bstr(e.help));
    var->Type().PutEnumEntry(e.value, entry);
  }
  return true;
}

bool Host::FixArrayItems(std::string_view array, const std::vector<ComPtr<platform::IDispatch>>& items) {
  ForgetKept();
  auto* attrs = Registered<ArrayAttrs>(Items(), array, host::ItemKind::ITEM_ARRAY);
  if (attrs == nullptr) return false;
  auto list = platform::Make<ArrayElementList>(rec_);
  for (const auto& item : items) list->Append(item);
  attrs->SetElementList(list);
  return true;
}

bool Host::FixArray(std::string_view array, const std::vector<std::int16_t>& indexes) {
  std::vector<ComPtr<platform::IDispatch>> items;
  for (const auto index : indexes) {
    auto element = platform::Make<ArrayElement>(rec_);
    element->Assign(index);
    items.push_back(ComPtr<platform::IDispatch>(ComPtr<host::IArrayElement>(element)));
  }
  return FixArrayItems(array, items);
}

namespace {

ComPtr<host::IItemRef> HostRef(const std::shared_ptr<Recorder>& rec, std::string_view name, host::ItemKind kind) {
  auto ref = platform::Make<ItemRef>(rec);
  ref->Assign(Bstr(name), host::Code(kind));
  return ComPtr<host::IItemRef>(ref);
}

}  // namespace

ComPtr<host::IItemRef> Host::NewRef(std::string_view name, host::ItemKind kind) const { return HostRef(rec_, name, kind); }

bool Host::FixArrayElements(std::string_view array, const std::vector<FixedElement>& elements) {
  std::vector<ComPtr<platform::IDispatch>> items;
  for (const auto& e : elements) {
    auto element = platform::Make<ArrayElement>(rec_);
    element->Assign(e.index);
    element->SetTarget(HostRef(rec_, e.item, e.kind));
    items.push_back(ComPtr<platform::IDispatch>(ComPtr<host::IArrayElement>(element)));
  }
  return FixArrayItems(array, items);
}

bool Host::FixCollection(std::string_view collection, const std::vector<FixedMember>& members) {
  ForgetKept();
  auto* attrs = Registered<CollectionAttrs>(Items(), collection, host::ItemKind::COLLECTION);
  if (attrs == nullptr) return false;
  std::vector<CollectionAttrs::Member> list;
  for (const auto& m : members) list.push_back({m.name, HostRef(rec_, m.item, m.kind)});
  attrs->SetMembers(std::move(list));
  return true;
}

bool Host::ResolveToNothing(std::string_view name) {
  ForgetKept();
  if (!Items().KindOf(name)) return false;
  Impl<Kernel>(kernel_.Get())->Hide(std::string(name));
  return true;
}

bool Host::MarkFilled(std::string_view name, host::ItemKind kind) {
  ForgetKept();
  auto* item = Impl<HostItem>(static_cast<platform::IUnknown*>(Items().Find(name, kind).Get()));
  if (item == nullptr) return false;
  item->MarkComputed();
  return true;
}

HRESULT Host::RegisterAll(host::IDDDataModel* model) {
  ForgetKept();
  using Init = HRESULT (host::IDDDataModel::*)(host::IComponentModel*, host::IItemRefList*, host::IItemRefList*);
  constexpr Init kInits[] = {
      &host::IDDDataModel::InitVariables,    &host::IDDDataModel::InitCommands,
      &host::IDDDataModel::InitCollections,  &host::IDDDataModel::InitMenus,
      &host::IDDDataModel::InitEditDisplays, &host::IDDDataModel::InitMethods,
      &host::IDDDataModel::InitRelations,    &host::IDDDataModel::InitArrays,
  };
  for (const auto init : kInits) {
    if (HRESULT hr = (model->*init)(Model(), CommandList(), RelationList()); platform::Failed(hr)) return hr;
  }
  return platform::S_OK;
}

ComPtr<platform::IUnknown> Host::FreshAttrs(host::ItemKind kind, std::string_view name) {
  const HostClass* cls = ClassOfKind(kind);
  if (cls == nullptr) return {};
  auto object = cls->make(rec_);
  auto ref = platform::Make<ItemRef>(rec_);
  ref->Assign(Bstr(name), host::Code(kind));
  if (auto* item = Impl<HostItem>(object.Get())) item->AttachRef(ref);
  return object;
}

Outcome Host::Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name) {
  return Compute(model, kind, name, FreshAttrs(kind, name));
}

Outcome Host::Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name,
                      ComPtr<platform::IUnknown> obj) {
  Bstr itemName(name);
  auto* k = KernelObject();
  auto* m = Model();
  auto call = [model](auto member) {
    return [model, member](auto... args) { return (model->*member)(args...); };
  };
  using DM = host::IDDDataModel;
  switch (kind) {
    case host::ItemKind::VARIABLE: return Run<host::IVarAttrs>(call(&DM::ComputeVarAttrs), obj, itemName, k, m);
    case host::ItemKind::COMMAND: return Run<host::ICmdAttrs>(call(&DM::ComputeCmdAttrs), obj, itemName, k, m);
    case host::ItemKind::MENU: return Run<host::IMenuAttrs>(call(&DM::ComputeMenuAttrs), obj, itemName, k, m);
    case host::ItemKind::METHOD:
      return Run<host::IMethodAttrs>(call(&DM::ComputeMethodAttrs), obj, itemName, k, m);
    case host::ItemKind::UNIT:
      return Run<host::IUnitSpecifier>(call(&DM::ComputeUnitSpecifier), obj, itemName, k, m);
    case host::ItemKind::REFRESH:
      return Run<host::IRefreshSpecifier>(call(&DM::ComputeRefreshSpecifier), obj, itemName, k, m);
    case host::ItemKind::ITEM_ARRAY:
      return Run<host::IArrayAttrs>(call(&DM::ComputeArrayAttrs), obj, itemName, k, m);
    case host::ItemKind::COLLECTION:
      return Run<host::ICollectionAttrs>(call(&DM::ComputeCollectionAttrs), obj, itemName, k, m);
    case host::ItemKind::EDIT_DISPLAY:
      return Run<platform::IDispatch>(call(&DM::ComputeEditDisplayAttrs), obj, itemName, k, m);
    case host::ItemKind::WRITE_AS_ONE:
      return Run<platform::IDispatch>(call(&DM::ComputeWriteAsOneSpecifier), obj, itemName, k, m);
  }
  return Outcome{platform::E_INVALIDARG, {}, {}};
}

RunOutcome Host::RunMethod(host::IDDDataModel* model, std::string_view method, User& user, Device& device,
                           bool inAbort, const RunSettings& settings) {
  auto execute = [&](std::string_view body, std::int32_t handle, bool asAbort) {
    Bstr name(body);
    VariantBool abortFlag = platform::ToVariantBool(asAbort);
    return model->ExecuteMethodBody(KernelObject(), Model(), name, handle, abortFlag);
  };
  return RunWith(
      [&](std::int32_t handle) {
        RunObject& run = runs_.At(handle);
        if (inAbort) run.RunsAsAbortMethod();
        const HRESULT hr = execute(method, handle, inAbort);
        // A method stopped by the step limit never reaches its abort check, yet what it left
        // behind (a loop fixed at 4 mA) must be undone: the host runs the abort methods itself,
        // as the check would, with a budget of their own. The run's status stays the limit's.
        if (hr != E_STEPLIMIT || inAbort || !run.LimitStoppedMethod() || run.AbortList().empty()) return hr;
        run.Note("abort methods run after the step limit");
        run.RestartSteps(settings.maxAbortSteps);
        const std::vector<std::string> list = run.AbortList();
        for (auto entry = list.begin(); entry != list.end(); ++entry) {
          const HRESULT failed = execute(*entry, handle, true);
          if (platform::Succeeded(failed)) continue;
          // What is left changed must not go unsaid: the method that failed, and those not run.
          std::string line = "abort method " + *entry + " failed with " + platform::StatusHex(failed);
          for (auto rest = std::next(entry); rest != list.end(); ++rest) {
            line += (rest == std::next(entry) ? "; not run: " : ", ") + *rest;
          }
          run.Note(std::move(line));
          break;
        }
        return hr;
      },
      user, device, settings);
}

RunOutcome Host::RunWith(const std::function<HRESULT(std::int32_t handle)>& execute, User& user, Device& device,
                         const RunSettings& settings) {
  auto run = platform::Make<RunObject>(rec_, *this, user, device, settings);
  const std::int32_t handle = runs_.Open(run);
  EndLayouts();
  if (settings.onCall) rec_->Stream(settings.onCall);
  RunOutcome out;
  out.status = execute(handle);
  run->Finish();
  if (settings.onCall) rec_->Stream({});
  runs_.Close(handle);
  EndLayouts();
  out.transcript = run->TakeTranscript();
  out.abortList = run->AbortList();
  out.end = run->End();
  out.notSent = run->NotSent();
  out.locals = run->TakeLocalsSeen();
  out.cancelCalls = run->CancelCalls();
  return out;
}

VarAttrs* Host::Variable(std::string_view name) const {
  return dynamic_cast<VarAttrs*>(Items().FindHost(name, host::ItemKind::VARIABLE));
}

VarAttrs* Host::FilledVariable(std::string_view name) {
  {
    Recorder::Pause pause(*rec_);
    (void)Impl<Kernel>(kernel_.Get())->Lookup(name, host::ItemKind::VARIABLE);
  }
  return Variable(name);
}

std::optional<std::int16_t> Host::VariableId(std::string_view name) const { return Items().VariableId(name); }

VarAttrs* Host::VariableById(std::int32_t id) const {
  const auto& variables = Items().VariableObjects();
  if (id < 1 || static_cast<std::size_t>(id) > variables.size()) return nullptr;
  return variables[static_cast<std::size_t>(id) - 1];
}

std::optional<std::string> Host::ResponseText(std::int32_t command, std::int32_t code) {
  const auto* cmd = CommandByNumber(command);
  const auto* codes = cmd != nullptr ? Impl<ResponseCodeList>(cmd->ResponseCodes().Get()) : nullptr;
  if (codes == nullptr) return std::nullopt;
  for (const auto& c : codes->Codes()) {
    const auto* rc = Impl<ResponseCode>(c.Get());
    if (rc != nullptr && rc->Value() == code) return rc->Description().Str();
  }
  return std::nullopt;
}

std::optional<std::string> Host::BitText(std::string_view variable, std::int32_t value) {
  Recorder::Pause pause(*rec_);
  const auto* var =
      Impl<VarAttrs>(Impl<Kernel>(kernel_.Get())->Lookup(variable, host::ItemKind::VARIABLE).Get());
  if (var == nullptr) return std::nullopt;
  for (const auto* entries : {&var->Type().BitEntries(), &var->Type().EnumEntries()}) {
    for (const auto& e : *entries) {
      if (e.key != value) continue;
      if (const auto* bit = Impl<BitEnumEntry>(e.object.Get())) return bit->Description().Str();
      if (const auto* entry = Impl<EnumEntry>(e.object.Get())) return entry->Description().Str();
    }
  }
  return std::nullopt;
}

std::vector<std::pair<std::int32_t, std::string>> Host::EntriesOf(VarAttrs& variable) {
  if (!variable.Computed()) (void)FilledVariable(variable.ItemName().View());
  std::vector<std::pair<std::int32_t, std::string>> entries;
  const VarType& type = variable.Type();
  const auto code = type.TypeCode();
  if (code == host::Code(host::VarTypeCode::ENUMERATED)) {
    for (const auto& e : type.EnumEntries()) {
      const auto* entry = Impl<EnumEntry>(e.object.Get());
      entries.emplace_back(e.key, entry != nullptr ? entry->Description().Str() : std::string());
    }
  } else if (code == host::Code(host::VarTypeCode::INDEX)) {
    // The elements the kernel resolves an index to, as it finds them.
    const auto* array = Impl<ArrayAttrs>(type.IndexedArray().Get());
    const auto* list = array != nullptr ? Impl<ArrayElementList>(array->Elements().Get()) : nullptr;
    if (list == nullptr) return entries;
    for (const auto& item : list->Items()) {
      const auto* element = Impl<ArrayElement>(item.Get());
      if (element != nullptr && element->Index()) entries.emplace_back(*element->Index(), element->Description().Str());
    }
  }
  return entries;
}

std::vector<std::pair<std::int32_t, std::string>> Host::BitsOf(VarAttrs& variable) {
  if (!variable.Computed()) (void)FilledVariable(variable.ItemName().View());
  std::vector<std::pair<std::int32_t, std::string>> bits;
  const VarType& type = variable.Type();
  if (type.TypeCode() != host::Code(host::VarTypeCode::BIT_ENUMERATED)) return bits;
  for (const auto& e : type.BitEntries()) {
    const auto* bit = Impl<BitEnumEntry>(e.object.Get());
    bits.emplace_back(e.key, bit != nullptr ? bit->Description().Str() : std::string());
  }
  return bits;
}

std::vector<EntryField::Range> Host::RangesOf(VarAttrs& variable) {
  if (!variable.Computed()) (void)FilledVariable(variable.ItemName().View());
  const VarType& type = variable.Type();
  // Each range by its number, from its minimum, its maximum or both.
  std::map<std::int32_t, EntryField::Range> ranges;
  auto limit = [](const Variant& value) -> std::optional<double> {
    double d = 0;
    if (platform::Failed(platform::ToR8(value.Deref(), d))) return std::nullopt;
    return d;
  };
  for (const auto& [range, value] : type.MinValues()) ranges[range].min = limit(value);
  for (const auto& [range, value] : type.MaxValues()) ranges[range].max = limit(value);
  std::vector<EntryField::Range> out;
  for (const auto& [range, limits] : ranges) {
    if (limits.min || limits.max) out.push_back(limits);
  }
  return out;
}

const std::string* Host::EntryText(const std::vector<std::pair<std::int32_t, std::string>>& entries,
                                   const Variant& value) {
  std::int32_t n = 0;
  if (value.IsEmpty() || value.IsNull() || platform::Failed(platform::ToI4(value, n))) return nullptr;
  const auto it = std::find_if(entries.begin(), entries.end(), [n](const auto& e) { return e.first == n; });
  return it == entries.end() ? nullptr : &it->second;
}

namespace {

// The texts of the bits a value sums, in the bits' order; nullopt for no value, 0, or a value with
// a bit that is none of them.
std::optional<std::string> BitsText(const std::vector<std::pair<std::int32_t, std::string>>& bits,
                                    const Variant& value) {
  std::int32_t n = 0;
  if (value.IsEmpty() || value.IsNull() || platform::Failed(platform::ToI4(value, n)) || n == 0) return std::nullopt;
  std::string shown;
  std::uint32_t left = static_cast<std::uint32_t>(n);
  for (const auto& [mask, text] : bits) {
    const auto bit = static_cast<std::uint32_t>(mask);
    if (bit == 0 || (left & bit) != bit) continue;
    left &= ~bit;
    shown += (shown.empty() ? "" : ", ") + text;
  }
  if (left != 0) return std::nullopt;
  return shown;
}

}  // namespace

std::optional<std::vector<std::pair<std::int32_t, std::string>>> Host::EnumerationEntries(VarAttrs& variable) {
  if (HoldingOf(variable).kind != Holding::Kind::Whole ||
      variable.Type().TypeCode() != host::Code(host::VarTypeCode::ENUMERATED)) {
    return std::nullopt;
  }
  return EntriesOf(variable);
}

std::optional<std::string> Host::EnumeratedText(VarAttrs& variable, std::string_view language) {
  const auto entries = EnumerationEntries(variable);
  const auto* text = entries ? EntryText(*entries, variable.CurrentValue()) : nullptr;
  if (text == nullptr) return std::nullopt;
  return InLanguage(*text, language);
}

EntryField Host::EntryFieldOf(VarAttrs& variable, std::string_view language) {
  // The entries first: the host has the variable described for them, label and unit included.
  auto entries = EntriesOf(variable);
  EntryField field;
  field.variable = variable.ItemName().Str();
  field.secret = IsSecret(field.variable);
  field.label = InLanguage(variable.LabelText().View(), language);
  field.unit = UnitOf(variable, language);
  for (auto& [value, text] : entries) field.entries.emplace_back(value, InLanguage(text, language));
  for (auto& [mask, text] : BitsOf(variable)) field.bits.emplace_back(mask, InLanguage(text, language));
  if (const Variant& now = variable.CurrentValue(); !now.IsEmpty() && !now.IsNull()) {
    // An entry or a sum of bits is shown as the list shows it: its number, which keeps it, with
    // its text or the texts of its bits.
    const auto* text = EntryText(field.entries, now);
    const auto bits = text == nullptr ? BitsText(field.bits, now) : std::nullopt;
    field.current = field.secret      ? std::string(kMasked)
                    : text != nullptr ? ShowValue(now) + ": " + *text
                    : bits            ? ShowValue(now) + ": " + *bits
                                      : ShowValue(now);
  }
  field.ranges = RangesOf(variable);
  field.holding = HoldingOf(variable);
  if (field.holding.kind == Holding::Kind::Any) field.holding = HoldingLike(variable.CurrentValue());
  return field;
}

Holding Host::HoldingOf(VarAttrs& variable) {
  if (!variable.Computed()) (void)FilledVariable(variable.ItemName().View());
  return refhost::HoldingOf(variable.Type());
}

bool Host::Hold(VarAttrs& variable, const Variant& value) {
  const Holding holding = HoldingOf(variable);
  Variant held = value.Deref();
  if (holding.kind != Holding::Kind::Any) {
    if (!Fit(holding, value, held)) return false;
  } else if (const Variant& current = variable.CurrentValue(); !current.IsEmpty() && current.Vt() != held.Vt()) {
    // A variable the server has not described keeps the kind of value it holds, where it converts.
    if (platform::Failed(platform::ChangeType(value, current.Vt(), held))) return false;
  }
  variable.SetCurrentValue(std::move(held));
  return true;
}

bool Host::SetValue(std::string_view variable, Variant value) {
  auto* var = Variable(variable);
  if (var == nullptr) return false;
  var->SetCurrentValue(std::move(value));
  return true;
}

}  // namespace refhost
