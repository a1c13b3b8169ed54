#include "refhost/recorder.h"

#include "platform/comptr.h"

namespace refhost {

std::string Call::Line() const {
  std::string s;
  if (object.empty()) {
    s = op;
    for (const auto& a : args) s += " " + a;
  } else {
    s = object + "." + op + "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
    s += ")";
  }
  if (plat::Failed(status)) s += " -> " + plat::StatusName(status);
  return s;
}

HRESULT Recorder::Enter(std::string_view object, std::string_view op, std::vector<std::string> args) {
  if (paused_ > 0) return plat::S_OK;
  ++total_;
  HRESULT status = plat::S_OK;
  const bool counts = rule_ && (rule_->op.empty() || rule_->op == op ||
                                rule_->op == std::string(object) + "." + std::string(op));
  if (counts && ++rule_->seen == rule_->n) {
    status = rule_->status;
    rule_.reset();
  }
  Flush();
  calls_.push_back({std::string(object), std::string(op), std::move(args), status});
  return status;
}

void Recorder::FailNth(std::uint64_t n, HRESULT status, std::string op) {
  rule_ = Rule{n, status, std::move(op)};
}

void Recorder::Stream(std::function<void(const std::string&)> listener) {
  Flush();
  listener_ = std::move(listener);
  streamed_ = calls_.size();
}

void Recorder::Flush() {
  if (!listener_) return;
  while (streamed_ < calls_.size()) listener_(calls_[streamed_++].Line());
}

std::vector<std::string> Recorder::Lines() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const auto& c : calls_) out.push_back(c.Line());
  return out;
}

std::string Recorder::Adopt(plat::IUnknown* identity, std::string_view className) {
  auto it = serials_.find(className);
  if (it == serials_.end()) it = serials_.emplace(std::string(className), 0).first;
  std::string name = std::string(className) + "#" + std::to_string(++it->second);
  names_[identity] = name;
  return name;
}

void Recorder::Forget(plat::IUnknown* identity) { names_.erase(identity); }

std::string Recorder::NameOf(plat::IUnknown* object) const {
  if (object == nullptr) return "Nothing";
  plat::ComPtr<plat::IUnknown> identity;
  if (plat::Failed(object->QueryInterface(plat::IUnknown::iid, reinterpret_cast<void**>(identity.Put())))) {
    return "object";
  }
  auto it = names_.find(identity.Get());
  return it == names_.end() ? "object" : it->second;
}

}  // namespace refhost
