#include "refhost/methods.h"

#include <charconv>
#include <cstdio>
#include <regex>

#include "refhost/host.h"

namespace refhost {

namespace {

using host::ResponseAction;

std::string ActionName(ResponseAction action) {
  switch (action) {
    case ResponseAction::IGNORE: return "IGNORE";
    case ResponseAction::ABORT: return "ABORT";
    case ResponseAction::RETRY: return "RETRY";
  }
  return std::to_string(static_cast<std::int32_t>(action));
}

RawArg Raw(ResponseAction action) { return {ActionName(action)}; }
RawArg Raw(std::uint8_t byte) { return {std::to_string(byte)}; }
RawArg Raw(float value) { return {Variant::R4(value).Describe()}; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

HRESULT SetBool(VbBool* result, bool value) {
  if (result == nullptr) return plat::E_POINTER;
  *result = plat::ToVbBool(value);
  return plat::S_OK;
}

template <class T>
HRESULT SetResult(T* result, T value) {
  if (result == nullptr) return plat::E_POINTER;
  *result = value;
  return plat::S_OK;
}

// A value as a user reads it.
std::string ShowValue(const Variant& value) {
  const Variant v = value.Deref();
  char buf[64];
  switch (v.Vt()) {
    case plat::VT_EMPTY: return "";
    case plat::VT_I2: return std::to_string(v.GetI2());
    case plat::VT_I4: return std::to_string(v.GetI4());
    case plat::VT_UI1: return std::to_string(v.GetUI1());
    case plat::VT_R4: return std::string(buf, std::to_chars(buf, buf + sizeof buf, v.GetR4()).ptr);
    case plat::VT_R8: return std::string(buf, std::to_chars(buf, buf + sizeof buf, v.GetR8()).ptr);
    case plat::VT_BSTR: return v.GetStr().Str();
    case plat::VT_BOOL: return v.GetBool() != 0 ? "True" : "False";
    default: return v.Describe();
  }
}

// A display format of a prompt ("4.3f", ".8E"). Only a plain conversion of one number is used, so
// that a text from the device can never make the formatting read what is not there.
std::string Formatted(const Variant& value, const std::string& format) {
  static const std::regex kFormat(R"(^[-+ 0#]{0,4}[0-9]{0,3}(\.[0-9]{1,3})?([dfFeEgG])$)");
  std::smatch m;
  const Variant v = value.Deref();
  if (format.empty() || !std::regex_match(format, m, kFormat) || v.Vt() == plat::VT_BSTR) return ShowValue(v);
  char buf[128];
  if (m[2] == "d") {
    std::int32_t n = 0;
    if (plat::Failed(plat::ToI4(v, n))) return ShowValue(v);
    std::snprintf(buf, sizeof buf, ("%" + format).c_str(), n);
  } else {
    double d = 0;
    if (plat::Failed(plat::ToR8(v, d))) return ShowValue(v);
    std::snprintf(buf, sizeof buf, ("%" + format).c_str(), d);
  }
  return buf;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::vector<std::int32_t> IdsOf(const Variant& ids) {
  const Variant v = ids.Deref();
  if (v.Vt() == (plat::VT_ARRAY | plat::VT_I4)) return v.GetArrayI4();
  return {};
}

LocalCopy CopyOf(const std::string& name, const Variant& item) {
  const Variant v = item.Deref();
  LocalCopy copy{name, plat::VarTypeName(v.Vt()), {}};
  if (v.Vt() == plat::VT_DISPATCH) {
    const auto* chars = Impl<CharArray>(v.GetDispatch());
    copy.value = chars != nullptr ? chars->Text() : std::string();
  } else if (v.Vt() == (plat::VT_ARRAY | plat::VT_I4)) {
    for (std::size_t i = 0; i < v.GetArrayI4().size(); ++i) {
      copy.value += (i ? "," : "") + std::to_string(v.GetArrayI4()[i]);
    }
  } else {
    copy.value = ShowValue(v);
  }
  return copy;
}

}  // namespace

std::string InLanguage(std::string_view text, std::string_view language) {
  static const std::regex kTag(R"(\|([a-z]{2})\|)");
  const std::string s(text);
  std::string untagged;
  std::vector<std::pair<std::string, std::string>> parts;
  std::size_t pos = 0;
  std::string tag;
  bool inTag = false;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), kTag); it != std::sregex_iterator(); ++it) {
    const auto piece = s.substr(pos, static_cast<std::size_t>(it->position()) - pos);
    if (inTag) {
      parts.emplace_back(tag, piece);
    } else {
      untagged = piece;
    }
    tag = (*it)[1];
    inTag = true;
    pos = static_cast<std::size_t>(it->position() + it->length());
  }
  if (!inTag) return s;
  parts.emplace_back(tag, s.substr(pos));
  for (const auto& [t, p] : parts) {
    if (t == language) return p;
  }
  if (!untagged.empty()) return untagged;
  for (const auto& [t, p] : parts) {
    if (t == "en") return p;
  }
  return parts.front().second;
}

