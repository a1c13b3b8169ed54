// Registration: which items each Init* announces, in which order, with which host calls, and
// where a failing host call leaves the host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/codes.h"
#include "tests/support/server_fixture.h"

namespace registration_test {

using host::ItemKind;
using platform::ComPtr;
using platform::HRESULT;
using Init = HRESULT (host::IDDDataModel::*)(host::IComponentModel*, host::IItemRefList*, host::IItemRefList*);
using DM = host::IDDDataModel;

// Runs each Init* member of the data model against a host that records its calls, then checks the
// items, references and call order that result. Cases supplies one row per kind, and
// Registration::Run invokes the row's member with the host's component model and both reference
// lists. RegisteredItems turns what the host holds into plain records, while the recorded calls
// show the sequence and where a failing walk stopped. Counts are taken from an empty host, so the
// loops over cases call FreshHost before each run.
enum class List { None, Commands, Relations };

// One row per kind of item. The total is checked exactly, names only at the sampled positions, and
// kinds at each position through kindAt.
struct KindCase {
  const char* label;
  Init init;
  std::size_t count;
  std::vector<std::pair<std::size_t, std::string>> positions;  // 1-based
  std::function<ItemKind(std::size_t)> kindAt;                 // 1-based
  List list;
};

// Takes a position it ignores, so that binding the first argument gives the shape kindAt needs for
// kinds that do not vary.
ItemKind Always(ItemKind k, std::size_t) { return k; }

std::vector<KindCase> Cases() {
  using std::placeholders::_1;
  // Relations are the only row whose kind depends on position: 1 to 14 are UNIT and 15 to 20 are
  // REFRESH. Edit displays have a count of 0, which must succeed and leave the host empty. A
  // change to a catalogue has to be matched here and in the totals written out in the call-order
  // tests.
  return {
      {"variables", &DM::InitVariables, 246,
       {{1, "sensor_1_type"}, {31, "operatingMode"}, {146, "sensor1_digital_units"}, {246, "sensor_digital_units_local"}},
       std::bind(Always, ItemKind::VARIABLE, _1), List::None},
      {"commands", &DM::InitCommands, 77,
       {{1, "read_unique_identifier"}, {2, "read_unique_identifier_with_tag"}, {3, "read_pv"}, {77, "write_loi_password"}},
       std::bind(Always, ItemKind::COMMAND, _1), List::Commands},
      {"collections", &DM::InitCollections, 19,
       {{1, "analog_io"}, {12, "tracking_4_variables"}, {13, "sensor1_measurement"}, {19, "not_used_measurement"}},
       std::bind(Always, ItemKind::COLLECTION, _1), List::None},
      {"menus", &DM::InitMenus, 66,
       {{1, "overview_k7q_both_sensors_configured"}, {64, "root_menu"}, {65, "hot_key"}, {66, "upload_variables"}},
       std::bind(Always, ItemKind::MENU, _1), List::None},
      {"edit displays", &DM::InitEditDisplays, 0, {}, std::bind(Always, ItemKind::EDIT_DISPLAY, _1), List::None},
      {"methods", &DM::InitMethods, 78,
       {{1, "return_to_normal"}, {5, "leave_fixed_current_mode"}, {75, "return_to_auto"}, {78, "method_complete"}},
       std::bind(Always, ItemKind::METHOD, _1), List::None},
      {"relations", &DM::InitRelations, 20,
       {{1, "scaling_units_relation"}, {14, "drift_limit_relation"}, {15, "sensor_1_connection_relation"},
        {18, "units_relation"}, {20, "TC_resistance_status_211"}},
       [](std::size_t i) { return i <= 14 ? ItemKind::UNIT : ItemKind::REFRESH; }, List::Relations},
      {"item arrays", &DM::InitArrays, 4,
       {{1, "dynamic_variables"}, {2, "tracking_variables"}, {3, "deviceVariables"}, {4, "burst_deviceVariables"}},
       std::bind(Always, ItemKind::ITEM_ARRAY, _1), List::None},
  };
}

struct Registered {
  std::string name;
  // The code stored in the reference, or -1 when the reference has no kind, so a missing kind
  // fails the comparison instead of reading an empty optional.
  std::int32_t refKind;
  ItemKind objectKind;
  // Not owned: it is used for identity checks only and relies on the host's item keeping the
  // reference alive.
  platform::IUnknown* ref;
};

std::vector<Registered> RegisteredItems(const refhost::Host& h) {
  std::vector<Registered> out;
  for (const auto& item : h.Items().Items()) {
    // Reaches the host's concrete class behind the interface, because the item's own kind is
    // compared separately from the kind stored in its reference.
    const auto* known = refhost::Impl<refhost::HostItem>(static_cast<platform::IUnknown*>(item.Get()));
    ComPtr<host::IItemRef> ref;
    EXPECT_EQ(item->GetItemRef(ref.Put()), platform::S_OK);
    const auto* r = refhost::Impl<refhost::ItemRef>(ref.Get());
    out.push_back({r->Name().Str(), r->Kind().value_or(-1), known->Kind(), ref.Get()});
  }
  return out;
}

class Registration : public testing_support::ServerTest {
 protected:
  // Passes both lists whatever the kind, so a member that touches a list it has no use for is
  // noticed.
  HRESULT Run(Init init) { return (model.Get()->*init)(host->Model(), host->CommandList(), host->RelationList()); }
  std::vector<std::string> Lines() { return host->Rec().Lines(); }
};

TEST_F(Registration, EachKindAnnouncesItsCatalogueInOrder) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.label);
    FreshHost();
    ASSERT_EQ(Run(c.init), platform::S_OK);
    const auto items = RegisteredItems(*host);
    // Asserted, not just expected, because the lines below index items by position. Positions
    // count from 1, hence the subtraction there and the i + 1 passed to kindAt.
    ASSERT_EQ(items.size(), c.count);
    for (const auto& [position, name] : c.positions) EXPECT_EQ(items[position - 1].name, name);
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].refKind, host::Code(c.kindAt(i + 1))) << items[i].name;
      EXPECT_EQ(items[i].objectKind, c.kindAt(i + 1)) << items[i].name;
    }

    // Commands go to CommandList, relations to RelationList, as the very references attached to
    // the items; every other kind leaves both lists alone.
    const auto& commands = host->Commands().Refs();
    const auto& relations = host->Relations().Refs();
    const auto& listed = c.list == List::Commands ? commands : relations;
    if (c.list == List::None) {
      EXPECT_TRUE(commands.empty());
      EXPECT_TRUE(relations.empty());
    } else {
      EXPECT_TRUE((c.list == List::Commands ? relations : commands).empty());
      ASSERT_EQ(listed.size(), c.count);
      for (std::size_t i = 0; i < listed.size(); ++i) {
        // Compares object identity, so a second reference with an equal name and kind would not
        // pass.
        EXPECT_TRUE(platform::SameObject(listed[i].Get(), items[i].ref)) << items[i].name;
      }
    }
    // Empty lists alone would not reveal a call that adds nothing, so the record is searched for
    // calls of other sorts on a list the kind should leave alone.
    for (const auto& call : host->Rec().Calls()) {
      if (c.list != List::Commands) {
        EXPECT_NE(call.object, host->Commands().ObjectName());
      }
      if (c.list != List::Relations) {
        EXPECT_NE(call.object, host->Relations().ObjectName());
      }
    }
  }
}

