#include "tools/ddhost/run.h"

#include <fstream>

#include <charconv>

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

struct Script {
  std::optional<std::vector<Answer>> user;
  refhost::Device device;
  struct Layout {
    std::string command;
    std::int32_t number;
    std::vector<std::string> request, reply;
  };
  std::vector<Layout> layouts;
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
      for (const auto& [name, layout] : value.items()) {
        if (!layout.is_object() || !layout.contains("number") || !layout["number"].is_number_integer()) {
          BadScript(file, "the layout of " + name + " needs a number");
        }
        script.layouts.push_back({name, layout["number"].get<std::int32_t>(),
                                  layout.value("request", std::vector<std::string>{}),
                                  layout.value("reply", std::vector<std::string>{})});
      }
    } else {
      BadScript(file, "unknown part \"" + key + "\"");
    }
  }
  return script;
}

}  // namespace

std::vector<std::string> RunMethod(const ServerLibrary& server, const RunOptions& options, std::istream& answers,
                                   std::ostream& prompts) {
  Script script = Load(options.script);
  Session s(server);
  if (s.host.Items().KindOf(options.method) != host::ItemKind::METHOD) {
    throw UsageError("no method is named '" + options.method + "'");
  }
  for (const auto& l : script.layouts) {
    if (!s.host.FixCommand(l.command, l.number, l.request, l.reply)) {
      throw UsageError("bad script '" + options.script + "': no command is named '" + l.command + "'");
    }
  }
  ApplyValues(s, options.values);
  ArmFailure(s, options.failCall, options.failStatus, options.failOp);

  std::unique_ptr<refhost::User> user;
  if (script.user) {
    user = std::make_unique<refhost::ScriptedUser>(*script.user);
  } else {
    user = std::make_unique<TerminalUser>(answers, prompts);
  }
  const auto outcome = s.host.RunMethod(s.model.Get(), options.method, *user, script.device, options.inAbort,
                                        options.language);
  auto lines = outcome.transcript;
  lines.push_back("status " + plat::StatusHex(outcome.status));
  return lines;
}

}  // namespace ddhost