// CharArray

HRESULT CharArray::SetSize(std::int16_t Size) {
  if (HRESULT hr = Op("SetSize", Size); plat::Failed(hr)) return hr;
  if (Size < 0) return plat::E_INVALIDARG;
  size_ = Size;
  return plat::S_OK;
}

std::string CharArray::Text() const { return content_.substr(0, content_.find('\0')); }

HRESULT CharArray::GetText(Bstr* Text) {
  if (HRESULT hr = Op("GetText"); plat::Failed(hr)) return hr;
  return SetResult(Text, Bstr(this->Text()));
}

HRESULT CharArray::SetText(Bstr Text) {
  if (HRESULT hr = Op("SetText", Text); plat::Failed(hr)) return hr;
  content_ = Text.Str();
  return plat::S_OK;
}

HRESULT CharArray::GetElement(std::int16_t Index, std::uint8_t* Value) {
  if (HRESULT hr = Op("GetElement", Index); plat::Failed(hr)) return hr;
  if (Index < 0 || Index >= size_) return plat::DISP_E_BADINDEX;
  const auto at = static_cast<std::size_t>(Index);
  return SetResult(Value, at < content_.size() ? static_cast<std::uint8_t>(content_[at]) : std::uint8_t{0});
}

// LocalsCollection

LocalsCollection::LocalsCollection(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "LocalsCollection") {
  (void)plat::CreateKeyedCollection(plat::IKeyedCollection::iid, reinterpret_cast<void**>(inner_.Put()));
}

HRESULT LocalsCollection::Add(Variant& Item, const Variant& Key, const Variant& Before, const Variant& After) {
  if (HRESULT hr = Op("Add", Item, Key); plat::Failed(hr)) return hr;
  return inner_->Add(Item, Key, Before, After);
}
HRESULT LocalsCollection::Count(std::int32_t* count) {
  if (HRESULT hr = Op("Count"); plat::Failed(hr)) return hr;
  return inner_->Count(count);
}
HRESULT LocalsCollection::Item(const Variant& Index, Variant* item) {
  if (HRESULT hr = Op("Item", Index); plat::Failed(hr)) return hr;
  return inner_->Item(Index, item);
}
HRESULT LocalsCollection::Remove(const Variant& Index) {
  if (HRESULT hr = Op("Remove", Index); plat::Failed(hr)) return hr;
  return inner_->Remove(Index);
}
HRESULT LocalsCollection::NewEnum(plat::IEnumVariant** items) {
  if (HRESULT hr = Op("NewEnum"); plat::Failed(hr)) return hr;
  return inner_->NewEnum(items);
}
HRESULT LocalsCollection::KeyAt(std::int32_t Position, Bstr* key) {
  if (HRESULT hr = Op("KeyAt", Position); plat::Failed(hr)) return hr;
  return inner_->KeyAt(Position, key);
}

