// ddhost: loads the device-description server and asks it what a host asks, printing JSON.
// Exit status: 0 when the request ran, 2 for bad input, 1 when the server cannot be loaded or the
// output cannot be written, 130 when the user pressed Ctrl-C during a run.
#include <unistd.h>

#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/ddhost/commands.h"
#include "tools/ddhost/output.h"
#include "tools/ddhost/run.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kFailed = 1;  // the server cannot be loaded, or the output cannot be written
constexpr int kInterrupted = 130;  // 128 + SIGINT: the run ended after the user's Ctrl-C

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

// The option whose value is missing. The parser finds a value missing only when the words run
// out, so it is the option that the last word names ("--kind" or "--kind="): the chosen command's
// own, or else one of ddhost's.
std::string MissingValue(const CLI::App& app, const std::string& last) {
  const std::string word = last.substr(0, last.find('='));
  for (const auto* sub : app.get_subcommands()) {
    if (const auto* option = sub->get_option_no_throw(word)) return option->get_name();
  }
  if (const auto* option = app.get_option_no_throw(word)) return option->get_name();
  return word;
}

// The options of a host call to fail, as given on one subcommand.
struct FailFlags {
  CLI::Option* call;
  CLI::Option* status;
  CLI::Option* op;
};

FailFlags AddFail(CLI::App* sub, ddhost::FailOptions& fail, const std::string& of) {
  return {Once(sub->add_option("--fail", fail.call, "Fail the n-th host call of the " + of + ", counted from 1")),
          Once(sub->add_option("--fail-status", fail.status, "Status of the failing call")->capture_default_str()),
          Once(sub->add_option("--fail-op", fail.op, "Count only calls of this operation"))};
}

