// The method-run protocol as the host sees it: the start of a run, the locals handed over before
// each prompt, the abort check and the abort methods it runs, run-time checks and failures.
#include <gtest/gtest.h>

#include <set>

#include "items/catalogue.h"
#include "items/catalogue/methods.h"
#include "server/dispatch.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/transcript.h"

namespace methods_test {

using namespace testing_support;
using engines::methods::BodyRun;
using engines::methods::MethodRun;
using engines::methods::NoIds;
using platform::HRESULT;
using platform::Variant;

// Steps written for the test, run as a method body on a run of the host.

// --- The abort check -------------------------------------------------------------------------

void AbortWithTwoMethods(BodyRun& run) {
  // The abort methods are registered before process_abort, because the abort walks the list as it
  // stands at that moment. With the run not already in abort, process_abort ends the body, so the
  // message in the last step must not appear.
  run.Start();
  run.add_abort_method("warning_message");
  run.add_abort_method("return_to_normal");
  run.process_abort();
  run.PUT_MESSAGE("not reached", NoIds);
}

// Each of the two answers serves the prompt of one abort method. The filter on the transcript also
// lets PUT_MESSAGE through, so a body that carried on past process_abort would show up as a fourth
// entry.
TEST_F(RuntimeTest, AbortCheckRunsEachAbortMethodOnceInListOrderThenResolvesTheListAgain) {
  const auto out = RunSteps(&AbortWithTwoMethods, {Ack(), Ack()});
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(Only(out.transcript, {"method", "PUT_MESSAGE"}),
            (std::vector<std::string>{"method test_method", "method warning_message", "method return_to_normal"}));
  // The outer body's own calls after process_abort: the second walk resolves every entry.
  std::vector<std::string> outer;
  // The nested runs of the abort methods write to the same transcript. Keeping just the calls that
  // look up, name, start or resolve an entry leaves the walk itself, in the order it was made.
  for (const auto& line : Transcript()) {
    if (line.find("GetAbortMethods") != std::string::npos || line.find("ResolveMethod") != std::string::npos ||
        line.find("FindItem") != std::string::npos || line.find("GetMethodAttrs") != std::string::npos ||
        line.find("GetName") != std::string::npos || line.find("GetItems") != std::string::npos ||
        line.find("GetMethodContext") != std::string::npos) {
      outer.push_back(line);
    }
  }
  // The number after @ tells objects of one type apart. The first walk uses ItemRef@1 and
  // ItemRef@2, the second ItemRef@3 and ItemRef@4, which shows that the list is fetched anew and
  // not reused. Within an entry the order is find, attributes, name, then the start of its run,
  // and the second entry is not looked up until the first has been started.
  EXPECT_EQ(outer, (std::vector<std::string>{
                       "ComponentModel@1.GetMethodContext(1, \"test_method\")",
                       "MethodRun@1.GetAbortMethods()",
                       "ComponentModel@1.GetItems()",
                       "ItemCollection@1.FindItem(ItemRef@1)",
                       "MethodAttrs@1.GetMethodAttrs()",
                       "ItemRef@1.GetName()",
                       "ComponentModel@1.GetMethodContext(1, \"warning_message\")",
                       "ComponentModel@1.GetItems()",
                       "ItemCollection@1.FindItem(ItemRef@2)",
                       "MethodAttrs@2.GetMethodAttrs()",
                       "ItemRef@2.GetName()",
                       "ComponentModel@1.GetMethodContext(1, \"return_to_normal\")",
                       "MethodRun@1.GetAbortMethods()",
                       "Kernel@1.ResolveMethod(ItemRef@3)",
                       "Kernel@1.ResolveMethod(ItemRef@4)",
                   }));
}

void AbortWithEmptyList(BodyRun& run) {
  run.Start();
  run.process_abort();
  run.PUT_MESSAGE("not reached", NoIds);
}

// The walk and the resolving pass each fetch the list for themselves, so an empty one still costs
// two GetAbortMethods calls. An aborted run ends with S_OK, as an abort is a normal end and not a
// failure.
TEST_F(RuntimeTest, AbortCheckWithAnEmptyListAsksForItTwiceAndEnds) {
  const auto out = RunSteps(&AbortWithEmptyList, {});
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(Ops("MethodRun"),
            (std::vector<std::string>{"process_abort", "GetAborted", "GetAbortMethods", "GetAbortMethods"}));
  EXPECT_EQ(Only(out.transcript, {"PUT_MESSAGE"}), std::vector<std::string>{});
}

// This body ends through abort instead of process_abort. The unknown name comes first, so the test
// also shows that a bad entry does not stop the walk before the good one.
void AbortWithUnknownEntry(BodyRun& run) {
  run.Start();
  run.add_abort_method("no_such_method");
  run.add_abort_method("return_to_normal");
  run.abort();
}

// One answer is enough, since the unknown entry starts no run that could prompt.
TEST_F(RuntimeTest, AnAbortEntryThatNamesNoMethodRunsNothingAndTheOthersRun) {
  const auto out = RunSteps(&AbortWithUnknownEntry, {Ack()});
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(Only(out.transcript, {"method"}),
            (std::vector<std::string>{"method test_method", "method return_to_normal"}));
  // The host finds no item for it, so there are no attributes to take; its name still goes to
  // the dispatcher, which runs nothing.
  const auto lines = Transcript();
  // ItemRef@1 is the unknown entry, the first in the list. For a known method GetMethodAttrs would
  // stand between FindItem and GetName. Here GetName follows at once, and the next call is already
  // the GetItems for the second entry, so no GetMethodContext was made for this one.
  const auto find = std::find(lines.begin(), lines.end(), "ItemCollection@1.FindItem(ItemRef@1)");
  ASSERT_NE(find, lines.end());
  EXPECT_EQ(*(find + 1), "ItemRef@1.GetName()");
  EXPECT_EQ(*(find + 2), "ComponentModel@1.GetItems()");
}

void AbortThenGoOn(BodyRun& run) {
  run.Start();
  run.add_abort_method("return_to_normal");
  run.process_abort();
  run.PUT_MESSAGE("after the abort", NoIds);
}

// With inAbort set, process_abort comes back to the body and the registered method is not run,
// which is why no answer is scripted. GetAborted is still called after both process_abort and
// PUT_MESSAGE, hence the count of two, but the list of abort methods is not fetched.
TEST_F(RuntimeTest, InAbortTheCheckNeverActsAndTheBodyGoesOn) {
  const auto out = RunSteps(&AbortThenGoOn, {}, /*inAbort=*/true);
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(Only(out.transcript, {"method", "PUT_MESSAGE"}),
            (std::vector<std::string>{"method test_method", "PUT_MESSAGE \"after the abort\""}));
  const auto ops = Ops("MethodRun");
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "GetAbortMethods"), 0);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "GetAborted"), 2);
}