namespace {

// The entries of any keyed collection, read through its interface.
std::vector<std::pair<std::string, Variant>> EntriesOf(plat::IKeyedCollection& collection) {
  std::vector<std::pair<std::string, Variant>> entries;
  std::int32_t count = 0;
  if (plat::Failed(collection.Count(&count))) return entries;
  for (std::int32_t i = 1; i <= count; ++i) {
    Bstr key;
    Variant item;
    (void)collection.KeyAt(i, &key);
    (void)collection.Item(Variant::I4(i), &item);
    entries.emplace_back(key.Str(), item);
  }
  return entries;
}

}  // namespace

std::vector<std::pair<std::string, Variant>> LocalsCollection::Entries() const { return EntriesOf(*inner_.Get()); }

json LocalsCollection::Dump() const {
  json out = json::array();
  for (const auto& [key, item] : Entries()) out.push_back({{"Key", key}, {"Item", ToJson(item)}});
  return out;
}

// ScriptedUser and Device

std::optional<Answer> ScriptedUser::Next() {
  if (answers_.empty()) return std::nullopt;
  Answer next = answers_.front();
  answers_.pop_front();
  return next;
}

DeviceReply Device::Next(std::int16_t command, std::optional<std::int16_t> transaction) {
  auto take = [this](const std::string& key) -> std::optional<DeviceReply> {
    const auto it = queues_.find(key);
    if (it == queues_.end() || it->second.replies.empty()) return std::nullopt;
    auto& q = it->second;
    const auto& reply = q.replies[std::min(q.next, q.replies.size() - 1)];
    ++q.next;
    return reply;
  };
  if (transaction) {
    if (auto reply = take(std::to_string(command) + "." + std::to_string(*transaction))) return *reply;
  }
  if (auto reply = take(std::to_string(command))) return *reply;
  return DeviceReply{};
}

// MethodRun

MethodRun::MethodRun(std::shared_ptr<Recorder> rec, Host& host, User& user, Device& device, std::string language)
    : HostObject(std::move(rec), "MethodRun"), host_(host), user_(user), device_(device), language_(std::move(language)) {}

void MethodRun::Abort(std::string why) {
  aborted_ = true;
  Note(std::move(why));
}

std::string MethodRun::Shown(const Bstr& text, const Variant& ids) const {
  const std::string s = InLanguage(text.View(), language_);
  const auto idList = IdsOf(ids);
  // The value a reference names: an entry of the id list by number, or a local by name.
  auto lookup = [&](const std::string& ref) -> std::optional<Variant> {
    if (!ref.empty() && ref.find_first_not_of("0123456789") == std::string::npos) {
      const auto n = std::stoul(ref);
      if (n >= idList.size()) return std::nullopt;
      const auto* var = host_.VariableById(idList[n]);
      if (var == nullptr) return std::nullopt;
      return var->CurrentValue();
    }
    for (const auto& local : locals_) {
      if (local.name == ref) {
        Variant v;
        if (local.type != "I4" && local.type != "R4") return Variant::Str(Bstr(local.value));
        // Numbers go through the formats as numbers.
        (void)plat::ChangeType(Variant::Str(Bstr(local.value)), plat::VT_R8, v);
        return v;
      }
    }
    return std::nullopt;
  };
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != '%') {
      out += s[i++];
      continue;
    }
    std::size_t j = i + 1;
    std::string format;
    std::string ref;
    if (j < s.size() && s[j] == '[') {
      const auto close = s.find(']', j);
      if (close != std::string::npos) {
        format = s.substr(j + 1, close - j - 1);
        j = close + 1;
      }
    }
    if (j < s.size() && s[j] == '{') {
      const auto close = s.find('}', j);
      if (close != std::string::npos) {
        ref = s.substr(j + 1, close - j - 1);
        j = close + 1;
      }
    } else if (format.empty() && j < s.size() && s[j] >= '0' && s[j] <= '9') {
      ref = s.substr(j, 1);
      ++j;
    }
    const auto value = ref.empty() ? std::nullopt : lookup(ref);
    if (value) {
      out += Formatted(*value, format);
    } else {
      out += s.substr(i, j - i);
    }
    i = j;
  }
  return out;
}

