#include "engines/resolver.h"

#include <charconv>
#include <cstring>
#include <string>

#include "engines/refs.h"
#include "engines/walk.h"

namespace engines {

using platform::ComPtr;

namespace {

// Writes forward into room the caller has made large enough.
class Writer {
 public:
  explicit Writer(char* at) : at_(at) {}
  void Put(std::string_view text) {
    if (!text.empty()) std::memcpy(at_, text.data(), text.size());  // an empty view may have no data
    at_ += text.size();
  }
  // A number right-aligned in `width` places; a longer one takes the places it needs.
  void Aligned(std::int32_t value, std::size_t width) {
    char digits[kLongestNumber];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto size = static_cast<std::size_t>(end - digits);
    for (std::size_t i = size; i < width; ++i) *at_++ = ' ';
    Put({digits, size});
  }
  char* At() const { return at_; }

  static constexpr std::size_t kLongestNumber = 11;  // "-2147483648"

 private:
  char* at_;
};

}  // namespace

platform::Bstr ReferenceMessage(const SourcePos& pos, std::string_view reason) {
  // Path and reason are fixed texts: written in place with the two numbers, one text made of it.
  constexpr std::size_t kRoom = 256;
  const std::size_t most = pos.path.size() + reason.size() + 2 * Writer::kLongestNumber + 4;
  char room[kRoom];
  std::string spill;
  char* start = room;
  if (most > kRoom) {
    spill.resize(most);
    start = spill.data();
  }
  Writer out(start);
  out.Put(pos.path);
  out.Put(":");
  out.Aligned(pos.line, 4);
  out.Put(",");
  out.Aligned(pos.column, 3);
  out.Put(": ");
  out.Put(reason);
  return platform::Bstr(std::string_view(start, static_cast<std::size_t>(out.At() - start)));
}

void ReportError(host::IComponentModel* ComponentModel, platform::Bstr message) {
  ComPtr<host::IErrorLog> log;
  Check(Need(ComponentModel)->GetErrorLog(log.Put()));
  Check(Need(log)->AddError(message));
}

ComPtr<host::IItemRef> Resolve(const Ref& ref, const RefPolicy& policy, Context context) {
  // The index variable through the kernel: a new reference, its resolution and GetValue.
  const auto throughKernel = [](Context given, std::string_view variable) {
    return ReadVariable(given.Kernel, variable);
  };
  return walk::Resolve(ref, policy, context, throughKernel);
}

}  // namespace engines
