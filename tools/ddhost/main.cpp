// ddhost: loads the device-description server and asks it what a host asks, printing JSON.
// Exit status: 0 when the request ran, 2 for bad input, 1 when the server cannot be loaded or the
// output cannot be written, 130 when the user pressed Ctrl-C during a run, and 128 + the signal
// when SIGTERM or SIGHUP ended one.
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "tools/ddhost/commands.h"
#include "tools/ddhost/failures.h"
#include "tools/ddhost/names.h"
#include "tools/ddhost/output.h"
#include "tools/ddhost/run.h"
#include "tools/ddhost/signals.h"
#include "tools/ddhost/usage_error.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kFailed = 1;  // the server cannot be loaded, or the output cannot be written
constexpr int kInterrupted = 130;  // 128 + SIGINT: the run ended after the user's Ctrl-C
constexpr int kBySignal = 128;     // and the signal's number: a run that SIGTERM or SIGHUP ended

// An option that takes one value. The parser reports a second value with the same error as a
// missing one, and names the option only in its message, so ddhost refuses the second itself, at
// the point where the parser checks the option's values.
CLI::Option* Once(CLI::Option* option) {
  return option->check([option](const std::string&) -> std::string {
    if (option->count() > 1) {
      throw ddhost::UsageError(option->get_name() + " is given more than once; see ddhost --help");
    }
    return {};
  });
}

// An option that names a file: an empty name is refused, not read as no file (`--device none` is
// how a run starts with no values).
CLI::Option* FileNamed(CLI::Option* option, const std::string& takes) {
  return option->check([option, takes](const std::string& value) -> std::string {
    if (value.empty()) throw ddhost::UsageError(option->get_name() + " needs " + takes + "; see ddhost --help");
    return {};
  });
}

// The option whose value is missing. The parser finds a value missing only when the words run
// out, so it is the option that the last word names ("--kind" or "--kind="): the chosen command's
// own, or else one of ddhost's.
std::string MissingValue(const CLI::App& app, const std::string& last) {
  const std::string word = last.substr(0, last.find('='));
  for (const auto* sub : app.get_subcommands()) {
    if (const auto* option = sub->get_option_no_throw(word)) return option->get_name();
  }
  if (const auto* option = app.get_option_no_throw(word)) return option->get_name();
  return ddhost::Named(word);
}

// The options of a host call to fail, as given on one subcommand.
struct FailFlags {
  CLI::Option* call = nullptr;
  CLI::Option* status = nullptr;
  CLI::Option* op = nullptr;
};

FailFlags AddFail(CLI::App* sub, ddhost::FailOptions& fail, const std::string& of) {
  return {Once(sub->add_option("--fail", fail.call, "Fail the n-th host call of the " + of + ", counted from 1")
                   ->type_name("N")),
          Once(sub->add_option("--fail-status", fail.status, "Status of the failing call")->capture_default_str()),
          Once(sub->add_option("--fail-op", fail.op, "Count only calls of this operation"))};
}

// Current values of variables: one VAR=VALUE each time, so that the words after it are the
// command's own, whichever comes first.
void AddSet(CLI::App* sub, std::vector<std::string>& values) {
  sub->add_option("--set", values, "Current value of a variable: VAR=VALUE")->allow_extra_args(false);
}

// The words ddhost did not take: the first one, as the user wrote it; then no command chosen. The
// command chosen, once there is one and no word is left over.
const CLI::App& CheckLeftOver(const CLI::App& app) {
  const auto chosen = app.get_subcommands();
  const CLI::App* sub = chosen.empty() ? nullptr : chosen.front();
  for (const auto* from : {&app, sub}) {
    if (from == nullptr || from->remaining().empty()) continue;
    const std::string word = ddhost::Named(from->remaining().front());
    if (word.starts_with("-")) throw ddhost::UsageError("unknown option '" + word + "'; see ddhost --help");
    if (sub == nullptr) throw ddhost::UsageError("unknown command '" + word + "'; see ddhost --help");
    throw ddhost::UsageError("unexpected argument '" + word + "' to " + sub->get_name() + "; see ddhost --help");
  }
  if (sub == nullptr) throw ddhost::UsageError("give a command: info, items, attrs, calls or run; see ddhost --help");
  return *sub;
}