HRESULT MethodRun::GetAborted(VbBool* Result) {
  if (HRESULT hr = Op("GetAborted"); plat::Failed(hr)) return hr;
  return SetBool(Result, aborted_);
}

HRESULT MethodRun::GetAbortMethods(plat::IKeyedCollection** Result) {
  if (HRESULT hr = Op("GetAbortMethods"); plat::Failed(hr)) return hr;
  if (Result == nullptr) return plat::E_POINTER;
  ComPtr<plat::IKeyedCollection> list;
  if (HRESULT hr = plat::CreateKeyedCollection(plat::IKeyedCollection::iid, reinterpret_cast<void**>(list.Put()));
      plat::Failed(hr)) {
    return hr;
  }
  for (const auto& name : abortList_) {
    Variant item = Variant::Dispatch(host_.NewRef(name, host::ItemKind::METHOD).Get());
    if (HRESULT hr = list->Add(item, plat::Missing(), plat::Missing(), plat::Missing()); plat::Failed(hr)) return hr;
  }
  *Result = list.Detach();
  return plat::S_OK;
}

HRESULT MethodRun::SetDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) {
  return Op("SetDeviceStatusAction", Raw(Mask), Raw(Action));
}

HRESULT MethodRun::SetAllResponseCodesAction(ResponseAction Action) {
  if (HRESULT hr = Op("SetAllResponseCodesAction", Raw(Action)); plat::Failed(hr)) return hr;
  allCodesAction_ = Action;
  codeActions_.clear();
  return plat::S_OK;
}

HRESULT MethodRun::SetResponseCodeAction(std::uint8_t Code, ResponseAction Action) {
  if (HRESULT hr = Op("SetResponseCodeAction", Raw(Code), Raw(Action)); plat::Failed(hr)) return hr;
  codeActions_[Code] = Action;
  return plat::S_OK;
}

HRESULT MethodRun::SetXmtrDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) {
  return Op("SetXmtrDeviceStatusAction", Raw(Mask), Raw(Action));
}

HRESULT MethodRun::SetXmtrAllResponseCodesAction(ResponseAction Action) {
  return Op("SetXmtrAllResponseCodesAction", Raw(Action));
}

HRESULT MethodRun::SetXmtrAllDataAction(ResponseAction Action) { return Op("SetXmtrAllDataAction", Raw(Action)); }

HRESULT MethodRun::abort(std::int16_t* Result) {
  if (HRESULT hr = Op("abort"); plat::Failed(hr)) return hr;
  Abort("abort");
  return SetResult(Result, std::int16_t{0});
}

HRESULT MethodRun::ACKNOWLEDGE(Bstr Prompt, Variant& Ids, std::int32_t* Result) {
  if (HRESULT hr = Op("ACKNOWLEDGE", Prompt, Ids); plat::Failed(hr)) return hr;
  const auto shown = Shown(Prompt, Ids);
  const auto answer = user_.Acknowledge(shown);
  std::string line = "ACKNOWLEDGE " + Quoted(shown);
  if (!answer) {
    Note(line + " -> no answer");
    return plat::E_ABORT;
  }
  Note(line);
  if (answer->kind == Answer::Kind::Abort) Abort("user aborted");
  return SetResult(Result, std::int32_t{0});
}

HRESULT MethodRun::add_abort_method(Bstr MethodName, VbBool* Result) {
  if (HRESULT hr = Op("add_abort_method", MethodName); plat::Failed(hr)) return hr;
  abortList_.push_back(MethodName.Str());
  Note("add_abort_method " + MethodName.Str());
  return SetBool(Result, true);
}

HRESULT MethodRun::Read(const Bstr& name, Variant& value) {
  const auto* var = host_.Variable(name.View());
  if (var == nullptr) {
    Note("no variable " + name.Str());
    return plat::E_INVALIDARG;
  }
  value = var->CurrentValue();
  return plat::S_OK;
}