// The words ddhost did not take: the first one, as the user wrote it.
void CheckLeftOver(const CLI::App& app, const CLI::App* sub) {
  for (const auto* from : {&app, sub}) {
    if (from == nullptr || from->remaining().empty()) continue;
    const std::string word = from->remaining().front();
    if (word.starts_with("-")) throw ddhost::UsageError("unknown option '" + word + "'; see ddhost --help");
    if (sub == nullptr) throw ddhost::UsageError("unknown command '" + word + "'; see ddhost --help");
    throw ddhost::UsageError("unexpected argument '" + word + "' to " + sub->get_name() + "; see ddhost --help");
  }
  if (sub == nullptr) throw ddhost::UsageError("give a command: info, items, attrs, calls or run; see ddhost --help");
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"ddhost: a command-line host for the device-description server"};
  // Usage lines name the program as the user knows it, not by the path it was started with.
  app.name("ddhost");
  app.footer(
      "The server is VornOstraH7C3D0801.so next to ddhost, or the file that --server or the environment\n"
      "variable DDHOST_SERVER names.\n"
      "Exit status: 0 when the request ran (its own status is in the output), 1 when the server cannot be\n"
      "loaded or the output cannot be written, 2 for bad input, 130 when a run ended after Ctrl-C.");
  // Words the parser does not take are kept, so that ddhost says itself what is wrong with them;
  // subcommands made after this inherit it.
  app.allow_extras();
  app.fallthrough();  // --server may stand after the command too
  app.require_subcommand(1, 1);
  std::string serverPath = ddhost::ServerLibrary::DefaultPath();
  Once(app.add_option("--server", serverPath, "Path of the server file")->capture_default_str());

  auto* info = app.add_subcommand("info", "What the server says of the device");
  auto* items = app.add_subcommand("items", "Register every item and list them");

  ddhost::RequestOptions request;
  std::vector<CLI::Option*> kindOptions;
  auto addRequest = [&](CLI::App* sub) {
    sub->add_option("NAME", request.name, "Item name")->required();
    kindOptions.push_back(Once(sub->add_option(
        "--kind", request.kind, "VARIABLE, COMMAND, MENU, METHOD, COLLECTION, ITEM_ARRAY, UNIT, REFRESH, ...")));
    sub->add_option("--set", request.values, "Current value of a variable: VAR=VALUE")->take_all();
    return AddFail(sub, request.fail, "request");
  };
  auto* attrs = app.add_subcommand("attrs", "An item's attributes as the host holds them");
  const FailFlags attrsFail = addRequest(attrs);
  auto* calls = app.add_subcommand("calls", "The host calls of an item's attribute request, in order");
  const FailFlags callsFail = addRequest(calls);

  ddhost::RunOptions runOptions;
  std::string maxSteps = std::to_string(runOptions.maxSteps);
  auto* run = app.add_subcommand("run", "Run a method, with the user at the terminal or in a script");
  run->add_option("METHOD", runOptions.method, "Method name")->required();
  Once(run->add_option("--script", runOptions.script, "JSON file with the user's answers and the device's replies"));
  Once(run->add_option("--device", runOptions.device,
                       "JSON file of the values the device holds, read before the run; 'none' for none")
           ->capture_default_str());
  run->add_option("--set", runOptions.values, "Current value of a variable: VAR=VALUE")->take_all();
  Once(run->add_option("--language", runOptions.language, "Language of the texts shown")->capture_default_str());
  run->add_flag("--in-abort", runOptions.inAbort, "Run the method as an abort method");
  const FailFlags runFail = AddFail(run, runOptions.fail, "run");
  run->add_flag("--calls", runOptions.calls, "Show every host call of the run, indented, between the events");
  Once(run->add_option("--max-steps", maxSteps, "Stop the run after this many calls on the run object")
           ->capture_default_str());

  try {
    app.parse(argc, argv);
    const auto chosen = app.get_subcommands();
    CheckLeftOver(app, chosen.empty() ? nullptr : chosen.front());
    if (*attrs || *calls) CheckFail(*attrs ? attrsFail : callsFail, request.fail);
    for (const auto* kind : kindOptions) {
      // An empty kind is no kind, not the item's own.
      if (kind->count() > 0 && request.kind.empty()) throw ddhost::UsageError("unknown kind ''; see ddhost --help");
    }
    if (*run) CheckFail(runFail, runOptions.fail);
    runOptions.maxSteps = ddhost::CountOf("--max-steps", maxSteps);

    ddhost::ServerLibrary server(serverPath);
    if (*info) ddhost::Print(ddhost::Info(server).dump(2) + "\n");
    if (*items) ddhost::Print(ddhost::Items(server).dump(2) + "\n");
    if (*attrs) ddhost::Print(ddhost::Attrs(server, request).dump(2) + "\n");
    if (*run) {
      // Prompts go to standard error, so that the transcript on standard output stays clean.
      ddhost::FdStream prompts(STDERR_FILENO);
      const auto result = ddhost::RunMethod(server, runOptions, std::cin, prompts, STDOUT_FILENO);
      for (const auto& notice : result.notices) std::cerr << "ddhost: " << notice << "\n";
      if (result.interrupted) return kInterrupted;
    }
    if (*calls) {
      std::string text;
      for (const auto& line : ddhost::Calls(server, request)) text += line + "\n";
      ddhost::Print(text);
    }
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::RequiredError&) {
    // No command, or the one required argument of the chosen command missing: said in ddhost's
    // own words, a word it did not take first.
    const auto chosen = app.get_subcommands();
    try {
      CheckLeftOver(app, chosen.empty() ? nullptr : chosen.front());
    } catch (const ddhost::UsageError& e) {
      std::cerr << "ddhost: " << e.what() << "\n";
      return kBadInput;
    }
    const std::string sub = chosen.front()->get_name();
    std::cerr << "ddhost: "
              << (sub == "run" ? "run needs the name of a METHOD" : sub + " needs the NAME of an item")
              << "; see ddhost --help\n";
    return kBadInput;
  } catch (const CLI::ArgumentMismatch&) {
    // With every option taking one value (Once) and no flag refusing one, a missing value.
    std::cerr << "ddhost: " << MissingValue(app, argv[argc - 1]) << " needs a value; see ddhost --help\n";
    return kBadInput;
  } catch (const CLI::ParseError& e) {
    std::cerr << "ddhost: " << e.what() << "; see ddhost --help\n";
    return kBadInput;
  } catch (const ddhost::UsageError& e) {
    std::cerr << "ddhost: " << e.what() << "\n";
    return kBadInput;
  } catch (const std::exception& e) {  // OutputError too
    std::cerr << "ddhost: " << e.what() << "\n";
    return kFailed;
  }
  return 0;
}
