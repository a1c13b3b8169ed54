// The alert, status, alarm-level and unit methods: their attributes, and their bodies run against
// a scripted user and a scripted device, judged by what the host saw (prompts, commands with the
// values they carried, assignments, abort-list changes, abort methods run) and how the run ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "platform/bstr.h"
#include "tests/support/device_texts.h"
#include "tests/support/method_fixture.h"
#include "tests/support/method_lines.h"

namespace alerts_status_units_test {

using namespace testing_support;
using platform::Variant;

// Quotes a text the way the expected lines of this file need it. Text built with real line breaks
// passes through here, so that those breaks take the form platform::Quote gives them. Lines built
// with Shown carry their breaks already written out as backslash sequences and must not be given
// real ones.
std::string Q(const std::string& text) { return platform::Quote(platform::Bstr(text)); }

// Two transcript lines: the start of return_to_auto as a method of its own, then its note. The
// same pair is the whole run when the method is started alone and the tail of an alarm-level run
// that aborts after listing it. A body that shows the note itself adds kReturnNote without the
// start line.
const Lines kReturnToAuto = {"method return_to_auto", kReturnNote};

// The 27 alert-detail methods, in the order the device lists them.
const char* const kAlertMethods[] = {
    "invalid_configuration_s1_k7q", "invalid_configuration_s2_k7q", "electronics_failure_k7q",
    "calibration_error_failed", "sensor_drift_alert_failed", "sensor_drift_alert_warn", "sensor1_open",
    "sensor2_open", "sensor1_short", "sensor2_short", "terminal_failure_k7q", "grp_device_malfunction_k7q",
    "calibration_error_k7q", "hot_backup_active_k7q", "sensor_drift_alert_warn_k7q", "sensor_degraded_k7q",
    "excess_emf_s1_k7q", "loi_stuck_button_k7q", "excess_emf_s2_k7q", "sensor1_out_of_operating_range_k7q",
    "sensor2_out_of_operating_range_k7q", "terminal_temperature_out_of_operating_range_k7q",
    "primary_variable_out_of_limits_s1_k7q", "analog_output_saturated_k7q", "analog_output_fixed_k7q",
    "config_changed_k7q", "non_pv_out_of_limits_k7q"};

// One scripted run of a method and what the host must have seen.
struct RunCase : RunRow {
  // The last element of a row's brace list, after the base's name, device replies, answers,
  // abort-run flag and transcript. It is true both for process_abort and for a user's cancel, but
  // false where the user picks the "Abort" entry of a list and the body simply returns.
  bool aborted = false;
};


// The fixture behind both the plain tests and the table-driven ones, which reach it through
// ScriptedRun. A test runs a method first and then reads back what the host recorded.
class MethodRuns : public MethodTest {
 protected:
  // The host calls of the last run whose operation is one of `ops`, without the object's name.
  Lines Calls(std::initializer_list<std::string_view> ops) const {
    // Keeps the recorded order, across different operations too, which lets a caller count how
    // many calls of one kind came before one of another.
    Lines out;
    for (const auto& call : host->Rec().Calls()) {
      if (std::find(ops.begin(), ops.end(), call.op) == ops.end()) continue;
      // The cut is at the first dot, so dots inside the arguments, such as those of a sentence or
      // a level of 21.5, are kept. A line with no dot stays whole, because npos + 1 wraps round to
      // 0.
      const auto line = call.Line();
      out.push_back(line.substr(line.find('.') + 1));
    }
    return out;
  }
};

using ScriptedRun = ScriptedRuns<RunCase, MethodRuns>;

// ---- Attributes ----------------------------------------------------------------------------

TEST_F(MethodRuns, EachBuilderSetsItsLabelAndHelpInItsOwnOrder) {
  // These two build the recorded form of an attribute call, quoted argument included. A call that
  // sets an empty text is still a call, so label("") in a row is not the same as leaving the label
  // out.
  const auto label = [](const std::string& t) { return "SetLabel(" + Q(t) + ")"; };
  const auto help = [](const std::string& t) { return "SetHelp(" + Q(t) + ")"; };
  // The order inside a row counts. clear_log and METHOD_change_sensor_units set their help before
  // their label, and the other rows that have both set the label first.
  std::vector<std::pair<std::string, Lines>> rows = {
      {"configure_alarm_and_saturation_method",
       {label("Config Alarm/Sat Levels"),
        help("Change the analog output alarm or saturation levels of the transmitter.")}},
      {"return_to_auto", {label("")}},
      {"method_no_active_alerts_k7q", {label("|en|Alerts"), help("")}},
      {"method_refresh_alert_k7q", {label("Refresh Alerts"), help("")}},
      {"refresh_alerts", {label("Refresh Alerts"), help("")}},
      {"method_clear_config_changed", {label("Clear Config Changed Flag")}},
      {"clear_log",
       {help("|en|Clear Alert History - Clears any errors that have been logged in the status history log."),
        label("|en|Clear Alert History")}},
      {"METHOD_change_sensor_units", {help(kUnitsHelp), label("|en|Changing Units")}},
      {"method_complete", {label("")}},
      {"method_variable_summary_k7q", {label("|en|Variable Summary"), help("")}},
  };
  // The name is copied into a std::string so that the comparisons below compare characters. With
  // the table's const char* they would compare addresses, and equal names could be taken as
  // different.
  for (const std::string alert : kAlertMethods) {
    // Only three alerts set a help, and that one empty.
    const bool emptyHelp = alert == "invalid_configuration_s1_k7q" || alert == "invalid_configuration_s2_k7q" ||
                           alert == "electronics_failure_k7q";
    // The three alerts with an empty help expect two calls, the label and then help(""). The rest
    // must make the label call alone, so a stray SetHelp("") on one of them fails here.
    rows.push_back({alert, emptyHelp ? Lines{label("|en|Alert Description"), help("")}
                                     : Lines{label("|en|Alert Description")}});
  }
  ExpectAttributeCalls(rows);
}

// ---- Alert details and the no-alert notice ---------------------------------------------------

const std::string kCrLf = "\r\n";

// Puts a notice together from its parts. The caller gives the title with its language tag, because
// one alert has none, while the description is passed bare and stands on a line of its own. At
// least one action is needed, as the first is read without a check.
std::string AlertText(const std::string& title, const std::string& priority, const std::string& description,
                      const Lines& actions) {
  std::string text = title + "|en zz|Priority: " + priority + kCrLf + "Description:" + kCrLf + description + kCrLf +
                     "Recommended Actions:" + kCrLf + actions[0];
  // Starts at the second action, so that a line break stands between actions and none follows the
  // last. With one action the loop adds nothing.
  for (std::size_t k = 1; k < actions.size(); ++k) text += kCrLf + actions[k];
  return text;
}

// Pins whole notices where blanks, tags or wording are irregular. One row is spelled out in full
// instead of going through AlertText, so the layout the helper produces is itself held against a
// literal text.
TEST_F(MethodRuns, AlertTextsAreExactToTheCharacter) {
  // Texts used twice within a row, as title and as description, are named once here. The title
  // gets its "|en|" in the row, so the two uses differ by that tag alone, and for the non-primary
  // variable not even by that.
  const std::string invalid =
      "The Sensor Configuration (type and/or connection) does not match the sensor output and is invalid.";
  const std::string trim = "The value entered for the user trim point was not acceptable.";
  const Lines trimActions = {
      "1. Re-trim the device, make sure the user entered calibration points are close to the applied calibration "
      "temperature."};
  const std::string nonPv = "The non primary variable has exceeded the transmitter's maximum measurement range.";
  // The two calibration rows share title, description and action and differ in priority:
  // "Failed-Fix Now" for the failed one, "Advisory" for the other. Mixing up the two methods would
  // therefore show in the priority line.
  const std::pair<std::string, std::string> rows[] = {
      // Written out piece by piece, as the device gives it.
      {"calibration_error_failed",
       "|en|The value entered for the user trim point was not acceptable.|en zz|Priority: Failed-Fix Now\r\n"
       "Description:\r\nThe value entered for the user trim point was not acceptable.\r\nRecommended Actions:\r\n"
       "1. Re-trim the device, make sure the user entered calibration points are close to the applied calibration "
       "temperature."},
      {"calibration_error_k7q", AlertText("|en|" + trim, "Advisory", trim, trimActions)},
      // Leading blanks before actions 1 and 4.
      {"invalid_configuration_s2_k7q",
       AlertText("|en|" + invalid, "Failed-Fix Now", invalid,
                 {" 1. Verify sensor type and number of wires matched the Sensor Configuration of the device.",
                  "2. Reset the device.", "3. If error persists, download the transmitter configuration.",
                  " 4. If error still present, replace the transmitter."})},
      // Two blanks after the full stop in action 1, one in action 2.
      {"sensor2_short",
       AlertText("|en|Sensor 2 is an shorted sensor.", "Failed-Fix Now", "Sensor 2 is an shorted sensor.",
                 {"1. Verify the sensor connection and wiring.  Refer to the wiring diagrams found on the terminal "
                  "cover to ensure proper wiring.",
                  "2. Verify the integrity of the sensor and sensor lead wires. If the sensor is faulty, repair or "
                  "replace the sensor."})},
      {"sensor2_out_of_operating_range_k7q",
       AlertText("|en|Sensor 2 readings are outside the sensor's specified range.", "Maintenance - Fix Soon",
                 "Sensor 2 readings are outside the sensor's specified range.",
                 {"1. Verify the process temperature is within the specified sensor's range. This can be done using "
                  "'Sensor Information'.",
                  "2. Verify the sensor is properly wired and connected to the terminals.",
                  "3. Verify the integrity of the sensor and sensor lead wires.  If the sensor is faulty, repair or "
                  "replace the sensor."})},
      // The one title without a language tag of its own.
      {"non_pv_out_of_limits_k7q",
       AlertText(nonPv, "Maintenance - Fix Soon", nonPv,
                 {"1. Verify the conditions of the process where the transmitter is installed.",
                  "2. Replace sensor."})},
      {"method_no_active_alerts_k7q", "|en|No Active Alerts"},
  };
  for (const auto& [method, text] : rows) {
    SCOPED_TRACE(method);
    // A run that failed in the host would leave an incomplete call list, so its status is asserted
    // before the calls are compared.
    ASSERT_EQ(Run(method, {Ack()}).status, platform::S_OK);
    // Comparing with a list of one line also proves that the notice was given once. The recorded
    // call holds the text with its language tags, which the transcript's shown form no longer has.
    EXPECT_EQ(Calls({"ACKNOWLEDGE"}), Lines{"ACKNOWLEDGE(" + Q(text) + ", I2(0))"});
  }
}

// Each alert's title and priority, so that no two rows of the table trade places.
TEST_F(MethodRuns, EveryAlertShowsItsOwnTitleAndPriorityThenEndsAborted) {
  // Matched to kAlertMethods by position, so a new alert needs its entry at the same place in both
  // tables. Equal texts are no mistake: the first two alerts share both title and priority, and
  // the two drift alerts that end in "failed" and "warn" share the title and differ in priority.
  const std::pair<std::string, std::string> opens[] = {
      {"The Sensor Configuration (type and/or connection) does not match the sensor output and is invalid.",
       "Failed-Fix Now"},
      {"The Sensor Configuration (type and/or connection) does not match the sensor output and is invalid.",
       "Failed-Fix Now"},
      {"The transmitter has detected a electronics error. The transmitter configuration may be incorrect.",
       "Failed-Fix Now"},
      {"The value entered for the user trim point was not acceptable.", "Failed-Fix Now"},
      {"The difference between Sensor 1 and 2 has gone beyond the user-configured Drift Alert Threshold.",
       "Failed-Fix Now"},
      {"The difference between Sensor 1 and 2 has gone beyond the user-configured Drift Alert Threshold.",
       "Maintenance - Fix Soon"},
      {"Sensor 1 is an open sensor.", "Failed-Fix Now"},
      {"Sensor 2 is an open sensor.", "Failed-Fix Now"},
      {"Sensor 1 is an shorted sensor.", "Failed-Fix Now"},
      {"Sensor 2 is an shorted sensor.", "Failed-Fix Now"},
      {"The Terminal Temperature PRT is either in open or short condition.", "Failed-Fix Now"},
      {"The device has malfunctioned or needs immediate attention.", "Failed-Fix Now"},
      {"The value entered for the user trim point was not acceptable.", "Advisory"},
      {"Sensor 1 has failed (open or shorted) and Sensor 2 is now the primary process variable output.",
       "Maintenance - Fix Soon"},
      {"The difference between Sensor 1 and 2 has gone beyond the user-configured Drift Alert Threshold.",
       "Maintenance - Fix Soon"},
      {"The resistance of the thermocouple loop has exceeded the configured threshold.", "Maintenance - Fix Soon"},
      {"Excess EMF has been detected in the sensor.", "Maintenance - Fix Soon"},
      {"Local Operator Interface has 1 or more stuck buttons.", "Maintenance - Fix Soon"},
      {"Excess EMF has been detected in the sensor.", "Maintenance - Fix Soon"},
      {"Sensor 1 readings are outside the sensor's specified range.", "Maintenance - Fix Soon"},
      {"Sensor 2 readings are outside the sensor's specified range.", "Maintenance - Fix Soon"},
      {"The Terminal Temperature is outside the on-board PRT's specified operating range.", "Maintenance - Fix Soon"},
      {"The process measurement has exceeded the transmitter's maximum measurement range.", "Maintenance - Fix Soon"},
      {"The analog output of the transmitter is saturated.", "Advisory"},
      {"The analog output is set to a fixed value and is not currently tracking the HART Primary Variable.",
       "Advisory"},
      {"A recent change has been made to the configuration of the transmitter by a secondary HART master such as a "
       "handheld device.",
       "Advisory"},
      {"The non primary variable has exceeded the transmitter's maximum measurement range.", "Maintenance - Fix Soon"},
  };
  // Catches an entry added to or dropped from one table alone. It can't see two entries that
  // traded places; the comparison in the loop finds those, unless title and priority are equal.
  static_assert(std::size(opens) == std::size(kAlertMethods));
  for (std::size_t i = 0; i < std::size(kAlertMethods); ++i) {
    const std::string method = kAlertMethods[i];
    SCOPED_TRACE(method);
    const auto& [description, priority] = opens[i];
    const auto out = Run(method, {Ack()});
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_TRUE(out.end.Aborted());
    // Three lines are the start of the method, the notice and the abort. The size is asserted
    // before the third is read by index.
    ASSERT_EQ(out.transcript.size(), 3U);
    EXPECT_EQ(out.transcript[2], "process_abort");
    const auto calls = Calls({"ACKNOWLEDGE"});
    ASSERT_EQ(calls.size(), 1U);
    // Everything up to the actions, which the texts above pin for the alerts whose blanks differ.
    const std::string title = method == "non_pv_out_of_limits_k7q" ? "" : "|en|";
    // The prefix is quoted as a whole, so that its line breaks look as they do in the recorded
    // call. The closing quote is then dropped, because in the real call the first action follows
    // at that point.
    const auto quoted = Q(title + description + "|en zz|Priority: " + priority + kCrLf + "Description:" + kCrLf +
                          description + kCrLf + "Recommended Actions:" + kCrLf);
    // rfind with position 0 can match at the start alone, which makes this a test for "begins
    // with". The actions after the prefix are left open.
    EXPECT_EQ(calls[0].rfind("ACKNOWLEDGE(" + quoted.substr(0, quoted.size() - 1), 0), 0U) << calls[0];
    // One notice gives one hand-over of locals. It is present but empty, which is different from
    // out.locals being empty, as it is for a method that prompts for nothing.
    ASSERT_EQ(out.locals.size(), 1U);
    EXPECT_TRUE(out.locals[0].empty()) << "no locals to hand over";
  }
}

class AlertRun : public ScriptedRun {};
// The method to run is the part of the case's name before the double underscore:
// "sensor1_open__Confirmed" runs sensor1_open. This works because no method name used here has two
// underscores in a row.
TEST_P(AlertRun, Run) { RunAndCompare(GetParam().name.substr(0, GetParam().name.find("__"))); }

// Builds three cases for each of two methods: confirmed, cancelled, and cancelled while run as an
// abort method. One method is an alert and the other the notice for no alerts, so both are held to
// the same way of ending.
std::vector<RunCase> AlertRunCases() {
  // The notice's second English section, after "|en zz|", is English too: on a line of its own.
  const std::string open = Shown(
      "Sensor 1 is an open sensor.\\r\\nPriority: Failed-Fix Now\\r\\nDescription:\\r\\nSensor 1 is an open "
      "sensor.\\r\\nRecommended Actions:\\r\\n1. Verify the sensor connection and wiring.  Refer to the wiring "
      "diagrams found on the terminal cover to ensure proper wiring.\\r\\n2. Verify the integrity of the sensor and "
      "sensor lead wires.  If the sensor is faulty, repair or replace the sensor.");
  const std::string none = Shown("No Active Alerts");
  std::vector<RunCase> cases;
  for (const auto& [method, text] : {std::pair{std::string("sensor1_open"), open},
                                     std::pair{std::string("method_no_active_alerts_k7q"), none}}) {
    const Lines start = {"method " + method, text};
    // A confirmed notice still counts as aborted, since the body ends itself with process_abort.
    // What tells it from a cancelled run is the transcript, where "user aborted" is absent.
    cases.push_back({method + "__Confirmed", {}, {Ack()}, false, Join({start, {"process_abort"}}), true});
    // Cancelled at the notice: the run ends there, without process_abort.
    cases.push_back({method + "__AbortedAtTheNotice", {}, {AbortHere()}, false,
                     {"method " + method, AbortedAt(text), "user aborted"}, true});
    // As an abort method no check ends the body: the notice is shown and process_abort follows.
    cases.push_back({method + "__InAbortAbortedAtTheNotice", {}, {AbortHere()}, true,
                     {"method " + method, AbortedAt(text), "user aborted", "process_abort"}, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Alerts, AlertRun, testing::ValuesIn(AlertRunCases()), CaseName);

// ---- Alert refresh -------------------------------------------------------------------------

TEST_F(MethodRuns, RefreshTwinsSendCommand48AfterTheirOwnSettingsAndShowNothing) {
  // refresh_alerts uses the same settings as the clearing methods and one more that ignores
  // command data. Its twin, method_refresh_alert_k7q, starts from a different list, so the
  // expected settings are kept per row.
  const Lines codesFirst = Join({kCodesFirstSettings, {"SetXmtrAllDataAction(IGNORE)"}});
  struct Row {
    const char* method;
    Lines settings;
    std::uint8_t code;
    bool inAbort;
  };
  const Row rows[] = {
      {"method_refresh_alert_k7q", kStatusFirstSettings, 0, false},
      {"refresh_alerts", codesFirst, 0, false},
      // A refused command changes nothing: no text, no abort.
      {"method_refresh_alert_k7q", kStatusFirstSettings, 16, false},
      {"refresh_alerts", codesFirst, 16, false},
      {"refresh_alerts", codesFirst, 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.method) + " code " + std::to_string(row.code));
    // The reply carries the status byte even with code 16. The expected line then differs between
    // taken and refused in the code alone, and "[device_specific_status_0=4]" appears in both.
    device.Script("48", {{row.code, 0, {{"device_specific_status_0", Variant::UI1(4)}}, {}}});
    const auto out = Run(row.method, {}, row.inAbort);
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(out.transcript, (Lines{"method " + std::string(row.method),
                                     "send 48 -> " + std::to_string(row.code) + " [device_specific_status_0=4]"}));
    EXPECT_FALSE(out.end.Aborted());
    EXPECT_TRUE(out.locals.empty()) << "no prompt, no hand-over";
    // The settings are compared as a complete list, so one too many, one too few or a changed
    // order fails, also for the refused command and the abort run.
    EXPECT_EQ(ResponseSettings(), row.settings);
  }
}

// ---- Status clearing -----------------------------------------------------------------------

class ClearConfigChanged : public ScriptedRun {};
TEST_P(ClearConfigChanged, Run) { RunAndCompare("method_clear_config_changed"); }

// The first case scripts no reply, and the device then answers 0. The second scripts 7 and must
// give the same lines apart from that number. The cancelled case has no send_command line at all,
// which shows that the notice stands before the command.
INSTANTIATE_TEST_SUITE_P(
    StatusClearing, ClearConfigChanged,
    testing::Values(
        RunCase{"ConfirmedSendsCommand38AndEndsAborted", {}, {Ack()}, false,
                {"method method_clear_config_changed", Shown("Clear Configuration Changed"), "send_command 38 -> 0",
                 "process_abort"},
                true},
        // The answer to command 38 is not looked at.
        RunCase{"RefusedCommandEndsTheSameWay", {{"38", {Code(7)}}}, {Ack()}, false,
                {"method method_clear_config_changed", Shown("Clear Configuration Changed"), "send_command 38 -> 7",
                 "process_abort"},
                true},
        RunCase{"CancelledSendsNothing", {}, {AbortHere()}, false,
                {"method method_clear_config_changed", AbortedAt(Shown("Clear Configuration Changed")),
                 "user aborted"},
                true}),
    CaseName);

class ClearLog : public ScriptedRun {};
TEST_P(ClearLog, Run) { RunAndCompare("clear_log"); }

std::vector<RunCase> ClearLogCases() {
  // A prefix that each case completes with the answer: "0" for Continue, "1" for Abort, "abort"
  // for a cancel. The last two differ in their effect: choosing "Abort" is an ordinary answer and
  // the run isn't aborted.
  const std::string choice = "SELECT_FROM_LIST \"Status history log will be cleared\" [Continue|Abort] -> ";
  const Lines start = {"method clear_log"};
  // Command 178 reads the log back after command 179 has cleared it. In the cases where 179 is
  // refused this line is missing from the transcript although its reply stays scripted, which
  // proves that the read was not tried.
  const std::string readBack = "send_command 178 -> 0 [logged_status_0=0]";
  const Replies cleared = {{"178", {Reply(0, {{"logged_status_0", Variant::UI1(0)}})}}};
  const std::string done = Shown("Status Log Cleared");
  // The refused cases add a reply for 179 to the shared one for 178. Codes 7, 32 and 16 all lead
  // to the same two lines, the status text and process_abort. The last case shows that
  // process_abort also ends the body in an abort run, where a user's cancel would not.
  return {
      {"ContinueClearsReadsBackAndConfirms", cleared, {Choose(0), Ack()}, false,
       {"method clear_log", choice + "0", "send 179 -> 0", readBack, done}, false},
      {"AbortChoiceSendsNothingAndEndsNormally", cleared, {Choose(1)}, false, {"method clear_log", choice + "1"}, false},
      {"CancelAtTheChoiceSendsNothing", cleared, {AbortHere()}, false,
       {"method clear_log", choice + "abort", "user aborted"}, true},
      {"CancelAtTheConfirmationComesAfterBothCommands", cleared, {Choose(0), AbortHere()}, false,
       {"method clear_log", choice + "0", "send 179 -> 0", readBack, AbortedAt(done), "user aborted"}, true},
      // A refused clear is shown and ends the run; the log is not reported as cleared.
      {"RefusedClearIsNotReportedAsDone", Concat<Replies::value_type>({cleared, {{"179", {Code(7)}}}}),
       {Choose(0)}, false,
       {"method clear_log", choice + "0", "send 179 -> 7", "display_response_status 179 7 \"In write protect mode\"",
        "process_abort"},
       true},
      // Busy still after the host's retries.
      {"BusyClearIsNotReportedAsDone", Concat<Replies::value_type>({cleared, {{"179", {Code(32)}}}}),
       {Choose(0)}, false,
       {"method clear_log", choice + "0", "send 179 -> 32", "display_response_status 179 32 \"Busy\"",
        "process_abort"},
       true},
      {"InAbortRefusedClearStillEndsWithoutTheNotice", Concat<Replies::value_type>({cleared, {{"179", {Code(16)}}}}),
       {Choose(0)}, true,
       {"method clear_log", choice + "0", "send 179 -> 16", "display_response_status 179 16 \"Access restricted\"",
        "process_abort"},
       true},
  };
}

INSTANTIATE_TEST_SUITE_P(StatusClearing, ClearLog, testing::ValuesIn(ClearLogCases()), CaseName);

TEST_F(MethodRuns, ClearingSetsItsResponseHandlingBeforeAnyCommand) {
  // clear_log needs one setting more than the other method: code 32 is retried. That is the code
  // of the "Busy" case above, where the run gives up after the command has still answered 32.
  const std::tuple<std::string, std::vector<Answer>, Lines> rows[] = {
      {"method_clear_config_changed", {Ack()}, kCodesFirstSettings},
      {"clear_log", {Choose(0), Ack()}, Join({kCodesFirstSettings, {"SetResponseCodeAction(32, RETRY)"}})},
  };
  // The answers differ with the prompts: one notice for the first method, a choice and then a
  // confirmation for clear_log. With too few the run would not get through, so a new prompt needs
  // a new answer here.
  for (const auto& [method, answers, settings] : rows) {
    SCOPED_TRACE(method);
    ASSERT_EQ(Run(method, answers).status, platform::S_OK);
    EXPECT_EQ(ResponseSettings(), settings);
  }
}

TEST_F(MethodRuns, ClearLogHandsOverItsChoiceAndTheStatusOfTheClear) {
  const auto out = Run("clear_log", {Choose(0), Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  // One inner list for each prompt in the order shown, the choice and the confirmation. The status
  // object has no printable value, so its copy is expected with its type and an empty text.
  const std::vector<std::vector<refhost::LocalCopy>> expected = {
      {{"clear_log_choice", "I4", "0"}, {"status", "DISPATCH", ""}},
      {{"clear_log_choice", "I4", "0"}, {"status", "DISPATCH", ""}},
  };
  EXPECT_EQ(out.locals, expected);
}

// ---- Unit change, return-to-automatic and method-complete notices ----------------------------

class UnitChange : public ScriptedRun {};
TEST_P(UnitChange, Run) { RunAndCompare("METHOD_change_sensor_units"); }

// Shown turns the text into its transcript line, with breaks written as backslash sequences. The
// same string serves a confirmed and a cancelled notice, since AbortedAt takes the finished line.
const std::string kUnitsWarning = Shown(
    "Warning - Verify the units for the Calculated Outputs (Differential, Average and First Good Temperature) are "
    "similar to the units for Sensor 1 and Sensor 2.\\r\\n\\r\\nIf Sensor 1 and Sensor 2 are in degrees, then the "
    "Calculated Outputs should be in degrees.");
const std::string kMinMaxReset = Shown(
    "If the Sensor units are in Ohms or mV the Calculated Outputs need to be in Ohms or mV.\\r\\n\\r\\nChanging units "
    "to or from Ohms or mV will reset any Min/Max values associated with this device variable.");

// Saving comes after both notices, so a cancel at either leaves no save_values line. In an abort
// run the first notice can be cancelled and the second still appears and the values are saved; the
// run is reported as aborted all the same.
INSTANTIATE_TEST_SUITE_P(
    Notices, UnitChange,
    testing::Values(
        RunCase{"BothNoticesThenTheValuesAreSaved", {}, {Ack(), Ack()}, false,
                {"method METHOD_change_sensor_units", kUnitsWarning, kMinMaxReset, "save_values"}, false},
        RunCase{"CancelAtTheFirstNoticeSavesNothing", {}, {AbortHere()}, false,
                {"method METHOD_change_sensor_units", AbortedAt(kUnitsWarning), "user aborted"}, true},
        RunCase{"CancelAtTheSecondNoticeSavesNothing", {}, {Ack(), AbortHere()}, false,
                {"method METHOD_change_sensor_units", kUnitsWarning, AbortedAt(kMinMaxReset), "user aborted"},
                true},
        RunCase{"InAbortACancelDoesNotStopTheSave", {}, {AbortHere(), Ack()}, true,
                {"method METHOD_change_sensor_units", AbortedAt(kUnitsWarning), "user aborted", kMinMaxReset,
                 "save_values"},
                true}),
    CaseName);

class ReturnToAuto : public ScriptedRun {};
TEST_P(ReturnToAuto, Run) { RunAndCompare("return_to_auto"); }

// Both cases expect the same lines, so the method must behave alike whether the user starts it or
// an abort calls it.
INSTANTIATE_TEST_SUITE_P(Notices, ReturnToAuto,
                         testing::Values(RunCase{"Alone", {}, {Ack()}, false, kReturnToAuto, false},
                                         RunCase{"AsAnAbortMethod", {}, {Ack()}, true, kReturnToAuto, false}),
                         CaseName);

TEST_F(MethodRuns, MethodCompleteShowsItsNoticeForOneSecond) {
  auto out = Run("method_complete", {});
  ASSERT_EQ(out.status, platform::S_OK);
  // No answers are scripted, because the notice ends by itself. A prompt that waits for the user
  // would need one.
  EXPECT_EQ(out.transcript, kMethodCompleteRun);
  EXPECT_FALSE(out.end.Aborted());
  ASSERT_EQ(out.locals.size(), 1U);
  EXPECT_TRUE(out.locals[0].empty());

  // A cancel during the notice ends a run of its own there; in an abort run it changes nothing.
  for (const bool inAbort : {false, true}) {
    // The settings place the cancel in the first DELAY call instead of in an answer, as there is
    // no prompt to give one to. The same transcript is expected with and without the abort run.
    out = Run("method_complete", {}, inAbort, {.cancelAt = {{"DELAY", {1}}}});
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(out.transcript, Join({kMethodCompleteRun, {"user aborted at DELAY"}})) << inAbort;
    // Counted in both modes: an abort run makes the same single check and then pays no attention
    // to its result.
    EXPECT_EQ(Calls({"GetAborted"}).size(), 1U) << "one check after the notice, nothing after it";
  }
}

// The password method puts method_complete on its abort list; an abort of that run shows it.
void AbortWithMethodComplete(engines::methods::BodyRun& run) {
  // The order matters: the method is listed before the prompt, because a cancel runs what the
  // abort list holds at that moment. With the two lines swapped, the list would be empty when the
  // user cancels and method_complete would not be shown.
  run.Start();
  run.add_abort_method("method_complete");
  run.ACKNOWLEDGE("a prompt the user cancels", engines::methods::NoIds);
}

// After "user aborted" come the lines of a complete run of method_complete, its own start
// included. There is no process_abort line, since it was the user who ended the outer body.
TEST_F(MethodRuns, MethodCompleteRunsAsAnAbortMethod) {
  const auto out = RunSteps(&AbortWithMethodComplete, {AbortHere()});
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript,
            Join({{"method test_method", "add_abort_method method_complete", AbortedAt(Shown("a prompt the user cancels")),
                   "user aborted"},
                  kMethodCompleteRun}));
}

// ---- Alarm and saturation levels -----------------------------------------------------------

// The levels in the order command 155 carries them: high alarm, low alarm, high saturation, low
// saturation.
DeviceReply DeviceLevels(float highAlarm, float lowAlarm, float highSaturation, float lowSaturation) {
  // A successful reply to the read command. The parameters are four floats in the order alarm,
  // alarm, saturation, saturation, so two traded arguments compile without complaint and show up
  // as wrong levels.
  return Reply(0, {{"high_alarm_level", Variant::R4(highAlarm)},
                   {"low_alarm_level_n", Variant::R4(lowAlarm)},
                   {"high_saturation_level", Variant::R4(highSaturation)},
                   {"low_saturation_level", Variant::R4(lowSaturation)}});
}
std::string LevelValues(const std::string& ha, const std::string& la, const std::string& hs, const std::string& ls) {
  // Takes the same order as the device's reply. LevelSummary and the keptBut helper below take
  // theirs as the user sees them, high alarm, high saturation, low saturation, low alarm, so
  // arguments can't be copied from one to the other.
  return "[high_alarm_level=" + ha + ", low_alarm_level_n=" + la + ", high_saturation_level=" + hs +
         ", low_saturation_level=" + ls + "]";
}
std::string ReadLevels(const std::string& ha, const std::string& la, const std::string& hs, const std::string& ls) {
  // In a read the values follow the code, as they come with the answer. In a write they stand
  // before the arrow, as the host sends them. The two lines therefore aren't interchangeable even
  // for equal levels.
  return "send 189 -> 0 " + LevelValues(ha, la, hs, ls);
}
std::string WriteLevels(const std::string& ha, const std::string& la, const std::string& hs, const std::string& ls,
                        const std::string& code = "0") {
  // The code is a text with "0" as its default. A refused write passes its own, for example "12",
  // and keeps the values in the line, since they were sent before the device refused.
  return "send 155 " + LevelValues(ha, la, hs, ls) + " -> " + code;
}
Lines AssignLevels(const std::string& ha, const std::string& la, const std::string& hs, const std::string& ls) {
  // The four assignments made when one of the two fixed sets is selected, in the order command 155
  // carries them. With entered levels these lines don't appear, because the prompts have already
  // stored the values.
  return {"fassign high_alarm_level = " + ha, "fassign low_alarm_level_n = " + la,
          "fassign high_saturation_level = " + hs, "fassign low_saturation_level = " + ls};
}
// The type found from the levels read: 0 and 1 for the two fixed sets, 2 for any other
// combination. The selection adds 3 for leaving, which is never recognised from a device.
std::string Recognised(int type) { return "iassign alarm_saturation_type_ext_local = " + std::to_string(type); }
std::string Selection(const std::string& result) {
  // The result is "= 1" for a new choice or "= 0 kept" where the user confirms the value already
  // there. The recognised type is what stands there first, so a kept selection repeats it.
  return "GET_DEV_VAR_VALUE \"Select alarm and saturation settings:\" alarm_saturation_type_ext_local " + result;
}
std::string Entry(const std::string& first, const std::string& second, const std::string& variable,
                  const std::string& result) {
  // The two parts are joined with a real line break and then quoted together. The result is "= 21"
  // for an entry, "= 22 kept" for a value left as it was, or "-> abort" for a cancel.
  return "GET_DEV_VAR_VALUE " + Q(first + "\r\n" + second) + " " + variable + " " + result;
}
std::string HighAlarmEntry(const std::string& result) {
  // The limits in this text and in the three that follow are part of the expected prompt and check
  // nothing. Each helper fixes a variable to its wording, so a prompt shown for the wrong level
  // fails.
  return Entry("Enter the High Alarm",
               "Must be between 21 mA and 23 mA and at least 0.1 mA above the current High Saturation Level.",
               "high_alarm_level", result);
}
std::string HighSaturationEntry(const std::string& result) {
  return Entry("Enter the High Saturation",
               "Must be between 20.5 mA and 20.9 mA and at least 0.1 mA below the current High Alarm Level.",
               "high_saturation_level", result);
}
std::string LowSaturationEntry(const std::string& result) {
  return Entry("Enter the Low Saturation",
               "Must be between 3.7 mA and 3.9 mA and at least 0.1 mA above the current Low Alarm Level.",
               "low_saturation_level", result);
}
std::string LowAlarmEntry(const std::string& result) {
  return Entry("Enter the Low Alarm",
               "Must be between 3.5 mA and 3.75 mA and at least 0.1 mA below the current Low Saturation Level.",
               "low_alarm_level_n", result);
}
// The summary, its fields as the host shows them.
std::string LevelSummary(const std::string& word, const std::string& ha, const std::string& hs,
                         const std::string& ls, const std::string& la) {
  // Levels appear with two decimals here, so the caller writes "21.50" where an assignment or a
  // command line has 21.5. The alarm rows have two tabs and the saturation rows one.
  return Shown("Current Alarm/Saturation Type: " + word +
               "\\r\\n\\r\\nAlarm/Saturation levels sent:\\r\\nHigh Alarm:\\t\\t" + ha + " mA\\r\\nHigh Saturation:\\t" +
               hs + " mA\\r\\nLow Saturation:\\t" + ls + " mA\\r\\nLow Alarm:\\t\\t" + la + " mA");
}

// The steps before the levels are read. return_to_auto goes on the abort list after the loop
// warning has been confirmed, so a cancel at the warning doesn't run it, while any abort after
// this point does.
const Lines kAlarmStart = {"method configure_alarm_and_saturation_method", "send_command 15 -> 0", kLoopWarning,
                           "add_abort_method return_to_auto"};
// On the normal way out the abort list is emptied first and the body then shows the note itself.
// The note is thus shown once and without the line "method return_to_auto", which marks a run that
// went through the abort list.
const Lines kAlarmEnd = {"remove_all_abort", kReturnNote};

class AlarmLevels : public ScriptedRun {};
TEST_P(AlarmLevels, Run) { RunAndCompare("configure_alarm_and_saturation_method"); }

// The cases follow the body from its first command to its end and fix how many times command 155
// is sent: not at all when nothing changed, once as a rule, twice when the new levels would clash
// with the old on the way.
std::vector<RunCase> AlarmLevelCases() {
  const Replies namurDevice = {{"189", {DeviceLevels(21.5F, 3.6F, 20.5F, 3.8F)}}};
  const std::string namurRead = ReadLevels("21.5", "3.6", "20.5", "3.8");
  // Device 23.0 / 3.75 / 22.5 / 3.9, entered 21.0 / 3.6 / 20.5 / 3.8.
  const Replies highDevice = {{"189", {DeviceLevels(23.0F, 3.75F, 22.5F, 3.9F)}}};
  // Eight answers in the order of the prompts: the loop warning, the selection kept, four entries,
  // the summary and the return note.
  const std::vector<Answer> lowerAll = {Ack(), Ack(), Enter("21"), Enter("20.5"), Enter("3.8"), Enter("3.6"), Ack(),
                                       Ack()};
  // Levels 23, 3.75, 22.5 and 3.9 match neither fixed set, so type 2 is recognised and kept, and
  // that choice leads to the four entries. They are asked from the highest current to the lowest,
  // not in the order of the command.
  const Lines lowerAllEntries = {Recognised(2), Selection("= 2 kept"), HighAlarmEntry("= 21"),
                                 HighSaturationEntry("= 20.5"), LowSaturationEntry("= 3.8"), LowAlarmEntry("= 3.6")};
  // The first of the two writes sends the new alarms with stand-by saturations of 20.1 and 3.9.
  // With alarms of 21 and 3.6 these leave 0.9 and 0.3 mA of distance, more than the 0.1 required.
  // A second write then sends the saturations that were entered.
  const Lines firstOfTwo = {"fassign high_saturation_level = 20.1", "fassign low_saturation_level = 3.9",
                            WriteLevels("21", "3.6", "20.1", "3.9")};
  // Only the low alarm entered anew (3.5 or 3.75), the rest kept.
  const auto lowAlarmOnly = [](const std::string& value) {
    // Eight answers again, but the selection and the first three entries are confirmed unchanged.
    // A conflict in these cases then comes from the device's own saturation or from the new low
    // alarm, not from another entry.
    return std::vector<Answer>{Ack(), Ack(), Ack(), Ack(), Ack(), Enter(value), Ack(), Ack()};
  };
  const auto keptBut = [](const std::string& ha, const std::string& hs, const std::string& ls,
                          const std::string& la) {
    // The word "kept" is added to the first three levels and not to the low alarm, which is
    // entered anew. Type 2 is expected, so the levels a case uses must not match a fixed set.
    return Lines{Recognised(2), Selection("= 2 kept"), HighAlarmEntry("= " + ha + " kept"),
                 HighSaturationEntry("= " + hs + " kept"), LowSaturationEntry("= " + ls + " kept"),
                 LowAlarmEntry("= " + la)};
  };
  // How the number of writes follows: in the standard set's case the new low alarm 3.75 clashes
  // with the device's low saturation, as 3.8 - 0.1 = 3.7. Yet the new saturations fit the old
  // alarms, 20.5 + 0.1 below 21.5 and 3.9 - 0.1 above 3.6, so one write does. Two are needed where
  // both comparisons fail.
  return {
      // Nothing is read or written, and no abort method runs.
      {"WriteProtected", {{"15", {Reply(0, {{"write_protect", Variant::UI1(1)}})}}}, {Ack()}, false,
       {"method configure_alarm_and_saturation_method", "send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice,
        "process_abort"},
       true},
      {"CancelAtTheLoopWarningRunsNoAbortMethod", {}, {AbortHere()}, false,
       {"method configure_alarm_and_saturation_method", "send_command 15 -> 0",
        AbortedAt(kLoopWarning), "user aborted"},
       true},
      {"RefusedReadEndsThroughReturnToAuto", {{"189", {Code(16)}}}, {Ack(), Ack()}, false,
       Join({kAlarmStart,
             {"send 189 -> 16", "display_response_status 189 16 \"Access restricted\"", "process_abort"},
             kReturnToAuto}),
       true},
      // Chosen again, the device's own set is assigned but not written.
      {"NamurKeptWritesNothing", namurDevice, {Ack(), Ack(), Ack(), Ack()}, false,
       Join({kAlarmStart, {namurRead, Recognised(0), Selection("= 0 kept")}, AssignLevels("21.5", "3.6", "20.5", "3.8"),
             {LevelSummary("NAMUR", "21.50", "20.50", "3.80", "3.60")}, kAlarmEnd}),
       false},
      {"StandardSetOnANamurDeviceIsOneWrite", namurDevice, {Ack(), Enter("1"), Ack(), Ack()}, false,
       Join({kAlarmStart, {namurRead, Recognised(0), Selection("= 1")}, AssignLevels("21.75", "3.75", "20.5", "3.9"),
             {WriteLevels("21.75", "3.75", "20.5", "3.9"), LevelSummary("BRENMOOR", "21.75", "20.50", "3.90", "3.75")},
             kAlarmEnd}),
       false},
      {"RefusedWriteShowsItsTextAndEndsThroughReturnToAuto",
       Concat<Replies::value_type>({namurDevice, {{"155", {Code(12)}}}}),
       {Ack(), Enter("1"), Ack()}, false,
       Join({kAlarmStart, {namurRead, Recognised(0), Selection("= 1")}, AssignLevels("21.75", "3.75", "20.5", "3.9"),
             {WriteLevels("21.75", "3.75", "20.5", "3.9", "12"),
              "display_response_status 155 12 \"Invalid Low Alarm Value\"", "process_abort"},
             kReturnToAuto}),
       true},
      // The note is shown once, by the abort method.
      {"ExitWritesNothing", namurDevice, {Ack(), Enter("3"), Ack()}, false,
       Join({kAlarmStart, {namurRead, Recognised(0), Selection("= 3"), "process_abort"}, kReturnToAuto}), true},
      // return_to_auto is still listed at the summary; the body's own note is not reached.
      {"CancelAtTheSummaryRunsReturnToAuto", namurDevice, {Ack(), Ack(), AbortHere(), Ack()}, false,
       Join({kAlarmStart, {namurRead, Recognised(0), Selection("= 0 kept")}, AssignLevels("21.5", "3.6", "20.5", "3.8"),
             {AbortedAt(LevelSummary("NAMUR", "21.50", "20.50", "3.80", "3.60")), "user aborted"}, kReturnToAuto}),
       true},
      // The prompt names 20.5 to 20.9 mA; the body does not hold an entry to it, the device judges.
      {"EntryOutsideThePromptsRangeIsSentAndTheDeviceJudges",
       Concat<Replies::value_type>({namurDevice, {{"155", {Code(11)}}}}),
       {Ack(), Enter("2"), Ack(), Enter("21.5"), Ack(), Ack(), Ack()}, false,
       Join({kAlarmStart,
             {namurRead, Recognised(0), Selection("= 2"), HighAlarmEntry("= 21.5 kept"),
              HighSaturationEntry("= 21.5"), LowSaturationEntry("= 3.8 kept"), LowAlarmEntry("= 3.6 kept"),
              WriteLevels("21.5", "3.6", "21.5", "3.8", "11"),
              "display_response_status 155 11 \"Invalid High Saturation Value\"", "process_abort"},
             kReturnToAuto}),
       true},
      {"OtherLeftUnchangedWritesNothing", {{"189", {DeviceLevels(22.0F, 3.5F, 21.0F, 3.7F)}}},
       {Ack(), Ack(), Ack(), Ack(), Ack(), Ack(), Ack(), Ack()}, false,
       Join({kAlarmStart,
             {ReadLevels("22", "3.5", "21", "3.7"), Recognised(2), Selection("= 2 kept"), HighAlarmEntry("= 22 kept"),
              HighSaturationEntry("= 21 kept"), LowSaturationEntry("= 3.7 kept"), LowAlarmEntry("= 3.5 kept"),
              LevelSummary("OTHER", "22.00", "21.00", "3.70", "3.50")},
             kAlarmEnd}),
       false},
      {"CancelAtAnEntryWritesNothing", highDevice, {Ack(), Ack(), Enter("21"), AbortHere(), Ack()}, false,
       Join({kAlarmStart,
             {ReadLevels("23", "3.75", "22.5", "3.9"), Recognised(2), Selection("= 2 kept"), HighAlarmEntry("= 21"),
              HighSaturationEntry("-> abort"), "user aborted"},
             kReturnToAuto}),
       true},
      // 22.5 + 0.1 > 21.0, and 3.8 - 0.1 lies below 3.75: saturation first moves to 20.1 and 3.9.
      {"AlarmLevelsBelowTheDevicesSaturationAreWrittenInTwoSteps", highDevice, lowerAll, false,
       Join({kAlarmStart, {ReadLevels("23", "3.75", "22.5", "3.9")}, lowerAllEntries, firstOfTwo,
             {"fassign high_saturation_level = 20.5", "fassign low_saturation_level = 3.8",
              WriteLevels("21", "3.6", "20.5", "3.8"), LevelSummary("OTHER", "21.00", "20.50", "3.80", "3.60")},
             kAlarmEnd}),
       false},
      // The host keeps 20.1 and 3.9; the second write is not sent.
      {"RefusedFirstOfTwoWritesStops", Concat<Replies::value_type>({highDevice, {{"155", {Code(10)}}}}),
       {Ack(), Ack(), Enter("21"), Enter("20.5"), Enter("3.8"), Enter("3.6"), Ack()}, false,
       Join({kAlarmStart, {ReadLevels("23", "3.75", "22.5", "3.9")}, lowerAllEntries,
             {"fassign high_saturation_level = 20.1", "fassign low_saturation_level = 3.9",
              WriteLevels("21", "3.6", "20.1", "3.9", "10"),
              "display_response_status 155 10 \"Invalid High Alarm Value\"", "process_abort"},
             kReturnToAuto}),
       true},
      // 20.9 + 0.1 is not above 21.0 in double precision: no conflict, one write.
      {"SaturationJustBelowTheAlarmIsNoConflict", {{"189", {DeviceLevels(21.0F, 3.6F, 20.9F, 3.8F)}}},
       lowAlarmOnly("3.5"), false,
       Join({kAlarmStart, {ReadLevels("21", "3.6", "20.9", "3.8")}, keptBut("21", "20.9", "3.8", "3.5"),
             {WriteLevels("21", "3.5", "20.9", "3.8"), LevelSummary("OTHER", "21.00", "20.90", "3.80", "3.50")},
             kAlarmEnd}),
       false},
      // 20.95 + 0.1 is: a conflict, and 20.95 + 0.1 does not fit below the device's 21.0.
      {"SaturationThatDoesNotFitIsWrittenInTwoSteps", {{"189", {DeviceLevels(21.0F, 3.6F, 20.95F, 3.8F)}}},
       lowAlarmOnly("3.5"), false,
       Join({kAlarmStart, {ReadLevels("21", "3.6", "20.95", "3.8")}, keptBut("21", "20.95", "3.8", "3.5"),
             {"fassign high_saturation_level = 20.1", "fassign low_saturation_level = 3.9",
              WriteLevels("21", "3.5", "20.1", "3.9"), "fassign high_saturation_level = 20.95",
              "fassign low_saturation_level = 3.8", WriteLevels("21", "3.5", "20.95", "3.8"),
              LevelSummary("OTHER", "21.00", "20.95", "3.80", "3.50")},
             kAlarmEnd}),
       false},
      // A new low alarm of 3.75 conflicts with the device's low saturation 3.8; 3.8 - 0.1 fits at the
      // device's low alarm 3.7 only once rounded to single precision: one write.
      {"SaturationFitsOnceRoundedToSingle", {{"189", {DeviceLevels(22.0F, 3.7F, 20.5F, 3.8F)}}},
       lowAlarmOnly("3.75"), false,
       Join({kAlarmStart, {ReadLevels("22", "3.7", "20.5", "3.8")}, keptBut("22", "20.5", "3.8", "3.75"),
             {WriteLevels("22", "3.75", "20.5", "3.8"), LevelSummary("OTHER", "22.00", "20.50", "3.80", "3.75")},
             kAlarmEnd}),
       false},
  };
}

INSTANTIATE_TEST_SUITE_P(AlarmAndSaturation, AlarmLevels, testing::ValuesIn(AlarmLevelCases()), CaseName);

TEST_F(MethodRuns, TheDevicesLevelsAreRecognisedWithinTheTolerance) {
  struct Row {
    const char* what;
    float ha, la, hs, ls;
    int type;
    std::size_t reads;  // fvar_value calls up to the recognition: the four kept, two per level tested
  };
  // In single precision 21.5001 lies about 0.0000992 above 21.5 and is still recognised, while
  // 3.6001 lies about 0.00010004 above 3.6 and is not. The counts also show that a set is compared
  // in full: where the first set fails, its eight reads are still made before the eight of the
  // second.
  const Row rows[] = {
      {"NAMUR", 21.5F, 3.6F, 20.5F, 3.8F, 0, 4 + 8},
      {"standard set", 21.75F, 3.75F, 20.5F, 3.9F, 1, 4 + 8 + 8},
      {"NAMUR with 21.5001", 21.5001F, 3.6F, 20.5F, 3.8F, 0, 4 + 8},
      {"NAMUR but a low alarm of 3.6001", 21.5F, 3.6001F, 20.5F, 3.8F, 2, 4 + 8 + 8},
      {"standard set but a low saturation of 3.9002", 21.75F, 3.75F, 20.5F, 3.9002F, 2, 4 + 8 + 8},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    device.Script("189", {DeviceLevels(row.ha, row.la, row.hs, row.ls)});
    // The run is cut at the selection, the first prompt after the recognition. The third answer is
    // for the note of return_to_auto, which the cancel brings up.
    const auto out = Run("configure_alarm_and_saturation_method", {Ack(), AbortHere(), Ack()});
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(Only(out.transcript, {"iassign"}), Lines{Recognised(row.type)});
    const auto calls = Calls({"fvar_value", "iassign"});
    // The position of the assignment in the mixed list equals the number of reads before it. Were
    // it missing, find would give the end of the list; the comparison of the iassign lines above
    // reports that case.
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "iassign(\"alarm_saturation_type_ext_local\", " +
                                                         std::to_string(row.type) + ")") -
                  calls.begin(),
              static_cast<std::ptrdiff_t>(row.reads));
  }
}

TEST_F(MethodRuns, TheLevelSummaryNamesTheFourLevelsThroughItsIds) {
  // Levels of a fixed set, kept at the selection, avoid the four entry prompts. That leaves four
  // hand-overs, and the third of them belongs to the summary.
  device.Script("189", {DeviceLevels(21.5F, 3.6F, 20.5F, 3.8F)});
  const auto out = Run("configure_alarm_and_saturation_method", {Ack(), Ack(), Ack(), Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  // Hand-overs: the loop warning, the selection, the summary, the note.
  ASSERT_EQ(out.locals.size(), 4U);
  Lines names;
  for (const auto& local : out.locals[2]) names.push_back(local.name + ":" + local.type);
  // Names and types in the order the method declares its locals. The ids are the third, which is
  // why they are read at index 2 below.
  EXPECT_EQ(names, (Lines{"status:DISPATCH", "select:I4", "ids:ARRAY I4", "iAlarmSatType:I4", "is_error:I4",
                          "fHiAlarm:R4", "fLoAlarm:R4", "fHiSaturation:R4", "fLoSaturation:R4", "fHiSatTemp:R4",
                          "fLoSatTemp:R4"}));
  const auto id = [&](const char* name) { return std::to_string(*host->VariableId(name)); };
  // The four variables fill the places from 1 on, and the first stays 0. Their order is that of
  // the command, although the summary lists the levels from high alarm down to low alarm.
  EXPECT_EQ(out.locals[2][2].value, "0," + id("high_alarm_level") + "," + id("low_alarm_level_n") + "," +
                                        id("high_saturation_level") + "," + id("low_saturation_level"));
  EXPECT_EQ(out.locals[0][2].value, "0,0,0,0,0") << "no ids before the summary";
}

TEST_F(MethodRuns, AlarmLevelsSetTheirResponseHandlingBeforeAnyCommand) {
  // Cancelling at the loop warning stops the run after command 15 and before the levels are read.
  // Settings made any later would be missing from the list.
  ASSERT_EQ(Run("configure_alarm_and_saturation_method", {AbortHere()}).status, platform::S_OK);
  EXPECT_EQ(ResponseSettings(), kStatusFirstTwiceSettings);
}

// ---- Variable summary ----------------------------------------------------------------------

class VariableSummary : public MethodRuns {
 protected:
  // The base's SetUp comes first, as the values below are stored in the host the test uses. The
  // two sensors get different values and different units, so a summary or an id list that mixes
  // them up fails. 21.25 and 22.5 are exact in single precision and print without rounding.
  void SetUp() override {
    MethodRuns::SetUp();
    ASSERT_TRUE(host->SetValue("primary_variable_code", Variant::UI1(2)));
    ASSERT_TRUE(host->SetValue("sensor1_digital_value", Variant::R4(21.25F)));
    ASSERT_TRUE(host->SetValue("sensor1_digital_units", Variant::UI1(32)));
    ASSERT_TRUE(host->SetValue("sensor2_digital_value", Variant::R4(22.5F)));
    ASSERT_TRUE(host->SetValue("sensor2_digital_units", Variant::UI1(33)));
  }

  static std::string Summary(const std::string& analog) {
    // The caller gives just the analog output's text: "12" where the variable was found, "%2"
    // where it was not. It stands between the two sensors, matching the third place of the id
    // list.
    return Shown("Sensor 1 Temperature:\\r\\nValue 21.25 32\\r\\n\\r\\nAnalog Output:\\r\\nValue " + analog +
                 " mA\\r\\n\\r\\nSensor 2 Temperature:\\r\\nValue 22.5 33\\r\\n");
  }
  // Ids are looked up by name, so the tests don't depend on the numbers the host gives out. The
  // name must be one the host knows, since the result is dereferenced unchecked.
  std::string Id(const char* name) const { return std::to_string(*host->VariableId(name)); }
};

TEST_F(VariableSummary, ShowsBothSensorsAndTheAnalogOutputFoundThroughTheDynamicVariables) {
  const auto out = Run("method_variable_summary_k7q", {Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript, (Lines{"method method_variable_summary_k7q", Summary("12"), "process_abort"}));
  EXPECT_TRUE(out.end.Aborted());
  EXPECT_EQ(host->Log().Messages(), Lines{});
  ASSERT_EQ(out.locals.size(), 1U);
  // Five ids, in the order the fields appear in the text: value and units of the first sensor, the
  // loop current, value and units of the second. loopCurrent isn't named by the method's result
  // alone; it is reached through the references that the failing cases below break one at a time.
  EXPECT_EQ(out.locals[0], (std::vector<refhost::LocalCopy>{
                               {"var_id", "ARRAY I4",
                                Id("sensor1_digital_value") + "," + Id("sensor1_digital_units") + "," +
                                    Id("loopCurrent") + "," + Id("sensor2_digital_value") + "," +
                                    Id("sensor2_digital_units")}}));
}

TEST_F(VariableSummary, CancelledAtTheSummaryEndsWithoutProcessAbort) {
  const auto out = Run("method_variable_summary_k7q", {AbortHere()});
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript,
            (Lines{"method method_variable_summary_k7q", AbortedAt(Summary("12")), "user aborted"}));
}

// The reference has three steps: element 0 of dynamic_variables, its member DAQ, and that one's
// member ANALOG_VALUE, which leads to loopCurrent. The cases break one step after another, first
// by leaving it out and then by an item of the wrong kind.
TEST_F(VariableSummary, AnAnalogOutputNotFoundIsReportedOnceAndTheSummaryStillShown) {
  using host::ItemKind;
  // The common start of the messages. The number that follows tells the steps apart: 43 for the
  // element, 49 for DAQ, 53 for ANALOG_VALUE.
  const std::string at = "7C3D0801/7C3D0801methods.dd:7395, ";
  struct Case {
    const char* what;
    std::function<void()> fix;
    Lines messages;
    std::size_t memberLookups = 0;  // a failed step stops the later ones
  };
  // The first two cases log nothing, although the output isn't found. The count of member lookups
  // shows how far the reference got: 0 when the element fails, 1 when DAQ does, 2 when
  // ANALOG_VALUE does.
  const Case cases[] = {
      {"no item array", [&] { ASSERT_TRUE(host->ResolveToNothing("dynamic_variables")); }, {}},
      {"no element 0", [&] { ASSERT_TRUE(host->FixArrayElements("dynamic_variables", {})); }, {}},
      {"element 0 a variable",
       [&] { ASSERT_TRUE(host->FixArrayElements("dynamic_variables", {{0, "loopCurrent", ItemKind::VARIABLE}})); },
       {at + "43: reference must evaluate to collections"}},
      {"no DAQ", [&] { ASSERT_TRUE(host->FixCollection("primary_variable", {})); },
       {at + "49: reference evaluates to Nothing"}, 1},
      {"DAQ a variable",
       [&] { ASSERT_TRUE(host->FixCollection("primary_variable", {{"DAQ", "loopCurrent", ItemKind::VARIABLE}})); },
       {at + "49: reference must evaluate to collection"}, 1},
      {"no ANALOG_VALUE", [&] { ASSERT_TRUE(host->FixCollection("analog_io", {})); },
       {at + "53: reference evaluates to Nothing"}, 2},
      {"ANALOG_VALUE a collection",
       [&] { ASSERT_TRUE(host->FixCollection("analog_io", {{"ANALOG_VALUE", "scaling", ItemKind::COLLECTION}})); },
       {at + "53: reference must evaluate to Variable"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fix follows Restart so that it changes the host this row runs on, without the changes of
    // the row before. An ASSERT_TRUE that fails inside a fix leaves just that function; the test
    // is marked as failed and the row goes on.
    Restart();
    c.fix();
    refhost::RunSettings settings;
    // Fixes the id handed out for Nothing at -1, so that it can be expected literally in the
    // transcript and in the id list.
    settings.nothingId = -1;
    const auto out = Run("method_variable_summary_k7q", {Ack()}, false, settings);
    ASSERT_EQ(out.status, platform::S_OK);
    // The id the host gives for Nothing names no variable, so the field stays as written.
    EXPECT_EQ(out.transcript, (Lines{"method method_variable_summary_k7q", "VARID \"!Nothing!\" -> -1",
                                     Summary("%2"), "process_abort"}));
    EXPECT_EQ(host->Log().Messages(), c.messages);
    EXPECT_EQ(Calls({"ResolveMember"}).size(), c.memberLookups);
    ASSERT_EQ(out.locals.size(), 1U);
    // The third id alone is replaced by -1. The ids of both sensors stay in place, so a reference
    // that fails does not shift the fields after it.
    EXPECT_EQ(out.locals[0][0].value, Id("sensor1_digital_value") + "," + Id("sensor1_digital_units") + ",-1," +
                                          Id("sensor2_digital_value") + "," + Id("sensor2_digital_units"));
  }
}

// ---- Host failures -------------------------------------------------------------------------

TEST_F(MethodRuns, FailingAnyCallOfARunEndsItWithThatStatus) {
  // Goes through the methods of this file with answers that let a run reach its end, then has
  // their host calls fail. A method added to the file needs a row here, with an answer for each of
  // its prompts.
  struct Row {
    std::string method;
    std::vector<Answer> answers;
    Replies device;
  };
  // The alarm-level row uses the device and entries that need two writes. That run passes through
  // the most steps: four entries, both sends of command 155, the summary and the note, so failures
  // are tried in those too.
  std::vector<Row> rows = {
      {"configure_alarm_and_saturation_method",
       {Ack(), Ack(), Enter("21"), Enter("20.5"), Enter("3.8"), Enter("3.6"), Ack(), Ack()},
       {{"189", {DeviceLevels(23.0F, 3.75F, 22.5F, 3.9F)}}}},
      {"return_to_auto", {Ack()}, {}},
      {"method_no_active_alerts_k7q", {Ack()}, {}},
      {"method_refresh_alert_k7q", {}, {}},
      {"refresh_alerts", {}, {}},
      {"method_clear_config_changed", {Ack()}, {}},
      {"clear_log", {Choose(0), Ack()}, {}},
      {"METHOD_change_sensor_units", {Ack(), Ack()}, {}},
      {"method_complete", {}, {}},
      {"method_variable_summary_k7q", {Ack()}, {}},
  };
  // An alert shows one notice, so one confirmation is enough, and no reply has to be scripted.
  for (const std::string alert : kAlertMethods) rows.push_back({alert, {Ack()}, {}});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    FailEachCallOf(row.method, row.answers, false, {}, platform::S_OK, [&] {
      // Puts a fresh device with the row's replies in place, so that replies used up or left over
      // by one run don't carry over into another.
      device = refhost::Device{};
      ScriptDevice(row.device);
    });
  }
}

}  // namespace alerts_status_units_test