TEST_F(Registration, OneVariableTakesSevenCallsInOrder) {
  ASSERT_EQ(Run(&DM::InitVariables), platform::S_OK);
  const auto lines = Lines();
  // Seven calls for each of 246 variables make 1722 lines, so the host's item collection is
  // fetched anew for each item and not kept between them.
  ASSERT_EQ(lines.size(), 246u * 7u);
  const std::vector<std::string> first(lines.begin(), lines.begin() + 7);
  EXPECT_EQ(first, (std::vector<std::string>{
                       "new VarAttrs#1",
                       "new ItemRef#1",
                       "ItemRef#1.Init(\"sensor_1_type\", 0)",
                       "VarAttrs#1.SetItemRef(ItemRef#1)",
                       "ComponentModel#1.GetItems()",
                       "VarAttrs#1.GetItem()",
                       "ItemCollection#1.Add(VarAttrs#1)",
                   }));
  EXPECT_EQ(lines.back(), "ItemCollection#1.Add(VarAttrs#246)");
}

TEST_F(Registration, CommandsAndRelationsListTheReferenceBeforeAttachingIt) {
  ASSERT_EQ(Run(&DM::InitCommands), platform::S_OK);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 77u * 8u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 16),
            (std::vector<std::string>{
                "new CmdAttrs#2",
                "new ItemRef#2",
                "ItemRef#2.Init(\"read_unique_identifier_with_tag\", 1)",
                "ItemRefList#1.Add(ItemRef#2, 0, 0)",
                "CmdAttrs#2.SetItemRef(ItemRef#2)",
                "ComponentModel#1.GetItems()",
                "CmdAttrs#2.GetItem()",
                "ItemCollection#1.Add(CmdAttrs#2)",
            }));

  host->Rec().ClearCalls();
  ASSERT_EQ(Run(&DM::InitRelations), platform::S_OK);
  lines = Lines();
  ASSERT_EQ(lines.size(), 20u * 8u);
  // The first refresh relation follows all 14 unit relations.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 14 * 8, lines.begin() + 15 * 8),
            (std::vector<std::string>{
                "new RefreshSpecifier#1",
                "new ItemRef#92",
                "ItemRef#92.Init(\"sensor_1_connection_relation\", 5)",
                "ItemRefList#2.Add(ItemRef#92, 0, 0)",
                "RefreshSpecifier#1.SetItemRef(ItemRef#92)",
                "ComponentModel#1.GetItems()",
                "RefreshSpecifier#1.GetItem()",
                "ItemCollection#1.Add(RefreshSpecifier#1)",
            }));
}