void CheckFail(const FailFlags& flags, const ddhost::FailOptions& fail) {
  if (flags.call->count() == 0) {
    if (flags.status->count() > 0 || flags.op->count() > 0) {
      throw ddhost::UsageError("--fail-status and --fail-op need --fail N: alone they fail nothing");
    }
    return;
  }
  ddhost::CountOf("--fail", fail.call);  // refused here, before the server is loaded
}

// The command line: the parser, and what each command takes from it.
struct CommandLine {
  CLI::App app{"ddhost: a command-line host for the device-description server"};
  std::string serverPath = ddhost::ServerLibrary::DefaultPath();
  CLI::App* info = nullptr;
  CLI::App* items = nullptr;
  CLI::App* attrs = nullptr;
  CLI::App* calls = nullptr;
  CLI::App* run = nullptr;
  ddhost::RequestOptions request;
  std::vector<CLI::Option*> kindOptions;
  FailFlags attrsFail;
  FailFlags callsFail;
  ddhost::RunOptions runOptions;
  FailFlags runFail;
  std::string maxSteps = std::to_string(ddhost::RunOptions{}.maxSteps);
};

void DescribeProgram(CommandLine& line) {
  CLI::App& app = line.app;
  // Usage lines name the program as the user knows it, not by the path it was started with.
  app.name("ddhost");
  app.footer(
      "The server is VornOstraH7C3D0801.so next to ddhost, or the file that --server or the environment\n"
      "variable DDHOST_SERVER names.\n"
      "Exit status: 0 when the request ran (its own status is in the output), 1 when the server cannot be\n"
      "loaded or the output cannot be written, 2 for bad input, 130 when a run ended after Ctrl-C, and\n"
      "128 + the signal when SIGTERM or SIGHUP ended one.");
  // Words the parser does not take are kept, so that ddhost says itself what is wrong with them;
  // subcommands made after this inherit it.
  app.allow_extras();
  app.fallthrough();  // --server may stand after the command too
  app.require_subcommand(1, 1);
  Once(app.add_option("--server", line.serverPath, "Path of the server file")->capture_default_str());
  line.info = app.add_subcommand("info", "What the server says of the device");
  line.items = app.add_subcommand("items", "Register every item and list them");
}

void DescribeRequests(CommandLine& line) {
  auto addRequest = [&line](CLI::App* sub) {
    sub->add_option("NAME", line.request.name, "Item name")->required();
    line.kindOptions.push_back(Once(sub->add_option(
        "--kind", line.request.kind, "VARIABLE, COMMAND, MENU, METHOD, COLLECTION, ITEM_ARRAY, UNIT, REFRESH, ...")));
    AddSet(sub, line.request.values);
    return AddFail(sub, line.request.fail, "request");
  };
  line.attrs = line.app.add_subcommand("attrs", "An item's attributes as the host holds them");
  line.attrsFail = addRequest(line.attrs);
  line.calls = line.app.add_subcommand("calls", "The host calls of an item's attribute request, in order");
  line.callsFail = addRequest(line.calls);
}

void DescribeRun(CommandLine& line) {
  ddhost::RunOptions& options = line.runOptions;
  auto* run = line.app.add_subcommand("run", "Run a method, with the user at the terminal or in a script");
  run->add_option("METHOD", options.method, "Method name")->required();
  FileNamed(Once(run->add_option("--script", options.script, "JSON file with the user's answers and the device's replies")),
            "a file name");
  FileNamed(Once(run->add_option("--device", options.device,
                                 "JSON file of the values the device holds, read before the run; 'none' for none")
                     ->capture_default_str()),
            "a file name, or none");
  AddSet(run, options.values);
  Once(run->add_option("--language", options.language, "Language of the texts shown")->capture_default_str());
  run->add_flag("--in-abort", options.inAbort, "Run the method as an abort method");
  line.runFail = AddFail(run, options.fail, "run");
  run->add_flag("--calls", options.calls, "Show every host call of the run, indented, between the events");
  Once(run->add_option("--max-steps", line.maxSteps, "Stop the run after this many calls on the run object")
           ->type_name("N")
           ->capture_default_str());
  line.run = run;
}

