// The host's services as a replay program makes them: item references and lists, the item
// collection, the error log, the component model, the kernel, the class sets, and the platform's
// enumerator and keyed collection.
#include "host/attrs.h"
#include "bench/replay_steps.h"

namespace replay::steps {

namespace {

// The run asked for by its handle: the handle the run has at each run of the program.
Built BindContext(const refhost::Call& call, Prep& prep) {
  using Context = Method<&host::IComponentModel::GetMethodContext>;
  // The generic Bind finds the target's slot and parses the recorded handle into the first
  // argument.
  Built built = Context::Bind(call, prep);
  if (!built.pack) return {};
  // The cast holds because Context::Bind makes no other kind of pack. The reference points into
  // the heap object, so it stays good when `built` is moved to the caller.
  auto& handle = std::get<0>(static_cast<Context::Data&>(*built.pack).args).value;
  // Only the handle of the current dry run can be replaced later; a call recorded with another
  // number is refused with an empty Built.
  if (handle != prep.DryHandle()) return {};
  // Get reads this value at each call, so writing the cell before a run is enough to pass that
  // run's handle.
  prep.HandleCell(&handle);
  return built;
}

// Next hands out `count` variants; the objects in them are what the calls go on with.
struct Next final : Pack {
  HRESULT (*nothing)(platform::IEnumVariant*, std::uint32_t, Variant*, std::uint32_t*) =
      &Nothing<platform::IEnumVariant*, std::uint32_t, Variant*, std::uint32_t*>;
  // items[i] belongs to outs[i]; BindNext gives both the same length.
  std::vector<Variant> items;
  std::vector<std::uint32_t> outs;
  std::uint32_t fetched = 0;
  void Outputs(std::vector<Out>& o) const override {
    for (const auto slot : outs) o.push_back({slot, IUnknown::iid});
  }
};

// The generic Method doesn't fit here: its Arg for a Variant pointer has room for one variant and
// one slot, while Next fills an array.
template <bool Empty>
HRESULT ExecNext(Machine& m, Pack& pack) {
  auto& d = static_cast<Next&>(pack);
  auto* target = static_cast<platform::IEnumVariant*>(m.slots[d.target]);
  const auto count = static_cast<std::uint32_t>(d.items.size());
  // The empty form still reads its function from the pack and passes the same arguments, but
  // leaves the items untouched.
  const HRESULT hr = Empty ? d.nothing(target, count, d.items.data(), &d.fetched)
                           : target->Next(count, d.items.data(), &d.fetched);
  // The loop goes by the count asked for, not by `fetched`; an item without an object leaves its
  // slot as it was.
  for (std::uint32_t i = 0; i < count; ++i) TakeIfObject(m, d.items[i], d.outs[i]);
  return hr;
}

Built BindNext(const refhost::Call& call, Prep& prep) {
  std::uint32_t count = 0;
  // The count is the one recorded argument; the array and the fetched number are outputs.
  if (call.args.size() != 1 || !ParseScalar(call.args[0], count)) return {};
  auto data = std::make_unique<Next>();
  const auto target = prep.Use(call.object, platform::IEnumVariant::iid);
  if (!target) return {};
  data->target = *target;
  data->items.resize(count);
  // Slots are claimed before the items' types are known: a recorded Next of 3 takes three, a count
  // of 0 none.
  for (std::uint32_t i = 0; i < count; ++i) data->outs.push_back(prep.Output());
  return {std::move(data), &ExecNext<false>, &ExecNext<true>};
}

// The two entries written out by hand have the macro's shape but their own bind functions, so
// their names must be spelled as the record spells the operation.
const Operation kOperations[] = {
    REPLAY_OPERATION(host::IItemRef, Init),
    REPLAY_OPERATION(host::IItemRef, GetKind),
    REPLAY_OPERATION(host::IItemRef, GetName),
    REPLAY_OPERATION(host::IItemRefList, Add),
    REPLAY_OPERATION(host::IItem, GetItemRef),
    REPLAY_OPERATION(host::IItem, GetVarAttrs),
    REPLAY_OPERATION(host::IItem, GetArrayAttrs),
    REPLAY_OPERATION(host::IItem, GetCollectionAttrs),
    REPLAY_OPERATION(host::IItem, GetMethodAttrs),
    REPLAY_OPERATION(host::IItemCollection, Add),
    REPLAY_OPERATION(host::IItemCollection, FindItem),
    REPLAY_OPERATION(host::IErrorLog, AddError),
    REPLAY_OPERATION(host::IComponentModel, GetItems),
    REPLAY_OPERATION(host::IComponentModel, GetErrorLog),
    {"GetMethodContext", host::IComponentModel::iid, &BindContext},
    REPLAY_OPERATION(host::IKernel, ResolveVariable),
    REPLAY_OPERATION(host::IKernel, ResolveItemArray),
    REPLAY_OPERATION(host::IKernel, ResolveMethod),
    REPLAY_OPERATION(host::IKernel, ResolveElement),
    REPLAY_OPERATION(host::IKernel, ResolveMember),
    REPLAY_OPERATION(host::IClassSet, SetClass),
    REPLAY_OPERATION(host::IMethodClassSet, SetClass),
    {"Next", platform::IEnumVariant::iid, &BindNext},
    REPLAY_OPERATION(platform::IEnumVariant, Skip),
    REPLAY_OPERATION(platform::IEnumVariant, Reset),
    REPLAY_OPERATION(platform::IEnumVariant, Clone),
    REPLAY_OPERATION(platform::IKeyedCollection, Add),
    REPLAY_OPERATION(platform::IKeyedCollection, Count),
    REPLAY_OPERATION(platform::IKeyedCollection, Item),
    REPLAY_OPERATION(platform::IKeyedCollection, Remove),
    REPLAY_OPERATION(platform::IKeyedCollection, NewEnum),
    REPLAY_OPERATION(platform::IKeyedCollection, KeyAt),
};

}  // namespace

// BindContext and BindNext are local to this unit and are reached from outside through these
// entries.
std::span<const Operation> ServiceOperations() { return kOperations; }

}  // namespace replay::steps