// Steps that take the body's end and go back to their body, where the end should have ended it.
void ReturnsAtTheEnd(BodyRun& run) {
  // This form reports the end through its return value and not by an exception, so a plain return
  // here puts control back in the body after the run has ended.
  if (run.ProcessAbortEnds()) return;
}
// Swallowing BodyEnded keeps the exception from unwinding the body, which then goes on with its
// next step on an ended run.
void CatchesTheEnd(MethodRun& run) {
  try {
    run.process_abort();
  } catch (const engines::methods::BodyEnded&) {
  }
}
// The end comes from the user's answer here, not from a call that asks for an abort. The case that
// uses this step therefore scripts AbortHere before the answer for the abort method.
void CatchesTheEndAtAPrompt(MethodRun& run) {
  try {
    run.ACKNOWLEDGE("|en|cancelled", NoIds);
  } catch (const engines::methods::BodyEnded&) {
  }
}

// What a body may still do once its run has ended: each asks the host, so each must end the body
// there, with no call.
void ShowsAMessage(MethodRun& run, engines::methods::CharArray&) { run.PUT_MESSAGE("after the end", NoIds); }
// The value is thrown away because the access alone is what is tested: reading an element asks the
// char array object, and so has to end the body like a builtin does.
void ReadsAnElement(MethodRun&, engines::methods::CharArray& status) { (void)status[0]; }
// CodeIsOneOf needs no qualifier: it is found through the namespace of its CharArray argument.
void TestsTheCode(MethodRun&, engines::methods::CharArray& status) { (void)CodeIsOneOf(status, {0}); }
void ReadsTheText(MethodRun&, engines::methods::CharArray& status) { (void)status.Text(); }
void SetsTheText(MethodRun&, engines::methods::CharArray& status) { status.SetText(platform::Bstr("text")); }
void MakesACharArray(MethodRun& run, engines::methods::CharArray&) { run.Chars("later", 3); }
void ResolvesAReference(MethodRun& run, engines::methods::CharArray&) {
  (void)run.ReferenceName({.array = "dynamic_variables", .member = "DAQ", .pos = {"source", 1, 0}});
}
void PromptsWithTheText(MethodRun& run, engines::methods::CharArray& status) { run.ACKNOWLEDGE(status, NoIds); }