TEST_F(Registration, RegisteringTwiceRepeatsEveryStepWithNewObjects) {
  ASSERT_EQ(Run(&DM::InitCommands), platform::S_OK);
  ASSERT_EQ(Run(&DM::InitCommands), platform::S_OK);
  const auto& refs = host->Commands().Refs();
  ASSERT_EQ(refs.size(), 154u);
  ASSERT_EQ(host->Items().Items().size(), 154u);
  // The second run appends after the first, so entry i and entry i + 77 are the same command:
  // equal names on different objects.
  for (std::size_t i = 0; i < 77; ++i) {
    EXPECT_FALSE(platform::SameObject(refs[i].Get(), refs[i + 77].Get()));
    EXPECT_EQ(refhost::Impl<refhost::ItemRef>(refs[i].Get())->Name(),
              refhost::Impl<refhost::ItemRef>(refs[i + 77].Get())->Name());
  }
}

// Where a failing call leaves the host; the cases are the ones the registration rules name.
TEST_F(Registration, AFailureStopsAtOnceAndKeepsWhatWasDone) {
  struct Case {
    const char* label;
    Init init;
    std::uint64_t n;
    // A bare operation name counts matching calls on whichever object receives them, while a name
    // such as ItemRefList#1.Add counts those of one object.
    std::string op;  // counted calls
    std::size_t items;
    std::size_t listed;
    bool commandList;
  };
  // The fifth SetItemRef fails with 4 items but 5 listed references, because listing comes first;
  // when the tenth list Add itself fails, both stay at 9. Each menu creates two objects, so
  // creations 1 to 4 serve the first two menus and the fifth is the start of the third, leaving 2
  // items.
  const Case cases[] = {
      {"SetItemRef of the fifth command", &DM::InitCommands, 5, "SetItemRef", 4, 5, true},
      {"CommandList Add of the tenth command", &DM::InitCommands, 10, "ItemRefList#1.Add", 9, 9, true},
      {"item collection Add of the fifth method", &DM::InitMethods, 5, "ItemCollection#1.Add", 4, 0, true},
      {"SetItemRef of the fifteenth relation", &DM::InitRelations, 15, "SetItemRef", 14, 15, false},
      {"creation of the third menu", &DM::InitMenus, 5, "new", 2, 0, true},
  };
  constexpr HRESULT kStatus = platform::Status(0x80041234);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FreshHost();
    host->Rec().FailNth(c.n, kStatus, c.op);
    EXPECT_EQ(Run(c.init), kStatus);
    EXPECT_EQ(host->Items().Items().size(), c.items);
    EXPECT_EQ((c.commandList ? host->Commands() : host->Relations()).Refs().size(), c.listed);
    // Nothing after the failing call.
    EXPECT_EQ(host->Rec().Calls().back().status, kStatus);
  }
}

