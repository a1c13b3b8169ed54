// Every method run as a person runs it who has no script: ddhost asks at the terminal, the host
// holds the shipped device image, and each prompt gets the answer a person gives without thinking
// twice: Enter at an acknowledgement and at a value shown, the first option of a menu, and the
// menu's last option (its way out) when the same menu comes again.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/ddhost/child.h"

namespace every_method_test {

struct PersonRun {
  int exit = -1;
  std::string transcript;  // standard output
  std::string screen;      // standard error: the prompts and what the person was told
  bool finished = false;   // within the deadline
  std::vector<std::string> noValueAsked;  // prompts that showed no value to keep
};

// Runs ddhost with `args`, answering every prompt as above; where a value must be typed, the next
// of `typed` (else the person gives up with "a"). Every wait has a deadline.
PersonRun AsAPerson(const std::vector<std::string>& args, std::deque<std::string> typed = {}) {
  using ddhost_child::Clock;
  int in[2], out[2], err[2];
  PersonRun run;
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return run;
  std::vector<std::string> words = {"run"};
  words.insert(words.end(), args.begin(), args.end());
  auto ddhost = ddhost_child::Start(ddhost_child::Args(std::move(words)),
                                    {.in = in[0], .out = out[1], .err = err[1], .closed = {in[1], out[0], err[0]}});
  const auto deadline = ddhost.Deadline();
  close(in[0]);
  close(out[1]);
  close(err[1]);
  std::set<std::string> menusSeen;
  std::size_t answeredAt = 0;  // the screen's length when the last answer went
  std::array<pollfd, 2> fds{pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
  std::array<std::string*, 2> into{&run.transcript, &run.screen};
  const std::regex menu(R"(\[1-([0-9]+), a: abort\] $)");
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || poll(fds.data(), fds.size(), static_cast<int>(left)) < 0) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
      } else {
        into[i]->append(buf, static_cast<std::size_t>(n));
      }
    }
    const std::string& screen = run.screen;
    if (screen.size() == answeredAt || !screen.ends_with("] ")) continue;
    // A prompt waits: its block is what came since the last answer.
    const std::string block = screen.substr(answeredAt);
    const std::string last = block.substr(block.rfind('\n') + 1);
    std::string answer;
    std::smatch options;
    if (std::regex_search(last, options, menu)) {
      answer = menusSeen.insert(block).second ? "1" : options[1].str();
    } else if (last.find("[no value; type a value") != std::string::npos) {
      run.noValueAsked.push_back(last);
      if (!typed.empty()) {
        answer = typed.front();
        typed.pop_front();
      } else {
        answer = "a";
      }
    } else if (last.find("; Enter: keep, a: abort] ") != std::string::npos && !typed.empty()) {
      answer = typed.front();
      typed.pop_front();
    }
    answer += "\n";
    if (write(in[1], answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) break;
    answeredAt = screen.size();
  }
  close(in[1]);
  for (const auto& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  run.exit = ddhost.End();
  run.finished = run.exit >= 0;
  return run;
}

// The methods of the device, in registration order.
const std::vector<std::string> kMethods = {
    "return_to_normal", "warning_message", "device_master_reset", "transmitter_loop_test",
    "leave_fixed_current_mode", "transmitter_dac_trim", "METHOD_change_hart_rev_basic", "METHOD_show_dd_rev",
    "METHOD_reset_all_min_max", "METHOD_reset_parameter1", "METHOD_reset_parameter2", "METHOD_reset_parameter3",
    "METHOD_reset_parameter4", "METHOD_reset_baseline_resistance1", "METHOD_reset_baseline_resistance2",
    "METHOD_configure_thermocouple", "METHOD_configure_min_max", "AM_re_read_mapping", "scaled_dac_trim",
    "auto_loop_msg", "set_cvd_s1", "method_view_cvd_s1", "set_cvd_s2", "method_view_cvd_s2",
    "METHOD_configure_hot_backup_new", "sensor_drift_alert", "method_configure_device", "configure_display",
    "METHOD_reset_hot_backup", "Abort_turn_off_calibrator_method", "METHOD_variable_remapping",
    "METHOD_abort_sensor_1_trim_factory", "METHOD_abort_sensor_2_trim_factory", "METHOD_sensor_trim_factory",
    "configure_password_method", "METHOD_change_min_max_type", "METHOD_change_min_max_connection",
    "METHOD_Calibrate_Sensors", "METHOD_change_sensor_type_conn", "method_no_active_alerts_k7q",
    "method_refresh_alert_k7q", "invalid_configuration_s1_k7q", "invalid_configuration_s2_k7q",
    "electronics_failure_k7q", "calibration_error_failed", "sensor_drift_alert_failed", "sensor_drift_alert_warn",
    "sensor1_open", "sensor2_open", "sensor1_short", "sensor2_short", "terminal_failure_k7q",
    "grp_device_malfunction_k7q", "calibration_error_k7q", "hot_backup_active_k7q", "sensor_drift_alert_warn_k7q",
    "sensor_degraded_k7q", "excess_emf_s1_k7q", "loi_stuck_button_k7q", "excess_emf_s2_k7q",
    "sensor1_out_of_operating_range_k7q", "sensor2_out_of_operating_range_k7q",
    "terminal_temperature_out_of_operating_range_k7q", "primary_variable_out_of_limits_s1_k7q",
    "analog_output_saturated_k7q", "analog_output_fixed_k7q", "config_changed_k7q", "non_pv_out_of_limits_k7q",
    "method_clear_config_changed", "method_variable_summary_k7q", "METHOD_sensor_input_trim",
    "METHOD_abort_turn_off_calibrator", "refresh_alerts", "configure_alarm_and_saturation_method",
    "return_to_auto", "METHOD_change_sensor_units", "clear_log", "method_complete"};