// The two steps are template arguments, so each pairing becomes a plain function that fits the
// body pointer in Case. The status array is declared for every pairing, used or not, because a
// local has to be declared before Start.
template <auto step, auto after>
void GoesOnAfterTheEnd(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  run.Start();
  run.add_abort_method("return_to_normal");
  step(run);
  after(run, status);
  // A last attempt to end the run again. If the run forgot that it had ended, this would walk the
  // abort methods a second time and raise the GetAbortMethods count from two to four.
  run.process_abort();
}

TEST_F(RuntimeTest, ARunThatHasEndedCallsTheHostNoMoreAndRunsItsAbortMethodsOnce) {
  struct Case {
    const char* what;
    void (*body)(BodyRun&);
    std::vector<Answer> answers;
  };
  // Every case ends with one Ack for return_to_normal's prompt. The cancelled prompt needs an
  // answer of its own ahead of it.
  const Case cases[] = {
      {"a step returns at process_abort", &GoesOnAfterTheEnd<&ReturnsAtTheEnd, &ShowsAMessage>, {Ack()}},
      {"a step catches process_abort's end", &GoesOnAfterTheEnd<&CatchesTheEnd, &ShowsAMessage>, {Ack()}},
      {"a step catches the end of a prompt the user cancels", &GoesOnAfterTheEnd<&CatchesTheEndAtAPrompt, &ShowsAMessage>,
       {AbortHere(), Ack()}},
      {"an element read", &GoesOnAfterTheEnd<&ReturnsAtTheEnd, &ReadsAnElement>, {Ack()}},
      {"a response code tested", &GoesOnAfterTheEnd<&ReturnsAtTheEnd, &TestsTheCode>, {Ack()}},
      {"a char array's text read", &GoesOnAfterTheEnd<&ReturnsAtTheEnd, &ReadsTheText>, {Ack()}},
      {"a char array's text set", &GoesOnAfterTheEnd<&ReturnsAtTheEnd, &SetsTheText>, {Ack()}},
      {"a char array made", &GoesOnAfterTheEnd<&ReturnsAtTheEnd, &MakesACharArray>, {Ack()}},
      {"a reference resolved", &GoesOnAfterTheEnd<&ReturnsAtTheEnd, &ResolvesAReference>, {Ack()}},
      {"a prompt whose text is a char array's", &GoesOnAfterTheEnd<&ReturnsAtTheEnd, &PromptsWithTheText>, {Ack()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto out = RunSteps(c.body, c.answers);
    EXPECT_EQ(out.status, platform::S_OK);
    // The filter names the prompt with an empty text and not all ACKNOWLEDGE lines, since
    // return_to_normal prompts legitimately. The status array is given no text, so
    // PromptsWithTheText would leave exactly that line if it reached the host.
    EXPECT_EQ(Only(out.transcript, {"method", "PUT_MESSAGE", "ACKNOWLEDGE \"\""}),
              (std::vector<std::string>{"method test_method", "method return_to_normal"}));
    const auto ops = Ops("MethodRun");
    // One pass fetches the list twice, once to run the entries and once to resolve them, so two
    // calls mean a single pass.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "GetAbortMethods"), 2) << "one pass over the abort methods";
    // The list has one entry, seen as ItemRef@1 in the walk and as ItemRef@2 when resolved. This
    // relies on the numbering starting again with each RunSteps, as every case expects the same
    // number.
    EXPECT_EQ(Transcript().back(), "Kernel@1.ResolveMethod(ItemRef@2)") << "nothing after the pass";
    EXPECT_TRUE(host->Log().Messages().empty());
  }
}

// --- Which builtins are checked, and which prompts get the locals ----------------------------

void EveryBuiltin(BodyRun& run) {
  // Each builtin is called exactly once, so its neighbours in the call list can be judged by name
  // alone. The body has to run in abort: otherwise the abort call partway down would end it and
  // the builtins after it would go untested.
  auto& count = run.Integer("count");
  auto& status = run.Chars("status", 3);
  auto& more = run.Chars("more", 25);
  run.Start();
  count = 1;
  run.SetDeviceStatusAction(0xFF, engines::methods::IGNORE);
  run.SetAllResponseCodesAction(engines::methods::IGNORE);
  run.SetResponseCodeAction(32, engines::methods::RETRY);
  run.SetXmtrDeviceStatusAction(0xFF, engines::methods::IGNORE);
  run.SetXmtrAllResponseCodesAction(engines::methods::IGNORE);
  run.SetXmtrAllDataAction(engines::methods::IGNORE);
  run.abort();
  run.ACKNOWLEDGE("ack", NoIds);
  run.add_abort_method("return_to_normal");
  run.assign_float("loopCurrent", 4.0F);
  run.assign_int("loop_alarm_code", 1);
  run.DELAY(1, "delay", NoIds);
  run.display_response_status(40, 3);
  run.display_xmtr_status("device_status", 1);
  run.fassign("loopCurrent", 5.0F);
  run.fvar_value("loopCurrent");
  run.GET_DEV_VAR_VALUE("value", NoIds, "loopCurrent");
  run.get_more_status(status, more);
  run.iassign("loop_alarm_code", 0);
  run.int_value("loop_alarm_code");
  run.ivar_value("loop_alarm_code");
  run.process_abort();
  run.PUT_MESSAGE("message", NoIds);
  run.remove_abort_method("return_to_normal");
  run.remove_all_abort();
  run.save_values();
  run.SELECT_FROM_LIST("select", NoIds, "a;b");
  run.send(40, status);
  run.send_command(40);
  run.send_command_trans(40, 0);
  run.send_trans(40, 0, status);
  run.VARID("loopCurrent");
  run.vassign("loopCurrent", "high_alarm_level");
  run.get_dictionary_string("text|fr|texte");
}

TEST_F(RuntimeTest, TheCheckFollowsExactlyTheBuiltinsThatCanEndTheRunAndTheLocalsPrecedeExactlyThePrompts) {
  const auto out = RunSteps(&EveryBuiltin, {Ack(), Ack(), Choose(1)}, /*inAbort=*/true);
  ASSERT_EQ(out.status, platform::S_OK);
  const std::set<std::string> checked = {"abort", "ACKNOWLEDGE", "DELAY", "display_response_status",
                                         "display_xmtr_status", "GET_DEV_VAR_VALUE", "get_more_status",
                                         "process_abort", "PUT_MESSAGE", "SELECT_FROM_LIST", "send",
                                         "send_command", "send_command_trans", "send_trans", "VARID"};
  const std::set<std::string> prompts = {"ACKNOWLEDGE", "DELAY", "GET_DEV_VAR_VALUE", "PUT_MESSAGE",
                                         "SELECT_FROM_LIST"};
  // A builtin is judged by the host calls directly beside it. For a prompt such as PUT_MESSAGE the
  // expected run is SetLocals, PUT_MESSAGE, GetAborted; for send it is send, GetAborted; for
  // iassign it is iassign alone.
  const auto ops = Ops("MethodRun");
  std::set<std::string> seen;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const auto& op = ops[i];
    if (op == "GetAborted" || op == "SetLocals") continue;
    seen.insert(op);
    // The bounds test matters for the last builtin, get_dictionary_string, which has nothing after
    // it and so counts as unchecked.
    const bool checkFollows = i + 1 < ops.size() && ops[i + 1] == "GetAborted";
    // Comparing the two truth values catches both errors: a check that is missing after a builtin
    // that can end the run, and one that is made where none belongs.
    EXPECT_EQ(checkFollows, checked.contains(op)) << op;
    const bool localsBefore = i > 0 && ops[i - 1] == "SetLocals";
    EXPECT_EQ(localsBefore, prompts.contains(op)) << op;
  }
  // The total guards the loop against passing on too few calls: a builtin that stopped reaching
  // the host would otherwise go unnoticed.
  EXPECT_EQ(seen.size(), 34u) << "every builtin but the three the runtime calls itself";
}

// --- The locals -----------------------------------------------------------------------------

void AllKindsOfLocal(BodyRun& run) {
  // The locals come back as references into the run, so the plain assignments below change what
  // the next hand-over shows without any further call. Text, a number, a fraction and an array
  // cover the four kinds.
  auto& count = run.Integer("count");
  auto& text = run.Chars("text", 10);
  auto& ratio = run.Float("ratio");
  auto& ids = run.Longs("ids", 2);
  run.Start();
  count = 7;
  ratio = 0.5F;
  run.DictionaryText(text, "hello|fr|bonjour");
  ids[1] = run.VARID("loopCurrent");
  // The plain names refer to locals, while {1} is an index into the ids passed along: ids[1] holds
  // the id of loopCurrent, whose value is printed. With count 7, ratio 0.5, text hello and a
  // current of 12 the message reads "7 0.50 hello 12.0".
  run.PUT_MESSAGE("%{count} %[.2f]{ratio} %{text} %[4.1f]{1}", ids);
  count = 8;
  run.ACKNOWLEDGE(text, NoIds);
}

TEST_F(RuntimeTest, EveryLocalIsHandedOverByReferenceInDeclarationOrderBeforeEachPrompt) {
  const auto out = RunSteps(&AllKindsOfLocal, {Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  const auto lines = Transcript();
  // The slice runs from just after the first collection is made up to its SetLocals, so it would
  // also show any other call made while the collection is being filled.
  const auto adds = std::vector<std::string>(std::find(lines.begin(), lines.end(), "new LocalsCollection@1") + 1,
                                             std::find(lines.begin(), lines.end(), "MethodRun@1.SetLocals(LocalsCollection@1)"));
  // The id is asked of the host and not written out, so the expected text follows the catalogue's
  // own numbering.
  const auto id = host->VariableId("loopCurrent").value();
  EXPECT_EQ(adds, (std::vector<std::string>{
                      "LocalsCollection@1.Add(BYREF I4(7), BSTR(\"count\"))",
                      "LocalsCollection@1.Add(BYREF DISPATCH(CharArray@1), BSTR(\"text\"))",
                      "LocalsCollection@1.Add(BYREF R4(0.5), BSTR(\"ratio\"))",
                      "LocalsCollection@1.Add(BYREF I4[](0," + std::to_string(id) + "), BSTR(\"ids\"))",
                  }));
  // The host copied the values at each hand-over: the second shows the new count.
  ASSERT_EQ(out.locals.size(), 2u);
  // The first index is the hand-over and the second the local, in declaration order: locals[1][0]
  // is count at the second prompt.
  EXPECT_EQ(out.locals[1][0], (refhost::LocalCopy{"count", "I4", "8"}));
  EXPECT_EQ(out.locals[0][1], (refhost::LocalCopy{"text", "DISPATCH", "hello"}));
  EXPECT_EQ(out.locals[0][3], (refhost::LocalCopy{"ids", "ARRAY I4", "0," + std::to_string(id)}));
  EXPECT_EQ(Only(out.transcript, {"PUT_MESSAGE", "ACKNOWLEDGE"}),
            (std::vector<std::string>{"PUT_MESSAGE \"7 0.50 hello 12.0\"", "ACKNOWLEDGE \"hello\""}));
  // A prompt taken from a char array is read after the hand-over.
  const auto setLocals = std::find(lines.begin(), lines.end(), "MethodRun@1.SetLocals(LocalsCollection@2)");
  // Each prompt gets a new collection, so number 2 belongs to the ACKNOWLEDGE. Its text is fetched
  // between the hand-over and the prompt itself.
  ASSERT_NE(setLocals, lines.end());
  EXPECT_EQ(*(setLocals + 1), "CharArray@1.GetText()");
  EXPECT_EQ(*(setLocals + 2), "MethodRun@1.ACKNOWLEDGE(\"hello\", I2(0))");
}

// Far more locals than any method declares, of every kind: those beyond the run's own room go on
// in order, and every hand-over passes each by reference, as it stands then. A local declared once
// the run has started ends it.
void ManyLocals(BodyRun& run) {
  // These pointers are held while more locals are declared. They stay good only if a local keeps
  // its address once the run has outgrown its own room, which the writes through them then put to
  // the test.
  std::vector<std::int32_t*> values;
  for (int i = 0; i < 100; ++i) values.push_back(&run.Integer("n" + std::to_string(i)));
  auto& ratio = run.Float("ratio");
  auto& last = run.Chars("last", 5);
  auto& ids = run.Longs("ids", 2);
  run.Start();
  for (int i = 0; i < 100; ++i) *values[static_cast<std::size_t>(i)] = 3 * i;
  ratio = 0.5F;
  run.DictionaryText(last, "end");
  run.ACKNOWLEDGE("|en|many", NoIds);
  *values[0] = -1;
  *values[99] = 1000;
  ratio = 2.5F;
  ids[1] = 7;
  run.DictionaryText(last, "again");
  run.ACKNOWLEDGE("|en|changed", NoIds);
  // Declaring a local after Start ends the run with E_UNEXPECTED, so the third prompt is not shown
  // although an answer is scripted for it.
  run.Integer("late");
  run.ACKNOWLEDGE("|en|not reached", NoIds);
}

TEST_F(RuntimeTest, ManyLocalsAreAllHandedOverByReferenceInDeclarationOrder) {
  // The counter is shared by all runs, so it is read before this one and compared as a difference
  // at the end.
  const auto beyond = MethodRun::LocalsBeyondRoom();
  const auto out = RunSteps(&ManyLocals, {Ack(), Ack(), Ack()});
  EXPECT_EQ(out.status, platform::E_UNEXPECTED);
  ASSERT_EQ(out.locals.size(), 2u);
  std::vector<refhost::LocalCopy> expected;
  // Each value differs from its neighbours, n1 being 3 and n99 being 297, so two locals handed
  // over in the wrong order cannot pass unseen.
  for (int i = 0; i < 100; ++i) expected.push_back({"n" + std::to_string(i), "I4", std::to_string(3 * i)});
  expected.push_back({"ratio", "R4", "0.5"});
  expected.push_back({"last", "DISPATCH", "end"});
  expected.push_back({"ids", "ARRAY I4", "0,0"});
  EXPECT_EQ(out.locals[0], expected);
  // Positions 0 to 99 are the integers, and 100, 101 and 102 are ratio, last and ids. The locals
  // left alone between the prompts must come out the same the second time.
  expected[0].value = "-1";
  expected[99].value = "1000";
  expected[100].value = "2.5";
  expected[101].value = "again";
  expected[102].value = "0,7";
  EXPECT_EQ(out.locals[1], expected);
  const auto lines = Transcript();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("LocalsCollection@1.Add(BYREF "); }),
            103);
  EXPECT_EQ(Only(out.transcript, {"ACKNOWLEDGE"}),
            (std::vector<std::string>{"ACKNOWLEDGE \"many\"", "ACKNOWLEDGE \"changed\""}));
  // The 103 are the hundred integers, ratio, last and ids. The late declaration is refused and
  // adds nothing to the count.
  EXPECT_EQ(MethodRun::LocalsBeyondRoom() - beyond, 103 - MethodRun::kLocalsInRoom);
}