HRESULT MethodRun::Assign(const Bstr& name, Variant value, VbBool* result) {
  auto* var = host_.Variable(name.View());
  if (var == nullptr) {
    Note("no variable " + name.Str());
    return plat::E_INVALIDARG;
  }
  // The variable keeps its type; a value that does not fit it is refused.
  const Variant& current = var->CurrentValue();
  if (!current.IsEmpty() && current.Vt() != value.Vt()) {
    Variant converted;
    if (plat::Failed(plat::ChangeType(value, current.Vt(), converted))) {
      Note("assign " + name.Str() + " = " + ShowValue(value) + " refused");
      return SetBool(result, false);
    }
    value = converted;
  }
  Note("assign " + name.Str() + " = " + ShowValue(value));
  var->SetCurrentValue(std::move(value));
  return SetBool(result, true);
}

HRESULT MethodRun::assign_float(Bstr VarName, float Value, VbBool* Result) {
  if (HRESULT hr = Op("assign_float", VarName, Raw(Value)); plat::Failed(hr)) return hr;
  return Assign(VarName, Variant::R4(Value), Result);
}

HRESULT MethodRun::assign_int(Bstr VarName, std::int32_t Value, VbBool* Result) {
  if (HRESULT hr = Op("assign_int", VarName, Value); plat::Failed(hr)) return hr;
  return Assign(VarName, Variant::I4(Value), Result);
}

HRESULT MethodRun::DELAY(std::int16_t Seconds, Bstr Prompt, Variant& Ids) {
  if (HRESULT hr = Op("DELAY", Seconds, Prompt, Ids); plat::Failed(hr)) return hr;
  const auto shown = Shown(Prompt, Ids);
  user_.Show(shown, Seconds);
  Note("DELAY " + std::to_string(Seconds) + " " + Quoted(shown));
  return plat::S_OK;
}

HRESULT MethodRun::display_response_status(std::int16_t Command, std::int16_t Code) {
  if (HRESULT hr = Op("display_response_status", Command, Code); plat::Failed(hr)) return hr;
  std::string line = "display_response_status " + std::to_string(Command) + " " + std::to_string(Code);
  if (const auto text = host_.ResponseText(Command, Code)) {
    const auto shown = InLanguage(*text, language_);
    user_.Show(shown, 0);
    line += " " + Quoted(shown);
  }
  Note(line);
  return plat::S_OK;
}

HRESULT MethodRun::display_xmtr_status(Bstr VarName, std::int16_t Value) {
  if (HRESULT hr = Op("display_xmtr_status", VarName, Value); plat::Failed(hr)) return hr;
  std::string line = "display_xmtr_status " + VarName.Str() + " " + std::to_string(Value);
  if (const auto text = host_.BitText(VarName.View(), Value)) {
    const auto shown = InLanguage(*text, language_);
    user_.Show(shown, 0);
    line += " " + Quoted(shown);
  }
  Note(line);
  return plat::S_OK;
}

HRESULT MethodRun::fassign(Bstr VarName, float Value, VbBool* Result) {
  if (HRESULT hr = Op("fassign", VarName, Raw(Value)); plat::Failed(hr)) return hr;
  return Assign(VarName, Variant::R4(Value), Result);
}

HRESULT MethodRun::fvar_value(Bstr VarName, double* Result) {
  if (HRESULT hr = Op("fvar_value", VarName); plat::Failed(hr)) return hr;
  Variant value;
  if (HRESULT hr = Read(VarName, value); plat::Failed(hr)) return hr;
  double d = 0;
  if (!value.IsEmpty()) {
    if (HRESULT hr = plat::ToR8(value, d); plat::Failed(hr)) return hr;
  }
  return SetResult(Result, d);
}

