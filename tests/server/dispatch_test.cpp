// Name dispatch: which entry a name reaches, what the host gets back, and what a failing builder
// leaves behind.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/keyed_collection.h"
#include "server/dispatch.h"
#include "engines/flags.h"
#include "server/forward.h"
#include "tests/support/server_fixture.h"

namespace dispatch_test {

using host::ItemKind;
using platform::Bstr;
using platform::ComPtr;
using platform::HRESULT;

// Gives the name held in the entry that was found, not the name asked for, so a caller can tell an
// exact match from a looser one. A null entry becomes nullopt. No table is passed, so this is the
// search through the list, which the test of the table by hash takes as its measure.
template <class Data>
std::optional<std::string> Match(std::span<const items::Entry<Data>> catalogue, const std::string& name) {
  const auto* e = server::Lookup(catalogue, Bstr(name));
  if (e == nullptr) return std::nullopt;
  return std::string(e->name);
}

// Each kind is looked up in its own catalogue only. Kinds that have none, such as EDIT_DISPLAY and
// WRITE_AS_ONE, fall to the default and match nothing.
std::optional<std::string> MatchKind(ItemKind kind, const std::string& name) {
  switch (kind) {
    case ItemKind::VARIABLE: return Match(items::Variables(), name);
    case ItemKind::COMMAND: return Match(items::Commands(), name);
    case ItemKind::MENU: return Match(items::Menus(), name);
    case ItemKind::METHOD: return Match(items::Methods(), name);
    case ItemKind::UNIT: return Match(items::UnitRelations(), name);
    case ItemKind::REFRESH: return Match(items::RefreshRelations(), name);
    case ItemKind::ITEM_ARRAY: return Match(items::ItemArrays(), name);
    case ItemKind::COLLECTION: return Match(items::Collections(), name);
    default: return std::nullopt;
  }
}

// Several names appear twice, once under the kind that has them and once under another:
// units_relation is a REFRESH and not a UNIT, primary_variable a COLLECTION and not an ITEM_ARRAY.
// The other refusals differ from a listed name by letter case, by a space at either end, or by an
// underscore.
TEST(Lookup, MatchesOnlyTheExactNameOfItsOwnKind) {
  struct Case {
    ItemKind kind;
    std::string name;
    bool found;
  };
  const Case cases[] = {
      {ItemKind::VARIABLE, "sensor_1_type", true},
      {ItemKind::VARIABLE, "sensor_digital_units_local", true},
      {ItemKind::VARIABLE, "operatingMode", true},
      {ItemKind::VARIABLE, "operatingmode", false},
      {ItemKind::VARIABLE, "loopcurrent", false},
      {ItemKind::VARIABLE, "percentrange", false},
      {ItemKind::VARIABLE, "upperrange_value", false},
      {ItemKind::VARIABLE, "lowerrange_value", false},
      {ItemKind::VARIABLE, "sensor1_digital_units", true},
      {ItemKind::VARIABLE, "sensor_1_digital_units", false},
      {ItemKind::VARIABLE, " sensor_1_type", false},
      {ItemKind::VARIABLE, "sensor_1_type ", false},
      {ItemKind::VARIABLE, "", false},
      {ItemKind::VARIABLE, "root_menu", false},
      {ItemKind::COMMAND, "read_pv", true},
      {ItemKind::COMMAND, "READ_PV", false},
      {ItemKind::COMMAND, "read_pv ", false},
      {ItemKind::COMMAND, "read_min_max_values", true},
      {ItemKind::COMMAND, "sensor_1_type", false},
      {ItemKind::MENU, "root_menu", true},
      {ItemKind::MENU, "hot_key", true},
      {ItemKind::MENU, "Root_menu", false},
      {ItemKind::MENU, " root_menu", false},
      {ItemKind::MENU, "__Vorn__process_variables", false},
      {ItemKind::MENU, "__Vorn__status_display", false},
      {ItemKind::MENU, "", false},
      {ItemKind::METHOD, "return_to_normal", true},
      {ItemKind::METHOD, "Return_to_normal", false},
      {ItemKind::METHOD, "return_to_normal ", false},
      {ItemKind::METHOD, "root_menu", false},
      {ItemKind::UNIT, "scaling_units_relation", true},
      {ItemKind::UNIT, "units_relation", false},
      {ItemKind::UNIT, "sensor_1_connection_relation", false},
      {ItemKind::REFRESH, "units_relation", true},
      {ItemKind::REFRESH, "scaling_units_relation", false},
      {ItemKind::REFRESH, "TC_resistance_status_111", true},
      {ItemKind::REFRESH, "tc_resistance_status_111", false},
      {ItemKind::ITEM_ARRAY, "deviceVariables", true},
      {ItemKind::ITEM_ARRAY, "devicevariables", false},
      {ItemKind::ITEM_ARRAY, "deviceVariables ", false},
      {ItemKind::ITEM_ARRAY, "primary_variable", false},
      {ItemKind::COLLECTION, "primary_variable", true},
      {ItemKind::COLLECTION, "dynamic_variables", false},
  };
  for (const auto& c : cases) {
    const auto found = MatchKind(c.kind, c.name);
    EXPECT_EQ(found.has_value(), c.found) << "'" << c.name << "' as " << host::ItemKindName(host::Code(c.kind));
    if (found) {
      // Guards against a lookup that folds case or trims spaces: it would find an entry, but one
      // whose name is not the name asked for.
      EXPECT_EQ(*found, c.name);
    }
  }
}

// The table by hash answers as the list does: each listed name, the names next to it (a prefix,
// one more letter, another letter case), and the names of every other kind.
template <class Data>
void ExpectTableAgreesWithTheList(std::span<const items::Entry<Data>> catalogue, const std::set<std::string>& others) {
  const auto table = items::ByHash<Data>();
  // At least two slots for each entry, so a table with one slot per entry is at most half full. A
  // catalogue that grows without its table fails here, before any name is tried.
  ASSERT_GE(table.slots.size(), 2 * catalogue.size());
  std::vector<std::string> probes(others.begin(), others.end());
  // The empty name is tried against every catalogue too.
  probes.emplace_back();
  for (const auto& entry : catalogue) {
    const std::string name(entry.name);
    std::string upper = name;
    // The cast to unsigned char is needed because std::toupper is undefined for a negative char
    // other than EOF.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // For hot_key the probes are hot_key, hot_ke, hot_key_, _hot_key and HOT_KEY. One of these may
    // itself be a listed name, or equal the original where it has no small letters, so no probe is
    // assumed to miss; only agreement with the list is asked for.
    probes.insert(probes.end(), {name, name.substr(0, name.size() - 1), name + "_", "_" + name, upper});
  }
  for (const auto& probe : probes) {
    // The results are compared as pointers: both ways must reach the very same entry, or both must
    // give null. Two entries of equal name would not pass for each other.
    EXPECT_EQ(server::Lookup(catalogue, Bstr(probe), table), server::Lookup(catalogue, Bstr(probe))) << probe;
  }
}

// Calls `each` with every catalogue.
template <class Each>
void ForEachCatalogue(Each each) {
  // The catalogues are spans of different entry types, so the callable must be generic, such as a
  // lambda taking auto. A new kind with a catalogue has to be added here and in MatchKind to be
  // covered.
  each(items::Variables());
  each(items::Commands());
  each(items::Menus());
  each(items::Methods());
  each(items::UnitRelations());
  each(items::RefreshRelations());
  each(items::ItemArrays());
  each(items::Collections());
}

TEST(Lookup, TheTableByHashFindsWhatTheListFinds) {
  // Two passes are needed: the names of all kinds are gathered first, so that each catalogue, the
  // first one included, is then probed with the names of all the others.
  std::set<std::string> all;
  ForEachCatalogue([&all](auto catalogue) {
    for (const auto& e : catalogue) all.emplace(e.name);
  });
  ForEachCatalogue([&all](auto catalogue) { ExpectTableAgreesWithTheList(catalogue, all); });
}

TEST(Lookup, NamesAreUniqueWithinAKindAndApartBetweenSiblingKinds) {
  // Returns the set of names and reports each duplicate on the way, when insert says the name was
  // already there. EXPECT is used because an ASSERT returns without a value, which a lambda that
  // returns a set does not allow.
  auto names = [](auto catalogue) {
    std::set<std::string> out;
    for (const auto& e : catalogue) EXPECT_TRUE(out.insert(std::string(e.name)).second) << e.name;
    return out;
  };
  const auto units = names(items::UnitRelations());
  const auto refresh = names(items::RefreshRelations());
  const auto arrays = names(items::ItemArrays());
  const auto collections = names(items::Collections());
  // These four are called only for the duplicate check inside; their sets are dropped, since they
  // are not compared with another kind.
  names(items::Variables());
  names(items::Commands());
  names(items::Menus());
  names(items::Methods());
  // One direction is enough: if no unit relation is named in the refresh relations, no refresh
  // relation is named in the unit relations. The same holds for arrays and collections below.
  for (const auto& n : units) EXPECT_FALSE(refresh.contains(n)) << n;
  for (const auto& n : arrays) EXPECT_FALSE(collections.contains(n)) << n;
}

// A stand-in builder that touches the attribute object, so that failures have something to hit:
// the class set is fetched and cleared, then the handling flags.
ComPtr<host::IVarAttrs> ClearingBuilder(engines::Context context, ComPtr<host::IVarAttrs>& Obj) {
  ComPtr<host::IClassSet> set;
  // Need turns an empty Obj into a thrown E_POINTER, and Check turns a failed status into an
  // exception, so a failure at any step leaves the builder at once and what was set before it
  // stays.
  engines::Check(engines::Need(Obj)->GetClassSet(set.Put()));
  // The class set is cleared before the handling flags, and the failure test relies on this order:
  // it works out from the number of the failing call which entries were already cleared.
  engines::ResetClassSet(context, set);
  engines::ResetHandling(context, Obj);
  return Obj;
}

// Counts the runs of CountingBuilder. It is shared by the tests of this program, so a test that
// reads it sets it to 0 first.
int g_calls = 0;
ComPtr<host::IVarAttrs> CountingBuilder(engines::Context, ComPtr<host::IVarAttrs>& Obj) {
  ++g_calls;
  return Obj;
}
// Placed in kFake behind the other entry named counting, so that a dispatch that went on to the
// second of two equal names would end in E_FAIL.
ComPtr<host::IVarAttrs> FailingBuilder(engines::Context, ComPtr<host::IVarAttrs>&) {
  throw engines::HostFailure{platform::E_FAIL};
}
// Uses nothing but the kernel, so a null kernel is the one thing that can make it fail; Obj is
// handed back untouched.
ComPtr<host::IVarAttrs> KernelBuilder(engines::Context context, ComPtr<host::IVarAttrs>& Obj) {
  engines::Need(context.Kernel);
  return Obj;
}

// Fake items whose data are their builder.
using FakeBuilder = ComPtr<host::IVarAttrs> (*)(engines::Context, ComPtr<host::IVarAttrs>&);
// An entry points to its data and does not contain it, so each builder pointer needs a named
// object of static lifetime whose address can be taken in a constant expression.
constexpr FakeBuilder kClearing = &ClearingBuilder;
constexpr FakeBuilder kCounting = &CountingBuilder;
constexpr FakeBuilder kFailing = &FailingBuilder;
constexpr FakeBuilder kKernel = &KernelBuilder;
// The order matters: the two entries named counting must stand with the working one first, and the
// test of the table by hash refers to positions 1 and 4.
constexpr items::Entry<FakeBuilder> kFake[] = {
    {"clearing", &kClearing}, {"counting", &kCounting}, {"counting", &kFailing},
    {"failing", &kFailing},   {"kernel", &kKernel},
};

// Has the form ForwardCompute expects of a dispatcher. The engine is what DispatchAttrs applies to
// the data of the matching entry; here the data are the builder, so the engine just calls it.
ComPtr<host::IVarAttrs> FakeDispatch(engines::Context context, Bstr& Name, ComPtr<host::IVarAttrs>& Obj) {
  const auto engine = [](const FakeBuilder& build, engines::Context c, ComPtr<host::IVarAttrs>& obj) {
    return build(c, obj);
  };
  return server::DispatchAttrs(std::span<const items::Entry<FakeBuilder>>(kFake), engine, context, Name, Obj);
}

class Dispatch : public testing_support::ServerTest {
 protected:
  // FreshAttrs gives the object in a general form, so it is asked for the variable interface the
  // builders take.
  ComPtr<host::IVarAttrs> Fresh(const char* name) {
    return host->FreshAttrs(ItemKind::VARIABLE, name).TryAs<host::IVarAttrs>();
  }
  // Takes the same way as a request of the host: the builder's exceptions come back as a status
  // and its object through the result pointer. The kernel is a parameter so that a test can leave
  // it out, while the model is the fixture's.
  HRESULT Forward(const char* name, ComPtr<host::IVarAttrs>& obj, ComPtr<host::IVarAttrs>& result,
                  host::IKernel* kernel) {
    Bstr n(name);
    return server::ForwardCompute<host::IVarAttrs>(&FakeDispatch, {kernel, host->Model()}, n, obj.Ref(), result.Put());
  }
};

TEST_F(Dispatch, TheFirstEqualNameRunsItsBuilderOnce) {
  auto obj = Fresh("counting");
  ComPtr<host::IVarAttrs> result;
  g_calls = 0;
  ASSERT_EQ(Forward("counting", obj, result, host->KernelObject()), platform::S_OK);
  EXPECT_EQ(g_calls, 1);
  // The builder returned Obj itself, so the host must get that same object and not a copy.
  EXPECT_EQ(result.Get(), obj.Get());
}

// Every call of a builder failed in turn: the status comes back unchanged, the result is null,
// the host's Obj still holds its object with what was set before the failure.
TEST_F(Dispatch, AFailingBuilderLeavesObjAndReturnsNoObject) {
  // Differs from E_FAIL and E_POINTER, so its return shows that the host's own status is passed on
  // and not replaced by a general one.
  constexpr HRESULT kStatus = platform::Status(0x80041234);
  // A full run makes 16 calls: the first fetches the class set, calls 2 to 14 clear its 13
  // entries, and two more follow. Each call is made to fail once.
  for (std::uint64_t n = 1; n <= 16; ++n) {
    auto obj = Fresh("clearing");
    auto* held = obj.Get();
    ComPtr<host::IVarAttrs> result;
    // Starts the record afresh, so that the count below covers this run alone.
    host->Rec().ClearCalls();
    host->Rec().FailNth(n, kStatus);
    ASSERT_EQ(Forward("clearing", obj, result, host->KernelObject()), kStatus) << "call " << n;
    EXPECT_EQ(result.Get(), nullptr);
    EXPECT_EQ(obj.Get(), held);
    // The failing call is recorded as well, and nothing may be called after it; a builder that
    // carried on or tidied up would give more than n.
    EXPECT_EQ(host->Rec().Calls().size(), n);
    // Entries cleared before the failing call stay cleared.
    const auto& entries = refhost::Impl<refhost::VarAttrs>(obj.Get())->Classes().Entries();
    // Entry i is cleared by call i + 2, so it has a value only if that call came before the
    // failing one. With n = 4, calls 2 and 3 cleared entries 0 and 1, call 4 failed on entry 2,
    // and entries 2 to 12 are still unset.
    for (std::uint64_t i = 0; i < 13; ++i) EXPECT_EQ(entries[i].has_value(), i + 2 < n) << "entry " << i;
  }
  auto obj = Fresh("clearing");
  ComPtr<host::IVarAttrs> result;
  host->Rec().ClearCalls();
  ASSERT_EQ(Forward("clearing", obj, result, host->KernelObject()), platform::S_OK);
  // Proves that 16 is the whole run, so that the loop above left no call untried. If clearing
  // takes more or fewer calls, this number, the loop's limit and the entry arithmetic change
  // together.
  EXPECT_EQ(host->Rec().Calls().size(), 16u);
}

TEST_F(Dispatch, AnEmptyObjectWhereABuilderUsesItIsAFailure) {
  ComPtr<host::IVarAttrs> none;
  ComPtr<host::IVarAttrs> result;
  // The pointer to Obj is valid here but what it holds is empty, so the failure comes from the
  // builder's Need and not from a check of the parameters.
  EXPECT_EQ(Forward("clearing", none, result, host->KernelObject()), platform::E_POINTER);
  auto obj = Fresh("kernel");
  EXPECT_EQ(Forward("kernel", obj, result, nullptr), platform::E_POINTER);
  EXPECT_EQ(result.Get(), nullptr);
  // No builder runs for a name that matches nothing, so nothing is needed.
  EXPECT_EQ(Forward("nothing", none, result, nullptr), platform::S_OK);
}

TEST(Lookup, ATableByHashReachesTheFirstOfEqualNames) {
  // Being constexpr, the table is built while compiling, which also shows that HashByName can work
  // on a list with equal names.
  static constexpr auto kTable = items::HashByName(kFake);
  const std::span<const items::Entry<FakeBuilder>> fake(kFake);
  // Entries 1 and 2 have the same name, so only the address tells which of them was reached.
  EXPECT_EQ(server::Lookup(fake, Bstr("counting"), items::NameTable{kTable}), &kFake[1]);
  EXPECT_EQ(server::Lookup(fake, Bstr("kernel"), items::NameTable{kTable}), &kFake[4]);
  EXPECT_EQ(server::Lookup(fake, Bstr("zzz"), items::NameTable{kTable}), nullptr);
  EXPECT_EQ(server::Lookup(fake, Bstr(""), items::NameTable{kTable}), nullptr);
}

TEST_F(Dispatch, DuplicateNamesReachOnlyTheFirst) {
  auto obj = Fresh("counting");
  ComPtr<host::IVarAttrs> result;
  // The status alone is proof enough: the second entry named counting throws E_FAIL, so S_OK means
  // it never ran.
  EXPECT_EQ(Forward("counting", obj, result, host->KernelObject()), platform::S_OK);
}

// Through the data model: names that match nothing, for every kind.
TEST_F(Dispatch, NoMatchReturnsObjUnchangedWithoutAHostCall) {
  const ItemKind kinds[] = {ItemKind::VARIABLE, ItemKind::COMMAND,    ItemKind::MENU,
                            ItemKind::METHOD,   ItemKind::UNIT,       ItemKind::REFRESH,
                            ItemKind::ITEM_ARRAY, ItemKind::COLLECTION, ItemKind::EDIT_DISPLAY,
                            ItemKind::WRITE_AS_ONE};
  // An empty name, one not listed at all, and listed names spoilt by letter case, a trailing space
  // and a trailing underscore. Each is tried under every kind, the kinds without a catalogue
  // included.
  const char* names[] = {"", "no_such_item", "SENSOR_1_TYPE", "root_menu ", "units_relation_"};
  ASSERT_EQ(host->RegisterAll(model.Get()), platform::S_OK);
  for (const auto kind : kinds) {
    for (const char* name : names) {
      // EDIT_DISPLAY and WRITE_AS_ONE are given a variable's attributes; as no builder runs, the
      // object has only to come back the same.
      auto obj = host->FreshAttrs(kind == ItemKind::EDIT_DISPLAY || kind == ItemKind::WRITE_AS_ONE
                                      ? ItemKind::VARIABLE
                                      : kind,
                                  name);
      // Drops what the registration and the making of the object may have recorded, so that the
      // check below sees the request only.
      host->Rec().ClearCalls();
      const auto out = host->Compute(model.Get(), kind, name, obj);
      EXPECT_EQ(out.status, platform::S_OK) << name;
      EXPECT_TRUE(platform::SameObject(out.result.Get(), obj.Get())) << name;
      EXPECT_TRUE(host->Rec().Calls().empty()) << name;
    }
  }
}

TEST_F(Dispatch, KindsWithoutItemsAnswerEveryNameWithObj) {
  // The first three names are listed under other kinds, so a fallback to another catalogue would
  // show here.
  for (const char* name : {"root_menu", "sensor_1_type", "read_pv", ""}) {
    for (const auto kind : {ItemKind::EDIT_DISPLAY, ItemKind::WRITE_AS_ONE}) {
      auto obj = host->FreshAttrs(ItemKind::MENU, name);
      const auto out = host->Compute(model.Get(), kind, name, obj);
      EXPECT_EQ(out.status, platform::S_OK);
      EXPECT_TRUE(platform::SameObject(out.result.Get(), obj.Get()));
    }
  }
}

TEST_F(Dispatch, MissingOutParametersAreRefused) {
  Bstr name("sensor_1_type");
  ComPtr<host::IVarAttrs> obj = Fresh("sensor_1_type");
  ComPtr<host::IVarAttrs> result;
  // Here the pointer to Obj itself is null, unlike an empty Obj, which is refused only once a
  // builder uses it.
  EXPECT_EQ(model->ComputeVarAttrs(host->KernelObject(), host->Model(), name, nullptr, result.Put()), platform::E_POINTER);
  EXPECT_EQ(model->ComputeVarAttrs(host->KernelObject(), host->Model(), name, obj.Ref(), nullptr), platform::E_POINTER);
  platform::VariantBool valid = 0;
  EXPECT_EQ(model->ComputeVarValidity(host->KernelObject(), host->Model(), name, obj.Ref(), nullptr), platform::E_POINTER);
  // The same call with every pointer given succeeds, so the refusal above is due to the missing
  // one.
  EXPECT_EQ(model->ComputeVarValidity(host->KernelObject(), host->Model(), name, obj.Ref(), &valid), platform::S_OK);
}

TEST_F(Dispatch, ValidityHasNoRuleOfTheServer) {
  Bstr name("return_to_normal");
  auto method = host->FreshAttrs(ItemKind::METHOD, "return_to_normal").TryAs<host::IMethodAttrs>();
  auto var = Fresh("sensor_1_type");
  // Starts as false, so that a true below must have been written by the server; it is set back
  // before the second request for the same reason.
  platform::VariantBool valid = 0;
  EXPECT_EQ(model->ComputeMethodValidity(host->KernelObject(), host->Model(), name, method.Ref(), &valid), platform::S_OK);
  EXPECT_EQ(valid, platform::VARIANT_TRUE);
  valid = 0;
  EXPECT_EQ(model->ComputeVarValidity(host->KernelObject(), host->Model(), name, var.Ref(), &valid), platform::S_OK);
  EXPECT_EQ(valid, platform::VARIANT_TRUE);
  // The record is not cleared first, so this also relies on FreshAttrs recording no calls.
  EXPECT_TRUE(host->Rec().Calls().empty());
}

TEST_F(Dispatch, CompilerAttributesAreANewEmptyCollectionEachTime) {
  ComPtr<platform::IDispatch> first;
  ComPtr<platform::IDispatch> second;
  ASSERT_EQ(model->GetCompilerAttrs(first.Put()), platform::S_OK);
  ASSERT_EQ(model->GetCompilerAttrs(second.Put()), platform::S_OK);
  // A shared collection would let one host's additions turn up in the next answer.
  EXPECT_FALSE(platform::SameObject(first.Get(), second.Get()));
  for (const auto& c : {first, second}) {
    auto collection = c.TryAs<platform::IKeyedCollection>();
    ASSERT_TRUE(collection);
    // Starts at a count no collection can have, so that the 0 below must come from Count.
    std::int32_t count = -1;
    ASSERT_EQ(collection->Count(&count), platform::S_OK);
    EXPECT_EQ(count, 0);
  }
  EXPECT_EQ(model->GetCompilerAttrs(nullptr), platform::E_POINTER);
}

// Method bodies: a body runs with the caller's InAbort; an abort method's failure ends every body.
std::vector<bool> g_inAbort;
// The bodies below are lambdas without captures, kept in constants, so they can report to a test
// only through these globals. A test clears the ones it reads before its run.
std::vector<std::string> g_order;
// Read by the body of kAborting when it dispatches in turn; the test must set it before the run.
engines::Context g_context{};

// Declared ahead because the table and kAborting need each other: the table holds the address of
// kAborting, whose body searches the table. The length is not known at this point, so the spans
// give it as 3, which must be kept equal to the number of entries.
extern const items::Entry<engines::methods::Method> kFakeMethods[];
constexpr engines::methods::Method kRecording{engines::methods::Label(""), [](engines::methods::MethodRun& run) {
                                              g_order.push_back("recording");
                                              g_inAbort.push_back(run.InAbort());
                                            }};
constexpr engines::methods::Method kFailingBody{engines::methods::Label(""), [](engines::methods::MethodRun&) {
                                                // Noted before the throw, so that the order shows
                                                // the body was entered although it failed.
                                                g_order.push_back("failing");
                                                throw engines::HostFailure{platform::Status(0x80041234)};
                                              }};
// As an abort check does: each abort method through the dispatcher, with InAbort set.
constexpr engines::methods::Method kAborting{engines::methods::Label(""), [](engines::methods::MethodRun&) {
                                             g_order.push_back("aborting");
                                             // The failing one comes first, so that recording is
                                             // reached only if the failure does not end the loop.
                                             for (const char* abortMethod : {"failing", "recording"}) {
                                               Bstr name(abortMethod);
                                               platform::VariantBool inAbort = platform::VARIANT_TRUE;
                                               server::DispatchBody(std::span(kFakeMethods, 3),
                                                                    {g_context, name, 0, inAbort});
                                             }
                                           }};
constexpr items::Entry<engines::methods::Method> kFakeMethods[] = {
    {"recording", &kRecording}, {"failing", &kFailingBody}, {"aborting", &kAborting}};

TEST_F(Dispatch, BodiesGetTheCallersInAbort) {
  for (const platform::VariantBool inAbort : {platform::VARIANT_TRUE, platform::VARIANT_FALSE}) {
    g_inAbort.clear();
    Bstr name("recording");
    platform::VariantBool flag = inAbort;
    server::DispatchBody(std::span(kFakeMethods, 3), {{host->KernelObject(), host->Model()}, name, 77, flag});
    // One element and no more: the body ran once and saw the flag as a bool.
    EXPECT_EQ(g_inAbort, std::vector<bool>{inAbort != platform::VARIANT_FALSE});
    EXPECT_EQ(flag, inAbort);
  }
  g_inAbort.clear();
  // A different letter case and a trailing space match nothing, so no body runs and nothing is
  // thrown.
  for (const char* other : {"Recording", "recording "}) {
    Bstr name(other);
    platform::VariantBool flag = 0;
    server::DispatchBody(std::span(kFakeMethods, 3), {{host->KernelObject(), host->Model()}, name, 1, flag});
  }
  EXPECT_TRUE(g_inAbort.empty());
}

TEST_F(Dispatch, AFailingAbortMethodEndsTheOuterRunAndSkipsTheRest) {
  g_order.clear();
  g_context = {host->KernelObject(), host->Model()};
  Bstr name("aborting");
  platform::VariantBool inAbort = platform::VARIANT_FALSE;
  // DispatchBody lets exceptions through, so the barrier is put round it here. The failure passes
  // from the inner dispatch through the body of kAborting and the outer dispatch, and becomes a
  // status only at this point.
  const HRESULT hr = engines::Boundary([&] {
    server::DispatchBody(std::span(kFakeMethods, 3), {g_context, name, 5, inAbort});
  });
  EXPECT_EQ(hr, platform::Status(0x80041234));
  // recording is missing although it stands next in the loop, and the outer body did not go on
  // either.
  EXPECT_EQ(g_order, (std::vector<std::string>{"aborting", "failing"}));
}

TEST_F(Dispatch, ExecuteMethodBodyWithAnUnknownNameSucceedsWithoutAHostCall) {
  for (const char* n : {"", "Return_to_normal", "return_to_normal ", "sensor_1_type"}) {
    Bstr name(n);
    platform::VariantBool inAbort = platform::VARIANT_TRUE;
    EXPECT_EQ(model->ExecuteMethodBody(host->KernelObject(), host->Model(), name, 3, inAbort), platform::S_OK);
    // The flag and the name are passed as variables of the caller, so both are checked to come
    // back as they were given.
    EXPECT_EQ(inAbort, platform::VARIANT_TRUE);
    EXPECT_EQ(name, n);
  }
  EXPECT_TRUE(host->Rec().Calls().empty());
}

}  // namespace dispatch_test
