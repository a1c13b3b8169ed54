/*
 * Turns a variable's list of operations into host calls on one attribute object. Build passes the
 * list to Run, which hands the ops in order to RunOne; that does the plain attributes itself and
 * sends type settings, entries, bits and index types to their own functions. An If op goes back
 * into Run with the list its condition picks. Ops pass nothing to each other except through the
 * object being filled, so their order in the definition decides what a later op finds or
 * overwrites.
 */
#include "engines/variables.h"

#include <utility>

#include "engines/refs.h"
#include "engines/flags.h"

namespace engines::vars {

namespace {

using host::IVarType;
using platform::Bstr;
using platform::ComPtr;

// Inlined: it stands before most of the type calls.
[[gnu::always_inline]] inline platform::ComPtr<IVarType> TypeOf(const ComPtr<host::IVarAttrs>& Obj) {
  ComPtr<IVarType> type;
  Check(Need(Obj)->GetVarType(type.Put()));
  Need(type);
  return type;
}

// The description of entry `value` of a code-table variable: a new reference and a new
// resolution every time; a missing table or entry ends the request.
Bstr CopiedDescription(host::IKernel* Kernel, std::string_view table, std::int32_t value) {
  // Each step uses the pointer the step before filled: variable, item, attributes, type, entry,
  // text. The lookup is among enum entries even when the caller describes a bit, so a bit with
  // mask 4 takes the text of enum entry 4.
  auto var = ResolveVariable(Kernel, table);
  ComPtr<host::IItem> item;
  Check(var->GetItem(item.Put()));
  ComPtr<host::IVarAttrs> attrs;
  Check(Need(item)->GetVarAttrs(attrs.Put()));
  ComPtr<IVarType> type;
  Check(Need(attrs)->GetVarType(type.Put()));
  ComPtr<host::IEnumEntry> entry;
  Check(Need(type)->GetEnumEntry(value, entry.Put()));
  Bstr text;
  Check(Need(entry)->GetDescription(&text));
  return text;
}

// Description and help of an entry or a bit.
template <class Entry>
void Describe(const Op& op, const ComPtr<Entry>& entry, host::IKernel* Kernel) {
  // A non-empty copyFrom wins and op.text is then ignored; CopyFrom(table) leaves the text empty
  // anyway.
  Bstr text = op.copyFrom.empty() ? Bstr(op.text) : CopiedDescription(Kernel, op.copyFrom, op.value);
  Check(entry->SetDescription(std::move(text)));
  Check(entry->SetHelp(Bstr(op.help)));
}

// The entry stores its value in 16 bits while the type is keyed by the full 32-bit value, so the
// two agree only from -32768 to 32767.
void EnumEntry(const Op& op, host::IKernel* Kernel, const ComPtr<host::IVarAttrs>& Obj) {
  auto entry = engines::Create<host::IEnumEntry>(host::CLSID_EnumEntry);
  Check(entry->SetValue(static_cast<std::int16_t>(op.value)));
  Describe(op, entry, Kernel);
  Check(TypeOf(Obj)->SetEnumEntry(op.value, entry.Ref()));
}

// Used only after BitEnumEntry has given the entry a status object; a plain bit has its status set
// to null and does not come here.
ComPtr<host::IBitEnumStatus> StatusOf(const ComPtr<host::IBitEnumEntry>& entry) {
  ComPtr<host::IBitEnumStatus> status;
  Check(entry->GetStatus(status.Put()));
  Need(status);
  return status;
}

void BitEnumEntry(const Op& op, host::IKernel* Kernel, const ComPtr<host::IVarAttrs>& Obj) {
  auto entry = engines::Create<host::IBitEnumEntry>(host::CLSID_BitEnumEntry);
  Check(entry->SetValue(op.value));
  Describe(op, entry, Kernel);
  Check(entry->SetAction(nullptr));
  Check(entry->SetClassSet(nullptr));
  // The flag decides, not the length of op.status: a status bit with no items still gets a status
  // object and an output class list.
  if (!op.hasStatus) {
    Check(entry->SetStatus(nullptr));
  } else {
    {
      auto status = engines::Create<host::IBitEnumStatus>(host::CLSID_BitEnumStatus);
      Check(entry->SetStatus(status.Get()));
    }
    {
      auto status = StatusOf(entry);
      // The list has to be in place before the loop below, which fetches it back from the status
      // for every output class it adds.
      auto list = engines::Create<host::IOutputClassList>(host::CLSID_OutputClassList);
      Check(status->SetOutputClasses(list.Get()));
    }
    for (const StatusItem& item : op.status) {
      if (!item.output) {
        std::int32_t index = item.code;
        Check(StatusOf(entry)->SetStatusClass(index, platform::VARIANT_TRUE));
        continue;
      }
      // Both flags are written even when false, so OC(k, true, false) sets MANUAL true and BAD
      // false before the object joins the list.
      auto output = engines::Create<host::IOutputClass>(host::CLSID_OutputClass);
      Check(output->SetKind(item.code));
      std::int32_t manual = host::Code(host::OutputClassFlag::MANUAL);
      Check(output->SetFlag(manual, platform::ToVariantBool(item.manual)));
      std::int32_t bad = host::Code(host::OutputClassFlag::BAD);
      Check(output->SetFlag(bad, platform::ToVariantBool(item.bad)));
      auto status = StatusOf(entry);
      ComPtr<host::IOutputClassList> list;
      Check(status->GetOutputClasses(list.Put()));
      Check(Need(list)->Add(output.Ref()));
    }
  }
  // The entry joins the type last, once its description and status are complete, under its mask as
  // key.
  Check(TypeOf(Obj)->SetBitEnumEntry(op.value, entry.Ref()));
}

// The indexed array and the valid indexes: the index of every element of the array, in the
// order the host enumerates them.
void IndexType(std::string_view arrayName, host::IKernel* Kernel, const ComPtr<host::IVarAttrs>& Obj) {
  auto ref = NewRef(arrayName, host::ItemKind::ITEM_ARRAY);
  ComPtr<host::IArrayAttrs> resolved;
  Check(Need(Kernel)->ResolveItemArray(ref.Ref(), resolved.Put()));
  ComPtr<host::IItem> item;
  Check(Need(resolved)->GetItem(item.Put()));
  Need(item);
  {
    auto type = TypeOf(Obj);
    ComPtr<host::IArrayAttrs> array;
    Check(item->GetArrayAttrs(array.Put()));
    Check(type->SetIndexedArray(array.Ref()));
  }
  {
    auto type = TypeOf(Obj);
    // The new list goes onto the type before the elements are read, because the loop adds to
    // whatever GetValidIndexes returns. An array without elements leaves this list as it is.
    auto list = engines::Create<host::IValueList>(host::CLSID_ValueList);
    Check(type->SetValidIndexes(list.Ref()));
  }
  ComPtr<host::IArrayElementList> elements;
  {
    // The elements come from the array read back from the type, so SetIndexedArray must already
    // have run.
    auto type = TypeOf(Obj);
    ComPtr<host::IArrayAttrs> array;
    Check(type->GetIndexedArray(array.Put()));
    Check(Need(array)->GetElements(elements.Put()));
    Need(elements);
  }
  ComPtr<platform::IEnumVariant> each;
  Check(elements->NewEnum(each.Put()));
  Need(each);
  for (;;) {
    platform::Variant next;
    std::uint32_t fetched = 0;
    Check(each->Next(1, &next, &fetched));
    // The count ends the loop, not the return code: at the end of an enumeration Next returns
    // S_FALSE, which is not a failure code.
    if (fetched == 0) break;
    ComPtr<host::IArrayElement> element;
    // Only a non-null object can be asked for IArrayElement; any other element stops the run with
    // a type mismatch.
    if (next.Vt() != platform::VT_DISPATCH || next.GetDispatch() == nullptr) throw engines::HostFailure{platform::DISP_E_TYPEMISMATCH};
    Check(next.GetDispatch()->QueryInterface(host::IArrayElement::iid, reinterpret_cast<void**>(element.Put())));
    auto type = TypeOf(Obj);
    ComPtr<host::IValueList> valid;
    Check(type->GetValidIndexes(valid.Put()));
    std::int16_t index = 0;
    Check(element->GetIndex(&index));
    platform::Variant value = platform::Variant::I2(index);
    Check(Need(valid)->Add(value));
  }
}

// Declared ahead because RunOne and Run call each other through the If op.
void Run(Definition def, Context context, ComPtr<host::IVarAttrs>& Obj);

// An op on the variable's type object: its code (which makes the object for the types the host
// does not), size, formats, limits and largest values.
void RunTypeOp(const Op& op, ComPtr<host::IVarAttrs>& Obj) {
  switch (op.kind) {
    case OpKind::TypeCode: {
      // These two codes put a new type object in place of the current one, so a size, format or
      // limit set earlier would stay behind on the old object. TypeCode therefore belongs before
      // the other type ops. For other codes the object already on Obj is kept.
      if (op.value == host::Code(VarTypeCode::FLOAT) || op.value == host::Code(VarTypeCode::INTEGER)) {
        auto type = engines::Create<IVarType>(host::CLSID_VarType);
        Check(Need(Obj)->SetVarType(type.Get()));
      }
      std::int32_t code = op.value;
      Check(TypeOf(Obj)->SetTypeCode(code));
      return;
    }
    case OpKind::Size: {
      std::int16_t size = static_cast<std::int16_t>(op.value);
      Check(TypeOf(Obj)->SetSize(size));
      return;
    }
    case OpKind::NumericDefaults: {
      // This writes both formats, so a DisplayFormat or EditFormat op takes effect only when it
      // comes after this one.
      platform::Variant one = platform::Variant::I2(1);
      Check(TypeOf(Obj)->SetScalingFactor(one));
      Bstr display("%G");
      Check(TypeOf(Obj)->SetDisplayFormat(display));
      Bstr edit("%G");
      Check(TypeOf(Obj)->SetEditFormat(edit));
      std::int16_t reserved = 0;
      Check(TypeOf(Obj)->SetReserved(reserved));
      return;
    }
    case OpKind::DisplayFormat: {
      Bstr format(op.text);
      Check(TypeOf(Obj)->SetDisplayFormat(format));
      return;
    }
    case OpKind::EditFormat: {
      Bstr format(op.text);
      Check(TypeOf(Obj)->SetEditFormat(format));
      return;
    }
    case OpKind::MinValue:
    case OpKind::MaxValue: {
      // Both limits go to range 0. The variant follows the Number: Num(100) is sent as I2,
      // Num(40000) as I4 and Num(0.5) as R8.
      std::int32_t range = 0;
      platform::Variant value = ToVariant(op.number);
      auto type = TypeOf(Obj);
      Check(op.kind == OpKind::MinValue ? type->SetMinValue(range, value) : type->SetMaxValue(range, value));
      return;
    }
    case OpKind::LargestEnum: {
      // The value comes from the definition and is not worked out from the entries, so whoever
      // adds an entry must keep it in step.
      std::int32_t largest = op.value;
      Check(TypeOf(Obj)->SetLargestEnumValue(largest));
      return;
    }
    case OpKind::LargestBit: {
      std::int32_t largest = op.value;
      Check(TypeOf(Obj)->SetLargestBitValue(largest));
      return;
    }
    default: return;
  }
}

void RunOne(const Op& op, Context context, ComPtr<host::IVarAttrs>& Obj) {
  switch (op.kind) {
    case OpKind::Label: Check(Need(Obj)->SetLabel(Bstr(op.text))); return;
    case OpKind::Help: Check(Need(Obj)->SetHelp(Bstr(op.text))); return;
    case OpKind::Classes: {
      {
        ComPtr<host::IClassSet> set;
        Check(Need(Obj)->GetClassSet(set.Put()));
        engines::ResetClassSet(context, set);
      }
      // The set was reset once, above; each code then fetches the set again and turns on one
      // class.
      for (const std::int32_t code : op.codes) {
        ComPtr<host::IClassSet> set;
        Check(Obj->GetClassSet(set.Put()));
        std::int32_t index = code;
        Check(Need(set)->SetClass(index, platform::VARIANT_TRUE));
      }
      return;
    }
    case OpKind::Handling:
    case OpKind::HandlingFlags: {
      // Only Handling resets, so it must precede any HandlingFlags op whose flags are to last.
      // With no codes the loop does nothing.
      if (op.kind == OpKind::Handling) engines::ResetHandling(context, Obj);
      for (const std::int32_t code : op.codes) {
        std::int32_t flag = code;
        Check(Need(Obj)->SetHandling(flag, platform::VARIANT_TRUE));
      }
      return;
    }
    case OpKind::TypeCode:
    case OpKind::Size:
    case OpKind::NumericDefaults:
    case OpKind::DisplayFormat:
    case OpKind::EditFormat:
    case OpKind::MinValue:
    case OpKind::MaxValue:
    case OpKind::LargestEnum:
    case OpKind::LargestBit: RunTypeOp(op, Obj); return;
    case OpKind::Entry: EnumEntry(op, context.Kernel, Obj); return;
    case OpKind::BitEntry: BitEnumEntry(op, context.Kernel, Obj); return;
    case OpKind::IndexArray: IndexType(op.text, context.Kernel, Obj); return;
    case OpKind::Validity: {
      // The condition is evaluated between the two calls, so a false one gives true first and then
      // false. Without a condition the variable stays valid.
      Check(Need(Obj)->SetValidity(platform::VARIANT_TRUE));
      if (!op.cond.empty()) {
        const bool valid = Holds(op.cond, context.Kernel);
        Check(Obj->SetValidity(platform::ToVariantBool(valid)));
      }
      return;
    }
    case OpKind::EditAction: {
      // Each op sets a new list holding one method, so a second EditAction replaces the first
      // instead of adding to it.
      auto list = engines::Create<host::IItemRefList>(host::CLSID_ItemRefList);
      auto ref = NewRef(op.text, host::ItemKind::METHOD);
      std::int32_t before = 1;
      std::int32_t after = 0;
      Check(list->Add(ref.Ref(), before, after));
      Check(Need(Obj)->SetEditActions(list.Get()));
      return;
    }
    case OpKind::ConstantUnit: Check(Need(Obj)->SetConstantUnit(Bstr(op.text))); return;
    // The condition is evaluated when the op is reached, after the earlier ops have run. The
    // chosen list works on the same Obj, an empty one does nothing, and the ops after the If then
    // go on.
    case OpKind::If: Run(Holds(op.cond, context.Kernel) ? op.then : op.otherwise, context, Obj); return;
  }
}

// An exception from an op ends the run there; what earlier ops did to Obj stays, since nothing
// here undoes it.
void Run(Definition def, Context context, ComPtr<host::IVarAttrs>& Obj) {
  for (const Op& op : def) RunOne(op, context, Obj);
}

}  // namespace

platform::Variant ToVariant(const Number& n) {
  switch (n.kind) {
    // The cast loses nothing for a Number made by Num, which picks I2 only within 16 bits: 32767
    // goes as I2, 32768 as I4.
    case Number::Kind::I2: return platform::Variant::I2(static_cast<std::int16_t>(n.whole));
    case Number::Kind::I4: return platform::Variant::I4(n.whole);
    case Number::Kind::R8: return platform::Variant::R8(n.real);
  }
  return {};
}

// The returned pointer refers to the same object as Obj, not to a copy of it.
platform::ComPtr<host::IVarAttrs> Build(Definition def, Context context, platform::ComPtr<host::IVarAttrs>& Obj) {
  Run(def, context, Obj);
  return Obj;
}

}  // namespace engines::vars
