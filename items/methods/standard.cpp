// The six standard methods of the common-practice library: two notices, master reset, loop
// test, the exit from fixed-current mode and the analog output trim.
#include "items/catalogue/methods.h"
#include "items/methods/shared/steps.h"

namespace items::methods {

namespace {

// Shown as a plain notice by the loop test and the trim, but used by the master reset as the
// prompt above its option list, so the wording has to suit both.
constexpr std::string_view kLoopWarning = "|en|Warning - Loop should be removed from automatic control.";
constexpr std::int32_t kLeaveFixedClasses[] = {10, 3};
// The exit from fixed-current mode shows this while it waits between retries; the trim shows it
// once as a closing notice.
constexpr std::string_view kReturningOutput = "|en|Returning field device to original output.";
constexpr std::string_view kReturnToAuto = "|en|Note - Loop may be returned to automatic control.";

// Body of the two notice methods. The locals are declared before Start, as in the other bodies
// here, and slen1 is set to the declared size of disp_string1 (60 or 125) before the text goes
// through that buffer to the screen.
void Notice(MethodRun& run, std::int16_t size, std::string_view text) {
  auto& disp_string1 = run.Chars("disp_string1", size);
  auto& slen1 = run.Integer("slen1");
  run.Start();
  slen1 = size;
  run.DictionaryText(disp_string1, text);
  run.ACKNOWLEDGE(disp_string1, NoIds);
}

}  // namespace

// Only reminds the user and sends no command. The loop test therefore keeps it on the abort list
// just until the output is really fixed.
const Method item::return_to_normal{
    Label("Aborting return to normal|fr|Abandon retour norm|de|Abbruch R?ckk. zu normal"
          "|kt|no-marumo-doni modosimasu"),
    [](MethodRun& run) {
      Notice(run, 60,
             "NOTE-Loop may be returned to automatic control"
             "|fr|NOTA- La boucle peut ?tre remise en mode automatique"
             "|de|HINWEIS- Autom. Steuerg ev. wieder einschalten"
             "|kt|.b.NOTE - .e.ru-puwo o-tokonntoro-runi modositekudasai");
    }};

const Method item::warning_message{
    Label("Set loop to manual|fr|Mettre bcle en man|de|Kreis a.Hand nehm.|kt|ru-puwo manyuarunisimasu"),
    [](MethodRun& run) {
      Notice(run, 125,
             "WARN-Remove loop from automatic control before sending. You may return loop to automatic control "
             "after sending."
             "|fr|ATTENTION- Sortir la boucle du mode automatique avant de transmettre."
             "|de|WARNUNG-Vor Senden die automatische Steuerung abschalten. Nach Senden autom. Steuerg. ev. wieder "
             "einschalten."
             "|kt|.b.WARN - .e.de-tawo sousinnsurumaeni ru-puno o-tokonntoro-ruwo kaizyositekudasai. "
             "sousinnwo syuuryousitara ru-puwo o-tokonntoro-runi modositekudasai.");
    }};

// Asks first, then resets with command 42, waits, sends command 180 and reports. Cancel sends no
// reset.
const Method item::device_master_reset{
    LabelHelp("|en|Processor Reset",
              "|en|Master Reset- Commands the electronics to reset and perform a self test. Reports any errors "
              "that occured."),
    [](BodyRun& run) {
      auto& choice = run.Integer("choice");
      auto& status = run.Chars("status", 3);
      run.Start();
      run.ResponseHandlingPrologue(Prologue::StatusFirst);
      // Registered before the question, so that an abort from Cancel or from a refused reset finds
      // it on the list.
      run.add_abort_method("auto_loop_msg");
      choice = run.SELECT_FROM_LIST(kLoopWarning, NoIds, "|en|Cancel. Do not reset this device;Continue. Reset this device");
      if (choice == 0) {
        // If the abort check does not end the body here, nothing follows the branches, so the
        // method finishes without a reset either way.
        if (run.ProcessAbortEnds()) return;
      } else if (choice == 1) {
        run.send(42, status);
        if (CodeIsNoneOf(status, {0})) {
          run.ShowResponse(42, status);
          if (run.ProcessAbortEnds()) return;
        }
        // The pause comes before command 180 because the device has just been told to reset.
        run.DELAY(6, "|en|Processor Reset in progress\r\nPlease wait...", NoIds);
        run.send_command(180);
        // Emptied before the last two notices, so that an abort during them runs no abort method;
        // the second notice gives the reminder about automatic control itself.
        run.remove_all_abort();
        run.ACKNOWLEDGE("|en|Processor has been reset.", NoIds);
        run.ACKNOWLEDGE("Note - Loop may be returned to automatic control.", NoIds);
      }
    }};

// Releases the output by sending command 40 with a current of 0. The loop test and the trim
// register it by name as their abort method once the device has accepted a fixed output.
const Method item::leave_fixed_current_mode{
    LabelHelp("Leaving fixed crnt mode|fr|Stie mde courant cst|de|Ende Fest-Stromausgang"
              "|kt|kotei dennryuumo-dowo owarimasu",
              "Leaving Fixed Current Mode- Takes the Analog Output out of a mode where the output was a constant "
              "value, and returns the output to a mode where the output the tracks the input."
              "|fr|Sortie du mode courant constant- Fait sortir la sortie analogique s?lectionn?e du mode courant "
              "constant pour la ramener dans un mode o? elle suit les variations du signal d'entr?e."
              "|de|Fest-Stromausgang beenden- Der analoge Ausgang war auf einen bestimmten Ausgangswert fest "
              "eingestellt. Es erfolgt die R?ckkehr zu der Betriebsart, bei der der Ausgang wieder dem "
              "Eingangswert folgt.",
              kLeaveFixedClasses),
    [](MethodRun& run) {
      auto& status = run.Chars("status", 3);
      run.Chars("disp_string1", 60);
      run.Longs("var_id", 1);
      auto& slen1 = run.Integer("slen1");
      run.Start();
      slen1 = 60;
      run.ResponseHandlingPrologue(Prologue::StatusFirst);
      // Must come before the send, since command 40 carries loopCurrent: 4.0 would fix the output
      // at 4 mA, while 0 ends the fixed mode.
      run.assign_float("loopCurrent", 0.0F);
      // As an abort method no check can end the retries: a device that keeps refusing must not
      // hold the host for ever.
      if (!run.SendUntilAccepted(40, std::nullopt, status, MethodRun::Wait{3, kReturningOutput})) {
        // Leaves before the closing note, so the user is not told that the loop may go back to
        // automatic control while the output may still be fixed.
        throw HostFailure{platform::E_ABORT};
      }
      run.ACKNOWLEDGE(kReturnToAuto, NoIds);
    }};

// Repeats a menu, a command 40 and a check of its response code until Exit is chosen. The abort
// method in force depends on whether the device has accepted a fixed output yet.
const Method item::transmitter_loop_test{
    LabelHelp("|en|Perform Loop Test",
              "Loop test- Allows the User to manually manipulate the Analog Output to a selected constant output "
              "value."
              "|fr|Test de boucle- Permet ? l'utilisateur de donner manuellement ? la sortie analogique une valeur "
              "constante."
              "|de|Me?kreistest- erm?glicht es, den Analogausgang auf einen gew?nschten festen Wert einzustellen."
              "|kt|ru-putesuto - anarogusyuturyokuwo yu-za-gasenntakusita ataide koteisyuturyokusimasu"),
    [](BodyRun& run) {
      auto& status = run.Chars("status", 3);
      auto& choice = run.Integer("choice");
      auto& var_id = run.Longs("var_id", 1);
      auto& use_abort_method = run.Integer("use_abort_method");
      auto& disp_string1 = run.Chars("disp_string1", 60);
      run.Chars("disp_string2", 60);
      auto& slen1 = run.Integer("slen1");
      run.Start();
      slen1 = 60;

      run.ACKNOWLEDGE(kLoopWarning, NoIds);
      run.ResponseHandlingPrologue(Prologue::CodesFirst);
      run.add_abort_method("return_to_normal");
      // 0 means no fixed output has been accepted so far; it becomes 1 once, at the first response
      // code 0.
      use_abort_method = 0;

      do {
        // The index drives both the switch and the loop: 0 to 3 set a level and return to the
        // menu, 4 (Exit) ends the loop.
        choice = run.SELECT_FROM_LIST("|en|Choose Analog Output Level:", NoIds, "|en|4 mA;20 mA;Simulate Alarm;Other;Exit");
        switch (choice) {
          case 0:
            run.assign_float("loopCurrent", 4.0F);
            break;
          case 1:
            run.assign_float("loopCurrent", 20.0F);
            break;
          case 2: {
            // Both commands go out before the alarm code and the level are read, so the reads
            // follow the device's answers.
            run.send_command(15);
            run.send_command(189);
            const std::int16_t alarmCode = run.ivar_value("loop_alarm_code");
            // Only the level that applies is read: alarm code 0 takes the high level, any other
            // code the low one.
            const double level = alarmCode == 0 ? run.fvar_value("high_alarm_level") : run.fvar_value("low_alarm_level_n");
            run.assign_float("loopCurrent", ToSingle(level));
            break;
          }
          case 3:
            run.GET_DEV_VAR_VALUE("|en|Output:", NoIds, "loopCurrent");
            break;
          default:
            if (run.ProcessAbortEnds()) return;
            break;
        }
        run.send(40, status);

        // Runs until the first acceptance. Code 0 swaps the abort methods; code 3 or 4 changes
        // nothing here and is shown further down; any other code is shown and aborts.
        if (use_abort_method == 0) {
          if (CodeIsNoneOf(status, {0, 3, 4})) {
            run.ShowResponse(40, status);
            AbortOnError(run, disp_string1);
          }
          if (CodeIsOneOf(status, {0})) {
            // From here the output is fixed, so an abort has to release it and not merely remind
            // the user. The flag keeps this swap from being made again on later rounds.
            run.remove_abort_method("return_to_normal");
            run.add_abort_method("leave_fixed_current_mode");
            use_abort_method = 1;
          }
        }
        if (CodeIsNoneOf(status, {0})) {
          run.ShowResponse(40, status);
          // Codes 3 and 4 refuse only this value: with code 3 the text is shown and the menu comes
          // back. Other codes abort.
          if (CodeIsNoneOf(status, {3, 4})) AbortOnError(run, disp_string1);
        } else {
          // The id fills the %0 field of the notice, which thus shows the current just set.
          var_id[0] = run.VARID("loopCurrent");
          run.ACKNOWLEDGE("|en|Field device output is fixed at %0 mA.", var_id);
        }
      } while (choice < 4);

      run.ACKNOWLEDGE(kReturnToAuto, NoIds);
    }};

namespace {

// One pass of the trim loop: the level to fix, the command that trims it and the texts for it.
struct TrimPoint {
  float output;
  std::int16_t trimCommand;
  std::string_view settingNotice;
  std::string_view question;
  bool first;         // fixes the output for the first time: the way back goes on the abort list
  bool confirmation;  // the confirmation text goes into disp_string1 before the question
};

// The order matters: the entry with `first` set must lead, because its pass registers the abort
// method and fills the id handed over with both questions.
constexpr TrimPoint kTrimPoints[] = {
    {4.0F, 45, "|en|Setting field device output to 4.000 mA.",
     "|en|Field device output 4.000 mA - Is this equal to the reference meter?", true, false},
    {20.0F, 46, "|en|Setting field device output to 20.000 mA.",
     "|en|Field device output 20.000 mA - Is this equal to the reference meter?", false, true},
};

}  // namespace

// For 4 mA and then 20 mA, fixes the output, sends the user's meter reading with the trim command
// and repeats until the user confirms that the meter agrees.
const Method item::transmitter_dac_trim{
    LabelHelp("|en|Analog Trim", "|en|Calibrates the 4-20 mA signal to the plant standard."),
    [](BodyRun& run) {
      run.Integer("choice");
      auto& retry = run.Integer("retry");
      auto& status = run.Chars("status", 3);
      auto& var_ids = run.Longs("var_ids", 2);
      auto& disp_string1 = run.Chars("disp_string1", 60);
      auto& disp_string2 = run.Chars("disp_string2", 60);
      run.Float("low");
      run.Float("high");
      run.Float("tmp_av");
      auto& slen1 = run.Integer("slen1");
      auto& slen2 = run.Integer("slen2");
      run.Start();
      slen1 = 60;
      slen2 = 60;

      run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);

      // Comes before any output is changed, so a write-protected device is turned away with its
      // loop untouched.
      WriteProtectGuard(run);
      run.ACKNOWLEDGE(kLoopWarning, NoIds);
      run.ACKNOWLEDGE("|en|Connect reference meter.", NoIds);

      for (const TrimPoint& point : kTrimPoints) {
        run.ACKNOWLEDGE(point.settingNotice, NoIds);
        run.assign_float("loopCurrent", point.output);
        run.send(40, status);
        if (CodeIsNoneOf(status, {0})) ErrorExit(run, 40, status, disp_string1);
        // Reached after command 40 has been checked, and done on the 4 mA pass only, so the abort
        // method is registered once.
        if (point.first) {
          run.add_abort_method("leave_fixed_current_mode");
          var_ids[0] = run.VARID("loopCurrent");
        }
        do {
          // The reading overwrites loopCurrent, which the trim command then sends. With 4.02
          // entered, command 45 goes out with 4.02 and the variable is set back to 4.0 afterwards.
          run.GET_DEV_VAR_VALUE("|en|Enter Reference Meter value:", NoIds, "loopCurrent");
          run.send(point.trimCommand, status);
          // Restored before the code is tested, so every branch, and the next entry prompt, starts
          // from the nominal level again.
          run.assign_float("loopCurrent", point.output);
          if (CodeIsOneOf(status, {3, 4})) {
            run.ShowResponse(point.trimCommand, status);
            // Gives the same value as answering No: the reading is asked for again, without the
            // question about the meter.
            retry = 1;
          } else if (CodeIsNoneOf(status, {0})) {
            ErrorExit(run, point.trimCommand, status, disp_string1);
          } else {
            if (point.confirmation) {
              run.DictionaryText(disp_string1,
                                 "Fld dev output %0 mA equal to reference meter?"
                                 "|fr|%0 mA instrument ?gal ? r?f?rence ?"
                                 "|de|Ausg.Feldger?t %0 mA gleich m. Ref. Anzeige?"
                                 "|kt|fwi-rudodebaisuno syuturyoku %0 .b.mA.e.to dennryuukeino hyouziha altuteimasuka?");
            }
            run.DictionaryText(disp_string2, "Yes;No|fr|Oui;Non|de|Ja;Nein|kt|.b.Yes;No.e.");
            // Yes is index 0 and ends the loop for this point; No is 1 and leads to another
            // reading and another trim command.
            retry = run.SELECT_FROM_LIST(point.question, var_ids, disp_string2);
          }
        } while (retry != 0);
      }

      // leave_fixed_current_mode is still on the abort list here, and this body sends no release
      // command of its own. When the check ends the body, the closing notices are skipped.
      if (run.ProcessAbortEnds()) return;
      run.ACKNOWLEDGE(kReturningOutput, NoIds);
      run.ACKNOWLEDGE("|en|The Analog Trim method is complete.\r\n\r\nNote - Loop may be returned to automatic control.",
                      NoIds);
    }};

}  // namespace items::methods