HRESULT MethodRun::GET_DEV_VAR_VALUE(Bstr Prompt, Variant& Ids, Bstr VarName, std::int32_t* Result) {
  if (HRESULT hr = Op("GET_DEV_VAR_VALUE", Prompt, Ids, VarName); plat::Failed(hr)) return hr;
  auto* var = host_.Variable(VarName.View());
  if (var == nullptr) {
    Note("no variable " + VarName.Str());
    return plat::E_INVALIDARG;
  }
  const auto shown = Shown(Prompt, Ids);
  const auto answer = user_.Enter(shown, VarName.Str(), ShowValue(var->CurrentValue()));
  std::string line = "GET_DEV_VAR_VALUE " + Quoted(shown) + " " + VarName.Str();
  if (!answer) {
    Note(line + " -> no answer");
    return plat::E_ABORT;
  }
  switch (answer->kind) {
    case Answer::Kind::Abort:
      Note(line + " -> abort");
      Abort("user aborted");
      break;
    case Answer::Kind::Enter: {
      Variant typed = Variant::Str(Bstr(answer->value));
      Variant value;
      const std::uint16_t vt = var->CurrentValue().IsEmpty() ? std::uint16_t{plat::VT_R8} : var->CurrentValue().Vt();
      if (plat::Failed(plat::ChangeType(typed, vt, value))) {
        Note(line + " -> " + Quoted(answer->value) + " does not fit");
        return plat::E_INVALIDARG;
      }
      var->SetCurrentValue(value);
      Note(line + " = " + ShowValue(value));
      break;
    }
    case Answer::Kind::Acknowledge:
      Note(line + " = " + ShowValue(var->CurrentValue()) + " kept");
      break;
    case Answer::Kind::Choose:
      Note(line + " -> a choice where a value was asked");
      return plat::E_INVALIDARG;
  }
  return SetResult(Result, std::int32_t{0});
}

HRESULT MethodRun::get_more_status(host::ICharArray** Status, host::ICharArray** MoreDataInfo, std::int32_t* Result) {
  if (HRESULT hr = Op("get_more_status", Status ? *Status : nullptr, MoreDataInfo ? *MoreDataInfo : nullptr);
      plat::Failed(hr)) {
    return hr;
  }
  auto* status = Impl<CharArray>(Status ? *Status : nullptr);
  auto* more = Impl<CharArray>(MoreDataInfo ? *MoreDataInfo : nullptr);
  if (status == nullptr || more == nullptr) return plat::E_POINTER;
  const auto reply = device_.Next(48, std::nullopt);
  status->Fill(std::string{static_cast<char>(reply.code), static_cast<char>(reply.status), '\0'});
  more->Fill(std::string(reply.data.begin(), reply.data.end()));
  std::string bytes;
  for (const auto b : reply.data) bytes += (bytes.empty() ? "" : ",") + std::to_string(b);
  Note("get_more_status -> " + std::to_string(reply.code) + " [" + bytes + "]");
  return SetResult(Result, std::int32_t{0});
}

HRESULT MethodRun::iassign(Bstr VarName, std::int32_t Value, VbBool* Result) {
  if (HRESULT hr = Op("iassign", VarName, Value); plat::Failed(hr)) return hr;
  return Assign(VarName, Variant::I4(Value), Result);
}

HRESULT MethodRun::int_value(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("int_value", VarName); plat::Failed(hr)) return hr;
  return ReadInteger(VarName, Result);
}

HRESULT MethodRun::ivar_value(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("ivar_value", VarName); plat::Failed(hr)) return hr;
  return ReadInteger(VarName, Result);
}

HRESULT MethodRun::ReadInteger(const Bstr& VarName, std::int16_t* Result) {
  Variant value;
  if (HRESULT hr = Read(VarName, value); plat::Failed(hr)) return hr;
  std::int16_t n = 0;
  if (!value.IsEmpty()) {
    if (HRESULT hr = plat::ToI2(value, n); plat::Failed(hr)) return hr;
  }
  return SetResult(Result, n);
}

HRESULT MethodRun::process_abort() {
  if (HRESULT hr = Op("process_abort"); plat::Failed(hr)) return hr;
  Abort("process_abort");
  return plat::S_OK;
}

HRESULT MethodRun::PUT_MESSAGE(Bstr Prompt, Variant& Ids) {
  if (HRESULT hr = Op("PUT_MESSAGE", Prompt, Ids); plat::Failed(hr)) return hr;
  const auto shown = Shown(Prompt, Ids);
  user_.Show(shown, 0);
  Note("PUT_MESSAGE " + Quoted(shown));
  return plat::S_OK;
}

