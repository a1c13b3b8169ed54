#include "tools/ddhost/run.h"

#include <charconv>
#include <fstream>
#include <map>
#include <set>

#include "refhost/host.h"
#include "tools/ddhost/session.h"

namespace ddhost {

namespace {

using json = nlohmann::json;
using refhost::Answer;

std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool IsAbort(const std::string& line) { return line == "a" || line == "abort"; }

// The user at a terminal: prompts written out, answers read a line each. End of input leaves a
// prompt without an answer.
class TerminalUser final : public refhost::User {
 public:
  TerminalUser(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  std::optional<Answer> Acknowledge(const std::string& prompt) override {
    out_ << prompt << "\n[Enter: OK, a: abort] " << std::flush;
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    return IsAbort(Trim(line)) ? Answer{Answer::Kind::Abort, 0, {}} : Answer{};
  }

  std::optional<Answer> Choose(const std::string& prompt, const std::vector<std::string>& options) override {
    out_ << prompt << "\n";
    for (std::size_t i = 0; i < options.size(); ++i) out_ << "  " << i + 1 << ". " << options[i] << "\n";
    for (;;) {
      out_ << "[1-" << options.size() << ", a: abort] " << std::flush;
      std::string line;
      if (!std::getline(in_, line)) return std::nullopt;
      line = Trim(line);
      if (IsAbort(line)) return Answer{Answer::Kind::Abort, 0, {}};
      int n = 0;
      const auto r = std::from_chars(line.data(), line.data() + line.size(), n);
      if (r.ec == std::errc() && r.ptr == line.data() + line.size() && n >= 1 &&
          static_cast<std::size_t>(n) <= options.size()) {
        return Answer{Answer::Kind::Choose, n - 1, {}};
      }
    }
  }

  std::optional<Answer> Enter(const std::string& prompt, const std::string& variable,
                              const std::string& current) override {
    out_ << prompt << "\n" << variable << " [" << current << "; Enter: keep, a: abort] " << std::flush;
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    line = Trim(line);
    if (line.empty()) return Answer{};
    if (IsAbort(line)) return Answer{Answer::Kind::Abort, 0, {}};
    return Answer{Answer::Kind::Enter, 0, line};
  }

  void Show(const std::string& prompt, std::int16_t seconds) override {
    out_ << prompt;
    if (seconds > 0) out_ << " (" << seconds << " s)";
    out_ << "\n";
  }

 private:
  std::istream& in_;
  std::ostream& out_;
};

[[noreturn]] void BadScript(const std::string& file, const std::string& why) {
  throw UsageError("bad script '" + file + "': " + why);
}

Answer AnswerOf(const json& j, const std::string& file) {
  if (j == "ack") return Answer{};
  if (j == "abort") return Answer{Answer::Kind::Abort, 0, {}};
  if (j.is_object() && j.size() == 1 && j.contains("choose") && j["choose"].is_number_integer()) {
    return Answer{Answer::Kind::Choose, j["choose"].get<std::int32_t>(), {}};
  }
  if (j.is_object() && j.size() == 1 && j.contains("enter")) {
    const auto& v = j["enter"];
    return Answer{Answer::Kind::Enter, 0, v.is_string() ? v.get<std::string>() : v.dump()};
  }
  BadScript(file, "an answer is \"ack\", \"abort\", {\"choose\": N} or {\"enter\": VALUE}, not " + j.dump());
}

plat::Variant ValueOf(const json& j, const std::string& file) {
  if (j.is_number_integer()) return plat::Variant::I4(j.get<std::int32_t>());
  if (j.is_number()) return plat::Variant::R8(j.get<double>());
  if (j.is_string()) return plat::Variant::Str(plat::Bstr(j.get<std::string>()));
  if (j.is_boolean()) return plat::Variant::Bool(j.get<bool>());
  BadScript(file, "a reply value is a number, a text or true/false, not " + j.dump());
}

std::uint8_t Byte(const json& j, const char* what, const std::string& file) {
  if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 255) {
    BadScript(file, std::string(what) + " is a number from 0 to 255");
  }
  return static_cast<std::uint8_t>(j.get<int>());
}

// A request or reply item of a command's layout: a variable's name or a constant.
refhost::Host::FixedDataItem DataItemOf(const json& j, const std::string& command, const std::string& file) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_number_integer()) return j.get<std::int32_t>();
  BadScript(file, "an item of the layout of " + command + " is a variable's name or a whole number, not " + j.dump());
}