// Every call of every registration failed in turn: the status comes back unchanged, the walk
// stops at that call, the host holds exactly the items and references whose Add succeeded, and
// no object stays alive.
TEST_F(Registration, FailingEachCallInTurn) {
  constexpr HRESULT kStatus = platform::Status(0x80041234);
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.label);
    FreshHost();
    ASSERT_EQ(Run(c.init), platform::S_OK);
    // A clean run tells how many calls there are to fail. Where there are none, the loop below
    // does not run.
    const std::uint64_t total = host->Rec().Calls().size();
    for (std::uint64_t n = 1; n <= total; ++n) {
      FreshHost();
      // With no operation named, each recorded call counts, whatever its object.
      host->Rec().FailNth(n, kStatus);
      ASSERT_EQ(Run(c.init), kStatus) << "call " << n;
      const auto& calls = host->Rec().Calls();
      // The failing call is itself recorded, so exactly n calls means nothing followed it, not
      // even a call to undo earlier work.
      ASSERT_EQ(calls.size(), n);
      std::size_t added = 0;
      std::size_t listed = 0;
      for (const auto& call : calls) {
        // An Add that failed must not count as done. For commands with n = 13, the second
        // SetItemRef fails: one item has been added but two references are listed, and the host
        // must hold just that.
        if (platform::Failed(call.status)) continue;
        if (call.object == host->Items().ObjectName() && call.op == "Add") ++added;
        if (call.op == "Add" && (call.object == host->Commands().ObjectName() ||
                                 call.object == host->Relations().ObjectName())) {
          ++listed;
        }
      }
      EXPECT_EQ(host->Items().Items().size(), added) << "call " << n;
      // The two lists can be summed because a kind uses at most one of them.
      EXPECT_EQ(host->Commands().Refs().size() + host->Relations().Refs().size(), listed) << "call " << n;
    }
  }
}

TEST_F(Registration, AnEmptyComponentModelOrListIsAFailureNotACrash) {
  // The component model is needed as soon as there is an item to register, and a null one must
  // come back as a status.
  EXPECT_EQ(model->InitVariables(nullptr, host->CommandList(), host->RelationList()), platform::E_POINTER);
  EXPECT_EQ(model->InitCommands(host->Model(), nullptr, host->RelationList()), platform::E_POINTER);
  EXPECT_EQ(model->InitRelations(host->Model(), host->CommandList(), nullptr), platform::E_POINTER);
  // Kinds that do not use a list do not need it.
  EXPECT_EQ(model->InitMenus(host->Model(), nullptr, nullptr), platform::S_OK);
  // Even a null component model is accepted here, since there are no edit displays to register and
  // so nothing to call on it.
  EXPECT_EQ(model->InitEditDisplays(nullptr, nullptr, nullptr), platform::S_OK);
}

}  // namespace registration_test