HRESULT MethodRun::remove_abort_method(Bstr MethodName, VbBool* Result) {
  if (HRESULT hr = Op("remove_abort_method", MethodName); plat::Failed(hr)) return hr;
  const auto it = std::find(abortList_.begin(), abortList_.end(), MethodName.Str());
  const bool found = it != abortList_.end();
  if (found) abortList_.erase(it);
  Note("remove_abort_method " + MethodName.Str() + (found ? "" : " (not in the list)"));
  return SetBool(Result, found);
}

HRESULT MethodRun::remove_all_abort() {
  if (HRESULT hr = Op("remove_all_abort"); plat::Failed(hr)) return hr;
  abortList_.clear();
  Note("remove_all_abort");
  return plat::S_OK;
}

HRESULT MethodRun::save_values(std::int32_t* Result) {
  if (HRESULT hr = Op("save_values"); plat::Failed(hr)) return hr;
  Note("save_values");
  return SetResult(Result, std::int32_t{0});
}

HRESULT MethodRun::SELECT_FROM_LIST(Bstr Prompt, Variant& Ids, Bstr Options, std::int32_t* Result) {
  if (HRESULT hr = Op("SELECT_FROM_LIST", Prompt, Ids, Options); plat::Failed(hr)) return hr;
  const auto shown = Shown(Prompt, Ids);
  const auto options = Split(InLanguage(Options.View(), language_), ';');
  std::string list;
  for (const auto& o : options) list += (list.empty() ? "" : "|") + o;
  std::string line = "SELECT_FROM_LIST " + Quoted(shown) + " [" + list + "]";
  const auto answer = user_.Choose(shown, options);
  if (!answer) {
    Note(line + " -> no answer");
    return plat::E_ABORT;
  }
  std::int32_t choice = 0;
  if (answer->kind == Answer::Kind::Abort) {
    Note(line + " -> abort");
    Abort("user aborted");
  } else if (answer->kind == Answer::Kind::Choose && answer->choice >= 0 &&
             static_cast<std::size_t>(answer->choice) < options.size()) {
    choice = answer->choice;
    Note(line + " -> " + std::to_string(choice));
  } else {
    Note(line + " -> no such option");
    return plat::E_INVALIDARG;
  }
  return SetResult(Result, choice);
}

HRESULT MethodRun::Exchange(std::int16_t command, std::optional<std::int16_t> transaction, host::ICharArray** status) {
  CharArray* statusArray = nullptr;
  if (status != nullptr) {
    statusArray = Impl<CharArray>(*status);
    if (statusArray == nullptr) return plat::E_POINTER;
  }
  std::string line = "send " + std::to_string(command) + (transaction ? "." + std::to_string(*transaction) : "");
  const auto request = host_.RequestOf(command, transaction.value_or(0));
  if (!request.empty()) {
    std::string values;
    for (const auto& [name, value] : request) {
      values += (values.empty() ? "" : ", ") + (name.empty() ? "" : name + "=") + ShowValue(value);
    }
    line += " [" + values + "]";
  }
  const auto reply = device_.Next(command, transaction);
  line += " -> " + std::to_string(reply.code);
  if (reply.status != 0) line += " status " + std::to_string(reply.status);
  std::string replied;
  for (const auto& [name, value] : reply.values) {
    auto* var = host_.Variable(name);
    if (var == nullptr) continue;
    Variant stored = value;
    if (!var->CurrentValue().IsEmpty()) (void)plat::ChangeType(value, var->CurrentValue().Vt(), stored);
    var->SetCurrentValue(stored);
    replied += (replied.empty() ? "" : ", ") + name + "=" + ShowValue(stored);
  }
  if (!replied.empty()) line += " [" + replied + "]";
  Note(line);
  if (statusArray != nullptr) {
    statusArray->Fill(std::string{static_cast<char>(reply.code), static_cast<char>(reply.status), '\0'});
  }
  if (reply.code != 0) {
    const auto it = codeActions_.find(reply.code);
    const auto action = it != codeActions_.end() ? std::optional(it->second) : allCodesAction_;
    if (action == ResponseAction::ABORT) Abort("response code " + std::to_string(reply.code) + " aborts the run");
  }
  return plat::S_OK;
}