std::vector<refhost::Host::FixedDataItem> DataItemsOf(const json& layout, const char* part, const std::string& command,
                                                      const std::string& file) {
  std::vector<refhost::Host::FixedDataItem> items;
  if (!layout.contains(part)) return items;
  if (!layout[part].is_array()) BadScript(file, std::string("the ") + part + " of " + command + " is a list");
  for (const auto& item : layout[part]) items.push_back(DataItemOf(item, command, file));
  return items;
}

std::int32_t NumberKey(const std::string& key, const std::string& what, const std::string& file) {
  std::int32_t n = 0;
  const auto r = std::from_chars(key.data(), key.data() + key.size(), n);
  if (key.empty() || r.ec != std::errc() || r.ptr != key.data() + key.size()) BadScript(file, what + " \"" + key + "\" is no number");
  return n;
}

// A command's layout: its number, transaction 0 as "request" and "reply" or every transaction
// under "transactions", and the texts of its response codes under "codes".
refhost::Host::FixedCommand LayoutOf(const std::string& command, const json& layout, const std::string& file) {
  if (!layout.is_object() || !layout.contains("number") || !layout["number"].is_number_integer()) {
    BadScript(file, "the layout of " + command + " needs a number");
  }
  refhost::Host::FixedCommand fixed;
  fixed.number = layout["number"].get<std::int32_t>();
  for (const auto& [key, value] : layout.items()) {
    if (key != "number" && key != "request" && key != "reply" && key != "transactions" && key != "codes") {
      BadScript(file, "a layout has number, request, reply, transactions and codes, not " + key);
    }
  }
  if (layout.contains("transactions")) {
    if (layout.contains("request") || layout.contains("reply")) {
      BadScript(file, "the layout of " + command + " gives its transactions or transaction 0, not both");
    }
    if (!layout["transactions"].is_object()) BadScript(file, "the transactions of " + command + " map numbers to layouts");
    for (const auto& [number, t] : layout["transactions"].items()) {
      if (!t.is_object()) BadScript(file, "transaction " + number + " of " + command + " is an object");
      fixed.transactions.push_back({NumberKey(number, "transaction", file), DataItemsOf(t, "request", command, file),
                                    DataItemsOf(t, "reply", command, file)});
    }
  } else {
    fixed.transactions.push_back({0, DataItemsOf(layout, "request", command, file), DataItemsOf(layout, "reply", command, file)});
  }
  if (layout.contains("codes")) {
    if (!layout["codes"].is_object()) BadScript(file, "the codes of " + command + " map codes to texts");
    for (const auto& [code, text] : layout["codes"].items()) {
      if (!text.is_string()) BadScript(file, "the text of code " + code + " of " + command + " is a text");
      fixed.codes.push_back({NumberKey(code, "response code", file), text.get<std::string>()});
    }
  }
  return fixed;
}

struct Script {
  std::optional<std::vector<Answer>> user;
  refhost::Device device;
  std::vector<std::pair<std::string, refhost::Host::FixedCommand>> layouts;
  std::map<std::string, std::set<std::uint64_t>, std::less<>> cancelAt;
  std::vector<std::string> nothing;
};