// What the parser leaves to ddhost, checked before the server is loaded.
void CheckWords(CommandLine& line) {
  CheckLeftOver(line.app);
  if (*line.attrs || *line.calls) CheckFail(*line.attrs ? line.attrsFail : line.callsFail, line.request.fail);
  for (const auto* kind : line.kindOptions) {
    // An empty kind is no kind, not the item's own.
    if (kind->count() > 0 && line.request.kind.empty()) throw ddhost::UsageError("unknown kind ''; see ddhost --help");
  }
  if (*line.run) CheckFail(line.runFail, line.runOptions.fail);
  line.runOptions.maxSteps = ddhost::CountOf("--max-steps", line.maxSteps);
}

// The chosen command; its exit status.
int Perform(const CommandLine& line) {
  ddhost::ServerLibrary server(line.serverPath);
  if (*line.info) ddhost::Print(ddhost::Info(server).dump(2) + "\n");
  if (*line.items) ddhost::Print(ddhost::Items(server).dump(2) + "\n");
  if (*line.attrs) ddhost::Print(ddhost::Attrs(server, line.request).dump(2) + "\n");
  if (*line.calls) {
    std::string text;
    for (const auto& call : ddhost::Calls(server, line.request)) text += call + "\n";
    ddhost::Print(text);
  }
  if (!*line.run) return 0;
  // Prompts go to standard error, so that the transcript on standard output stays clean.
  const auto result = ddhost::RunMethod(server, line.runOptions, STDIN_FILENO, STDERR_FILENO, STDOUT_FILENO);
  for (const auto& notice : result.notices) ddhost::Say(notice);
  return result.interrupted ? kInterrupted : 0;
}

// A command line the parser refused, in ddhost's own words where the parser's would be unclear.
[[noreturn]] void Refuse(const CommandLine& line, const CLI::ParseError& e, const std::string& last) {
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
    // No command, or the one required argument of the chosen command missing: a word ddhost did
    // not take is said first.
    const std::string sub = CheckLeftOver(line.app).get_name();
    throw ddhost::UsageError((sub == "run" ? "run needs the name of a METHOD" : sub + " needs the NAME of an item") +
                             std::string("; see ddhost --help"));
  }
  // With every option taking one value (Once) and no flag refusing one, a missing value.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
    throw ddhost::UsageError(MissingValue(line.app, last) + " needs a value; see ddhost --help");
  }
  throw ddhost::UsageError(std::string(e.what()) + "; see ddhost --help");
}

// The help, written as every output is: checked.
int Help(const CommandLine& line) {
  ddhost::Print(line.app.help());
  return 0;
}

// An exit status; once a signal ended a run's session, that signal's.
int ExitStatus(int status) {
  const int signal = ddhost::SessionEndedBy();
  return signal != 0 ? kBySignal + signal : status;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  DescribeProgram(line);
  DescribeRequests(line);
  DescribeRun(line);
  try {
    try {
      line.app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
      return Help(line);
    } catch (const CLI::ParseError& e) {
      Refuse(line, e, argv[argc - 1]);
    }
    CheckWords(line);
    return ExitStatus(Perform(line));
  } catch (const ddhost::UsageError& e) {
    ddhost::Say(e.what());
    return ExitStatus(kBadInput);
  } catch (const std::exception& e) {  // OutputError too
    ddhost::Say(e.what());
    return ExitStatus(kFailed);
  }
}