HRESULT MethodRun::send(std::int16_t Command, host::ICharArray** Status, std::int32_t* Result) {
  if (HRESULT hr = Op("send", Command, Status ? *Status : nullptr); plat::Failed(hr)) return hr;
  if (Status == nullptr) return plat::E_POINTER;
  if (HRESULT hr = Exchange(Command, std::nullopt, Status); plat::Failed(hr)) return hr;
  return SetResult(Result, std::int32_t{0});
}

HRESULT MethodRun::send_command(std::int16_t Command, std::int32_t* Result) {
  if (HRESULT hr = Op("send_command", Command); plat::Failed(hr)) return hr;
  if (HRESULT hr = Exchange(Command, std::nullopt, nullptr); plat::Failed(hr)) return hr;
  return SetResult(Result, std::int32_t{0});
}

HRESULT MethodRun::send_command_trans(std::int16_t Command, std::int16_t TransactionNumber, std::int32_t* Result) {
  if (HRESULT hr = Op("send_command_trans", Command, TransactionNumber); plat::Failed(hr)) return hr;
  if (HRESULT hr = Exchange(Command, TransactionNumber, nullptr); plat::Failed(hr)) return hr;
  return SetResult(Result, std::int32_t{0});
}

HRESULT MethodRun::send_trans(std::int16_t Command, std::int16_t TransactionNumber, host::ICharArray** Status,
                              std::int32_t* Result) {
  if (HRESULT hr = Op("send_trans", Command, TransactionNumber, Status ? *Status : nullptr); plat::Failed(hr)) return hr;
  if (Status == nullptr) return plat::E_POINTER;
  if (HRESULT hr = Exchange(Command, TransactionNumber, Status); plat::Failed(hr)) return hr;
  return SetResult(Result, std::int32_t{0});
}

HRESULT MethodRun::VARID(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("VARID", VarName); plat::Failed(hr)) return hr;
  const auto id = host_.VariableId(VarName.View());
  if (!id) {
    Note("no variable " + VarName.Str());
    return plat::E_INVALIDARG;
  }
  return SetResult(Result, *id);
}

HRESULT MethodRun::vassign(Bstr DestVarName, Bstr SrcVarName, VbBool* Result) {
  if (HRESULT hr = Op("vassign", DestVarName, SrcVarName); plat::Failed(hr)) return hr;
  Variant value;
  if (HRESULT hr = Read(SrcVarName, value); plat::Failed(hr)) return hr;
  return Assign(DestVarName, value, Result);
}

HRESULT MethodRun::get_dictionary_string(Bstr Text, Bstr* Result) {
  if (HRESULT hr = Op("get_dictionary_string", Text); plat::Failed(hr)) return hr;
  return SetResult(Result, Bstr(InLanguage(Text.View(), language_)));
}

HRESULT MethodRun::SetLocals(plat::IKeyedCollection** Locals) {
  if (HRESULT hr = Op("SetLocals", Locals ? *Locals : nullptr); plat::Failed(hr)) return hr;
  if (Locals == nullptr || *Locals == nullptr) return plat::E_POINTER;
  // Copies only: nothing of the body's locals is kept once the call returns.
  Recorder::Pause pause(Rec());
  locals_.clear();
  for (const auto& [key, item] : EntriesOf(**Locals)) locals_.push_back(CopyOf(key, item));
  localsSeen_.push_back(locals_);
  return plat::S_OK;
}

json MethodRun::Dump() const {
  json locals = json::array();
  for (const auto& l : locals_) locals.push_back({{"Name", l.name}, {"Type", l.type}, {"Value", l.value}});
  return json{{"Aborted", aborted_}, {"AbortList", abortList_}, {"Locals", locals}, {"Transcript", transcript_}};
}

}  // namespace refhost