Script Load(const std::string& file) {
  Script script;
  if (file.empty()) return script;
  std::ifstream in(file);
  if (!in) throw UsageError("cannot read script '" + file + "'");
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) BadScript(file, "not a JSON object");
  for (const auto& [key, value] : j.items()) {
    if (key == "user") {
      if (!value.is_array()) BadScript(file, "\"user\" is a list of answers");
      std::vector<Answer> answers;
      for (const auto& a : value) answers.push_back(AnswerOf(a, file));
      script.user = std::move(answers);
    } else if (key == "device") {
      if (!value.is_object()) BadScript(file, "\"device\" maps commands to lists of replies");
      for (const auto& [command, replies] : value.items()) {
        if (!replies.is_array()) BadScript(file, "the replies to " + command + " are a list");
        std::vector<refhost::DeviceReply> list;
        for (const auto& r : replies) {
          if (!r.is_object()) BadScript(file, "a reply is an object");
          refhost::DeviceReply reply;
          for (const auto& [field, v] : r.items()) {
            if (field == "code") {
              reply.code = Byte(v, "code", file);
            } else if (field == "status") {
              reply.status = Byte(v, "status", file);
            } else if (field == "values" && v.is_object()) {
              for (const auto& [name, x] : v.items()) reply.values.emplace_back(name, ValueOf(x, file));
            } else if (field == "data" && v.is_array()) {
              for (const auto& b : v) reply.data.push_back(Byte(b, "data", file));
            } else {
              BadScript(file, "a reply has code, status, values and data, not " + field);
            }
          }
          list.push_back(std::move(reply));
        }
        script.device.Script(command, std::move(list));
      }
    } else if (key == "commands") {
      if (!value.is_object()) BadScript(file, "\"commands\" maps command names to layouts");
      for (const auto& [name, layout] : value.items()) script.layouts.emplace_back(name, LayoutOf(name, layout, file));
    } else if (key == "abort") {
      // The user cancels during the n-th call of a builtin: {"DELAY": 1, "send": [2, 3]}.
      if (!value.is_object()) BadScript(file, "\"abort\" maps builtins to the calls at which the user cancels");
      for (const auto& [builtin, calls] : value.items()) {
        if (!refhost::IsBuiltin(builtin)) BadScript(file, "no builtin is named '" + builtin + "'");
        auto& at = script.cancelAt[builtin];
        for (const auto& n : calls.is_array() ? calls : json::array({calls})) {
          if (!n.is_number_integer() || n.get<std::int64_t>() < 1) {
            BadScript(file, "the calls of " + builtin + " to abort at are counted from 1");
          }
          at.insert(n.get<std::uint64_t>());
        }
      }
    } else if (key == "nothing") {
      if (!value.is_array()) BadScript(file, "\"nothing\" is a list of item names");
      for (const auto& name : value) {
        if (!name.is_string()) BadScript(file, "\"nothing\" is a list of item names");
        script.nothing.push_back(name.get<std::string>());
      }
    } else {
      BadScript(file, "unknown part \"" + key + "\"");
    }
  }
  return script;
}

}  // namespace

void RunMethod(const ServerLibrary& server, const RunOptions& options, std::istream& answers, std::ostream& prompts,
               std::ostream& out) {
  Script script = Load(options.script);
  Session s(server);
  if (s.host.Items().KindOf(options.method) != host::ItemKind::METHOD) {
    throw UsageError("no method is named '" + options.method + "'");
  }
  const std::string bad = "bad script '" + options.script + "': ";
  for (const auto& [command, layout] : script.layouts) {
    if (!s.host.Items().Find(command, host::ItemKind::COMMAND)) throw UsageError(bad + "no command is named '" + command + "'");
    if (!s.host.FixCommand(command, layout)) {
      throw UsageError(bad + "the server describes command '" + command + "': its layout cannot be given");
    }
  }
  for (const auto& name : script.nothing) {
    if (!s.host.ResolveToNothing(name)) throw UsageError(bad + "no item is named '" + name + "'");
  }
  ApplyValues(s, options.values);
  ArmFailure(s, options.failCall, options.failStatus, options.failOp);

  std::unique_ptr<refhost::User> user;
  if (script.user) {
    user = std::make_unique<refhost::ScriptedUser>(*script.user);
  } else {
    user = std::make_unique<TerminalUser>(answers, prompts);
  }
  refhost::RunSettings settings;
  settings.language = options.language;
  settings.maxSteps = options.maxSteps;
  settings.cancelAt = script.cancelAt;
  // Each line goes out as it happens, so that a piped run can be followed.
  settings.onEvent = [&out](const std::string& line) { out << line << '\n' << std::flush; };
  if (options.calls) settings.onCall = [&out](const std::string& line) { out << "  " << line << '\n' << std::flush; };
  const auto outcome = s.host.RunMethod(s.model.Get(), options.method, *user, script.device, options.inAbort, settings);
  out << "status " << plat::StatusHex(outcome.status) << '\n' << std::flush;
}

}  // namespace ddhost