// A run keeps every method's locals in its own room. They are all declared before the run starts,
// so a run that ends at its first builtin has declared them all.
TEST_F(MethodTest, EveryMethodsLocalsFitInTheRunsOwnRoom) {
  refhost::RunSettings settings;
  // With no steps allowed the run stops at its first builtin with E_STEPLIMIT. That spares the
  // test a script of answers for every method.
  settings.maxSteps = 0;
  for (const auto& method : items::Methods()) {
    for (const bool inAbort : {false, true}) {
      // Reading the counter afresh for each run pins an overflow to the method that caused it and
      // keeps it from failing the ones that follow.
      const auto beyond = MethodRun::LocalsBeyondRoom();
      EXPECT_EQ(Run(method.name, {}, inAbort, settings).status, refhost::E_STEPLIMIT) << method.name;
      EXPECT_EQ(MethodRun::LocalsBeyondRoom(), beyond) << method.name;
    }
  }
}

void NoLocals(BodyRun& run) {
  run.Start();
  run.ACKNOWLEDGE("|en|nothing to hand over", NoIds);
}

// The whole transcript is compared, so any extra call would fail. Even with nothing to pass, a
// collection is made and set before the prompt, and NoIds reaches the host as I2(0).
TEST_F(RuntimeTest, AMethodWithoutLocalsHandsOverAnEmptyCollectionAndTheEmptyIdArgument) {
  const auto out = RunSteps(&NoLocals, {Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(Transcript(), (std::vector<std::string>{
                         "ComponentModel@1.GetMethodContext(1, \"test_method\")",
                         "new LocalsCollection@1",
                         "MethodRun@1.SetLocals(LocalsCollection@1)",
                         "MethodRun@1.ACKNOWLEDGE(\"|en|nothing to hand over\", I2(0))",
                         "MethodRun@1.GetAborted()",
                     }));
}

// --- Start of a run -------------------------------------------------------------------------

TEST_F(RuntimeTest, CharArraysAreMadeAndSizedBeforeTheRunIsFetched) {
  // This is the frame of a catalogue method, run under the test's own method name. Its two char
  // arrays are each made and then sized, 3 and 60, and GetMethodContext comes only fifth.
  const auto out = RunSteps(items::methods::item::leave_fixed_current_mode.frame, {Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  const auto lines = Transcript();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{"new CharArray@1", "CharArray@1.SetSize(3)", "new CharArray@2",
                                      "CharArray@2.SetSize(60)",
                                      "ComponentModel@1.GetMethodContext(1, \"test_method\")"}));
}

// A component model whose run object is not a method run.
class WrongContextModel final : public platform::Implements<host::IComponentModel> {
 public:
  HRESULT GetItems(host::IItemCollection**) override { return platform::E_NOTIMPL; }
  HRESULT GetErrorLog(host::IErrorLog**) override { return platform::E_NOTIMPL; }
  // The call succeeds and hands over a real object, a keyed collection. The failure therefore has
  // to come from asking that object for the builtins' interface, not from a failed call or a null
  // pointer. Detach passes the reference on to the caller.
  HRESULT GetMethodContext(std::int32_t, platform::Bstr&, platform::IDispatch** Context) override {
    platform::ComPtr<platform::IKeyedCollection> other;
    (void)platform::CreateKeyedCollection(platform::IKeyedCollection::iid, reinterpret_cast<void**>(other.Put()));
    *Context = other.Detach();
    return platform::S_OK;
  }
};

// The body is executed directly on the kernel, since the point is to give it a component model
// other than the fixture's.
TEST_F(RuntimeTest, ARunObjectWithoutTheBuiltinsEndsTheBody) {
  auto model2 = platform::Make<WrongContextModel>();
  platform::Bstr name("return_to_normal");
  platform::VariantBool inAbort = platform::VARIANT_FALSE;
  EXPECT_EQ(model->ExecuteMethodBody(host->KernelObject(), model2.Get(), name, 1, inAbort), platform::E_NOINTERFACE);
}

// --- Run-time checks ------------------------------------------------------------------------

void IndexOutside(BodyRun& run) {
  auto& ids = run.Longs("ids", 2);
  run.Start();
  // The valid indexes are 0 and 1. In an assignment C++ evaluates the right side first, so VARID
  // and its abort check reach the host before the index 2 is rejected.
  ids[2] = run.VARID("loopCurrent");
  run.PUT_MESSAGE("not reached", NoIds);
}

void DisplayTooWide(BodyRun& run) {
  run.Start();
  // A current of 12 gives 120000, far above the 32767 that a 16-bit integer can hold, so the
  // conversion fails before the display call is made.
  run.display_response_status(engines::methods::Narrow<std::int16_t>(run.fvar_value("loopCurrent") * 10000.0), 0);
}

TEST_F(RuntimeTest, AValueThatDoesNotFitOrAnIndexOutsideTheArrayEndsTheRun) {
  EXPECT_EQ(RunSteps(&IndexOutside, {}).status, platform::DISP_E_BADINDEX);
  EXPECT_EQ(Ops("MethodRun").back(), "GetAborted") << "the id came back before the index was tested";
  EXPECT_EQ(RunSteps(&DisplayTooWide, {}).status, platform::DISP_E_OVERFLOW);
  // The last call is the read of the variable, which shows that display_response_status did not go
  // out with a cut-off number.
  EXPECT_EQ(Ops("MethodRun").back(), "fvar_value");
  // A float reaches about 3.4e38, so 1e300 has to be refused and not turned into infinity. The
  // value 21.75 is exact in binary and must pass unchanged, as must -32768, the lowest 16-bit
  // integer.
  EXPECT_THROW(engines::methods::ToSingle(1e300), engines::HostFailure);
  EXPECT_EQ(engines::methods::ToSingle(21.75), 21.75F);
  EXPECT_EQ((engines::methods::Narrow<std::int16_t>(std::int32_t{-32768})), -32768);
  EXPECT_EQ((engines::methods::Narrow<std::int16_t>(2.5)), 2) << "halves round to even";
}

// --- Failures -------------------------------------------------------------------------------

TEST_F(RuntimeTest, AFailingCallInsideAnAbortMethodEndsTheOuterRunWithItsStatus) {
  // The first ACKNOWLEDGE is warning_message's; return_to_normal must not run after it fails.
  const HRESULT failure = platform::Status(0x80041111);
  // The third argument limits the count to calls of that name, so the failure hits the first
  // prompt whatever calls come before it. It has to be set before the run starts.
  host->Rec().FailNth(1, failure, "ACKNOWLEDGE");
  const auto out = RunSteps(&AbortWithTwoMethods, {Ack(), Ack()});
  EXPECT_EQ(out.status, failure);
  EXPECT_EQ(Only(out.transcript, {"method"}),
            (std::vector<std::string>{"method test_method", "method warning_message"}));
  const auto ops = Ops("MethodRun");
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "GetAbortMethods"), 1) << "no second walk after the failure";
}

