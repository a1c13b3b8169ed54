// The HART revision change, the device-description revision notice, the local display's
// configuration and the local display's password.
#include <initializer_list>
#include <string>

#include "items/catalogue/methods.h"
#include "items/methods/shared/steps.h"

namespace items::methods {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// ACKNOWLEDGE of a prompt made of pieces joined with nothing between them.
void AcknowledgeJoined(MethodRun& run, std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const auto piece : pieces) text += piece;
  run.ACKNOWLEDGE(std::string_view(text), NoIds);
}

// The texts of one direction of the revision change; the others are the same both ways.
struct RevisionChange {
  std::string_view currentRevision;  // after "HART Universal" on the line before
  std::string_view newRevision;
  std::string_view verifyWarning;
  std::string_view compatibility;
  std::string_view driver;
  std::string_view intermittent;
  std::string_view entry;
  std::string_view confirmation;
  std::string_view restartWarning;
};

constexpr std::string_view kCurrentlyConfigured = "This device is currently configured to communicate in HART Universal";
constexpr std::string_view kContinuing = "Continuing will change the configuration of this device to communicate in";
constexpr std::string_view kReference = "Reference product and system documentation for more information.";

constexpr RevisionChange kFrom5To7{
    "Revision 5.",
    "HART Universal Revision 7.",
    "Warning - Verify that your systems are prepared to support HART Universal Revision 7 devices.",
    "1. Refer to system documentation to determine compatibility with  HART 7 communication.",
    "2. Verify that the HART 7 Device Driver is installed.",
    "HART Universal Revision 7. During this process, intermittent communication may occur.",
    "Enter 'HART7' to switch from HART5 mode to HART7 mode:",
    "Confirm that this device is now configured to communicate in HART Universal Revision 7.",
    "Warning - You may experience communication issues between the system and transmitter due to the transmitter "
    "HART revision change. Restart the asset management system to access HART 7 functionality and proper HART "
    "communications.",
};

constexpr RevisionChange kFrom7To5{
    "Revision 7.",
    "HART Universal Revision 5.",
    "Warning - Verify that your systems are prepared to support HART Universal Revision 5 devices.",
    "1. Refer to system documentation to determine compatibility with HART 5 communication.",
    "2. Verify that the HART 5 Device Driver is installed.",
    "HART Universal Revision 5. During this process, intermittent communication may occur.",
    "Enter 'HART5' to switch from HART7 mode to HART5 mode:",
    "Confirm that this device is now configured to communicate in HART Universal Revision 5.",
    "Warning - You may experience communication issues between the system and transmitter due to the transmitter "
    "HART revision change. Restart the asset management system to access HART 5 functionality and proper HART "
    "communications.",
};

// The device takes the new revision from the message it is sent: whatever the user typed goes
// out as it is, and the device alone decides.
void ChangeRevision(MethodRun& run, const RevisionChange& change, CharArray& status, CharArray& disp_string1) {
  AcknowledgeJoined(run, {kCurrentlyConfigured, kCrLf, change.currentRevision, kCrLf, kCrLf, kContinuing, kCrLf,
                          change.newRevision});
  AcknowledgeJoined(run, {change.verifyWarning, kCrLf, change.compatibility, kCrLf, change.driver});
  AcknowledgeJoined(run, {kReference, kCrLf, kCrLf, kContinuing, kCrLf, change.intermittent});
  run.GET_DEV_VAR_VALUE(change.entry, NoIds, "message");
  run.send(17, status);
  CommandCheck(run, 17, status, disp_string1);
  AcknowledgeJoined(run, {change.confirmation, kCrLf, kCrLf, change.restartWarning});
}

constexpr std::string_view kVariablesDisplayed =
    "|en|Please select the variables to be displayed.\r\n\r\nVariables Displayed:";

}  // namespace

const Method item::METHOD_change_hart_rev_basic{
    LabelHelp("Change HART Rev", ""),
    [](BodyRun& run) {
      auto& status = run.Chars("status", 3);
      auto& disp_string1 = run.Chars("disp_string1", 60);
      auto& slen1 = run.Integer("slen1");
      run.Longs("ids", 2);
      run.Start();
      slen1 = 60;
      run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);

      WriteProtectGuard(run);
      run.ACKNOWLEDGE("|en|Warning - Loop should be removed from automatic control.", NoIds);
      run.add_abort_method("return_to_normal");

      const std::int16_t revision = run.ivar_value("universal_revision");
      if (revision == 5) {
        ChangeRevision(run, kFrom5To7, status, disp_string1);
        return;
      }
      const std::int16_t revisionAgain = run.ivar_value("universal_revision");
      if (revisionAgain == 7) {
        ChangeRevision(run, kFrom7To5, status, disp_string1);
        return;
      }
      run.ACKNOWLEDGE("Unsupported HART Revision. Method aborted.", NoIds);
      if (run.ProcessAbortEnds()) return;
    }};

const Method item::METHOD_show_dd_rev{
    HelpLabel("Device Driver Revision", "Device Driver Revision"),
    [](MethodRun& run) {
      run.Start();
      run.ACKNOWLEDGE("|en|Device Driver Revision: 1", NoIds);
    }};

const Method item::configure_display{
    HelpLabel("Configure Display", "|en|Configure Display"),
    [](BodyRun& run) {
      auto& status = run.Chars("status", 3);
      run.Start();
      run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);

      WriteProtectGuard(run);
      run.send_command(152);
      run.GET_DEV_VAR_VALUE(kVariablesDisplayed, NoIds, "meter_option_n");
      run.GET_DEV_VAR_VALUE(kVariablesDisplayed, NoIds, "meter_option_2");
      run.GET_DEV_VAR_VALUE("|en|Decimal Places:", NoIds, "meter_decimal_point");
      // Only a display with its own operator interface has a bar graph to set.
      const std::int16_t displayType = run.ivar_value("meter_display_type");
      if (displayType == 1) run.GET_DEV_VAR_VALUE("|en|Bar Graph:", NoIds, "meter_bar_graph");
      run.send(153, status);
      run.StoppingCheck(153, status);
      run.ACKNOWLEDGE("|en|Configure Display is completed.", NoIds);
      // A written configuration ends the run aborted too.
      if (run.ProcessAbortEnds()) return;
    }};

const Method item::configure_password_method{
    LabelHelp("Configure Password", "Configure password for access to local operator interface (LOI)."),
    [](MethodRun& run) {
      auto& status = run.Chars("status", 3);
      // Handed over at every prompt and never set: no default password is read from anywhere.
      run.Integer("password_protection");
      run.Start();
      run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);

      WriteProtectGuard(run);
      run.add_abort_method("method_complete");
      run.GET_DEV_VAR_VALUE("If enabled, the password will be required to access the local operator interface (LOI).",
                            NoIds, "password_protection_state");
      const std::int16_t protection = run.ivar_value("password_protection_state");
      // Left disabled, command 211 carries the password the host already holds; the device judges it.
      if (protection == 1) {
        run.GET_DEV_VAR_VALUE("Enter a 4 digit numerical password below.", NoIds, "password_protection");
      }
      run.send(211, status);
      run.StoppingCheck(211, status);
      run.remove_all_abort();
    }};

}  // namespace items::methods
