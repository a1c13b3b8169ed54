// ddhost: loads the device-description server and asks it what a host asks, printing JSON.
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/ddhost/commands.h"
#include "tools/ddhost/run.h"

int main(int argc, char** argv) {
  CLI::App app{"ddhost: a command-line host for the device-description server"};
  app.require_subcommand(1);
  std::string serverPath = ddhost::ServerLibrary::DefaultPath();
  app.add_option("--server", serverPath, "Path of the server file")->capture_default_str();

  auto* info = app.add_subcommand("info", "What the server says of the device");
  auto* items = app.add_subcommand("items", "Register every item and list them");

  ddhost::RequestOptions request;
  auto addRequest = [&](CLI::App* sub) {
    sub->add_option("NAME", request.name, "Item name")->required();
    sub->add_option("--kind", request.kind, "VARIABLE, COMMAND, MENU, METHOD, COLLECTION, ITEM_ARRAY, UNIT, REFRESH, ...");
    sub->add_option("--set", request.values, "Current value of a variable: VAR=VALUE")->take_all();
    sub->add_option("--fail", request.failCall, "Fail the n-th host call of the request");
    sub->add_option("--fail-status", request.failStatus, "Status of the failing call")->capture_default_str();
    sub->add_option("--fail-op", request.failOp, "Count only calls of this operation");
  };
  auto* attrs = app.add_subcommand("attrs", "An item's attributes as the host holds them");
  addRequest(attrs);
  auto* calls = app.add_subcommand("calls", "The host calls of an item's attribute request, in order");
  addRequest(calls);

  ddhost::RunOptions runOptions;
  auto* run = app.add_subcommand("run", "Run a method, with the user at the terminal or in a script");
  run->add_option("METHOD", runOptions.method, "Method name")->required();
  run->add_option("--script", runOptions.script, "JSON file with the user's answers and the device's replies");
  run->add_option("--set", runOptions.values, "Current value of a variable: VAR=VALUE")->take_all();
  run->add_option("--language", runOptions.language, "Language of the texts shown")->capture_default_str();
  run->add_flag("--in-abort", runOptions.inAbort, "Run the method as an abort method");
  run->add_option("--fail", runOptions.failCall, "Fail the n-th host call of the run");
  run->add_option("--fail-status", runOptions.failStatus, "Status of the failing call")->capture_default_str();
  run->add_option("--fail-op", runOptions.failOp, "Count only calls of this operation");
  run->add_flag("--calls", runOptions.calls, "Show every host call of the run, indented, between the events");
  run->add_option("--max-steps", runOptions.maxSteps, "Stop the run after this many calls on the run object")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();

  CLI11_PARSE(app, argc, argv);

  try {
    ddhost::ServerLibrary server(serverPath);
    if (*info) std::cout << ddhost::Info(server).dump(2) << "\n";
    if (*items) std::cout << ddhost::Items(server).dump(2) << "\n";
    if (*attrs) std::cout << ddhost::Attrs(server, request).dump(2) << "\n";
    if (*run) {
      // Prompts go to standard error, so that the transcript on standard output stays clean.
      ddhost::RunMethod(server, runOptions, std::cin, std::cerr, std::cout);
    }
    if (*calls) {
      for (const auto& line : ddhost::Calls(server, request)) std::cout << line << "\n";
    }
  } catch (const ddhost::UsageError& e) {
    std::cerr << "ddhost: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "ddhost: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