TEST_F(MethodTest, FailingAnyCallOfAWholeRunEndsItWithThatStatusAndLeavesNothingAlive) {
  // 4 mA accepted, then Exit: the outer run and leave_fixed_current_mode as its abort method.
  const std::vector<Answer> script = {Ack(), Choose(0), Ack(), Choose(4), Ack()};
  ASSERT_EQ(Run("transmitter_loop_test", script).status, platform::S_OK);
  // The clean run first measures how many host calls there are, which sets the range of the loop
  // below. The lower bound makes sure that the script really drove a long run and did not end
  // early.
  const auto total = host->Rec().Calls().size();
  ASSERT_GT(total, 100u);
  const HRESULT failure = platform::Status(0x80047777);
  for (std::size_t n = 1; n <= total; ++n) {
    // Each pass must make the same calls as the measured run, or call n would be a different one.
    // So the current is put back to 12, in case an earlier pass changed it, and a new user starts
    // the script from its first answer.
    ASSERT_TRUE(host->SetValue("loopCurrent", Variant::R4(12.0F)));
    refhost::ScriptedUser user(script);
    // The record is emptied before each pass, so that its last entry belongs to this run.
    host->Rec().ClearCalls();
    host->Rec().FailNth(n, failure);
    const auto out = host->RunMethod(model.Get(), "transmitter_loop_test", user, device);
    // A run that swallowed the failure, replaced its status or finished before call n would return
    // something else. ASSERT stops at the first such n instead of reporting hundreds that follow
    // from it.
    ASSERT_EQ(out.status, failure) << "call " << n;
    ASSERT_EQ(host->Rec().Calls().back().status, failure) << "the failing call is the last, call " << n;
  }
}

}  // namespace methods_test