// The password method's "Disabled" path sends a password, which no image holds.
const std::string kPasswordMethod = "configure_password_method";

TEST(EveryMethod, TheTableIsEveryMethodOfTheDevice) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  auto ddhost = ddhost_child::Start({"items"}, {.out = out[1], .closed = {out[0]}});
  close(out[1]);
  const std::string text = ddhost_child::ReadToEnd(out[0], ddhost.Deadline());
  close(out[0]);
  ASSERT_EQ(ddhost.End(), 0);
  std::vector<std::string> methods;
  const auto document = nlohmann::json::parse(text);
  for (const auto& item : document["items"]) {
    if (item["kind"] == "METHOD") methods.push_back(item["name"]);
  }
  EXPECT_EQ(methods, kMethods);
}

// Each method reaches its end: nothing held back for want of a value, no prompt without a value to
// keep, no step limit, no abort by the person, the status of a run that ended well.
TEST(EveryMethod, ReachesItsEndAnsweredAsAPersonAnswers) {
  for (const auto& method : kMethods) {
    if (method == kPasswordMethod) continue;
    SCOPED_TRACE(method);
    const auto run = AsAPerson({method});
    ASSERT_TRUE(run.finished) << run.screen;
    EXPECT_EQ(run.exit, 0) << run.screen;
    EXPECT_TRUE(run.transcript.ends_with("\nstatus 0x00000000\n")) << run.transcript;
    EXPECT_EQ(run.transcript.find("not sent"), std::string::npos) << run.transcript;
    EXPECT_TRUE(run.noValueAsked.empty()) << run.noValueAsked.front();
    EXPECT_EQ(run.transcript.find("step limit"), std::string::npos) << run.transcript;
    EXPECT_EQ(run.transcript.find("user aborted"), std::string::npos) << run.transcript;
  }
}

// The password method: kept "Disabled", its request needs the password, which is not sent, and the
// person is told how to give it; "Enabled", the password typed, it reaches its end.
TEST(EveryMethod, ThePasswordMethodSaysHowToGiveThePassword) {
  const auto disabled = AsAPerson({kPasswordMethod});
  ASSERT_TRUE(disabled.finished) << disabled.screen;
  EXPECT_EQ(disabled.exit, 0);
  EXPECT_NE(disabled.transcript.find("\nsend 211 [password_protection_state=0, password_protection=****] -> not "
                                     "sent: password_protection has no value\ncommunication error aborts the run\n"
                                     "method method_complete\n"),
            std::string::npos)
      << disabled.transcript;
  EXPECT_TRUE(disabled.screen.ends_with("ddhost: password_protection is a secret that the host holds only when given: "
                                        "give it with --set password_protection=...\n"))
      << disabled.screen;

  const auto enabled = AsAPerson({kPasswordMethod}, {"1", "2468"});
  ASSERT_TRUE(enabled.finished) << enabled.screen;
  EXPECT_EQ(enabled.exit, 0);
  EXPECT_NE(enabled.transcript.find("\nsend 211 [password_protection_state=1, password_protection=****] -> 0\n"),
            std::string::npos)
      << enabled.transcript;
  EXPECT_TRUE(enabled.transcript.ends_with("\nstatus 0x00000000\n")) << enabled.transcript;
  EXPECT_EQ(enabled.screen.find("ddhost: "), std::string::npos) << enabled.screen;
}

// Without a device image the host holds nothing: a request that carries a variable without a
// value goes nowhere, and the run ends through its abort methods.
TEST(EveryMethod, WithoutADeviceImageARequestWithoutValuesIsNotSent) {
  const auto run = AsAPerson({"METHOD_configure_min_max", "--device", "none"});
  ASSERT_TRUE(run.finished) << run.screen;
  EXPECT_EQ(run.exit, 0);
  EXPECT_NE(run.transcript.find(" -> not sent: "), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("\ncommunication error aborts the run\n"), std::string::npos) << run.transcript;
}

}  // namespace every_method_test
