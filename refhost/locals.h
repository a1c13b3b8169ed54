// The locals of a method run as the host holds them: the char arrays a body makes for its
// char-array locals, the keyed collection it hands its locals over in, and the run's copies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keyed_collection.h"
#include "refhost/object.h"
#include "refhost/transcript.h"
#include "host/methods.h"

namespace refhost {

class CharArrayObject final : public HostObject<host::ICharArray> {
 public:
  // Recorded under the host's class name.
  explicit CharArrayObject(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "CharArray") {}
  HRESULT SetSize(std::int16_t Size) override;
  HRESULT GetText(Bstr* Text) override;
  HRESULT SetText(Bstr Text) override;
  HRESULT GetElement(std::int16_t Index, std::uint8_t* Value) override;

  // Host side. A text longer than the array is kept whole; elements beyond the contents read 0;
  // the text ends at the first zero byte.
  std::int16_t Size() const { return size_; }
  std::string Text() const { return std::string(TextView()); }
  // Read at every hand-over, for each char array among the locals: kept in its caller's code.
  [[gnu::always_inline]] std::string_view TextView() const { return {content_.data(), textLength_}; }
  void Fill(std::string bytes);
  json Dump() const override;

 private:
  std::int16_t size_ = 0;
  std::string content_;
  std::size_t textLength_ = 0;  // up to the first zero byte: hand-overs read the text often
};

// The keyed collection a body hands its locals over in: the platform's collection, with a
// record of each call.
class LocalsCollection final : public HostObject<platform::IKeyedCollection> {
 public:
  explicit LocalsCollection(std::shared_ptr<Recorder> rec);
  ~LocalsCollection() override;
  HRESULT Add(Variant& Item, const Variant& Key, const Variant& Before, const Variant& After) override;
  HRESULT Count(std::int32_t* count) override;
  HRESULT Item(const Variant& Index, Variant* item) override;
  HRESULT Remove(const Variant& Index) override;
  HRESULT NewEnum(platform::IEnumVariant** items) override;
  HRESULT KeyAt(std::int32_t Position, Bstr* key) override;

  // Host side: the entries in order, as stored.
  const std::vector<platform::KeyedEntry>& Entries() const { return list_.Entries(); }
  json Dump() const override;

 private:
  platform::KeyedList list_;
  // The keys of the collection released before this one, in order. A run hands its locals over
  // under the same keys in the same order each time: while each key added is the one at its
  // place there, it cannot be a key added before, and needs no look-up.
  std::vector<platform::KeyedEntry> previous_;  // keys only
  bool following_ = true;
};

// The locals of a run as the host holds them: a copy of each local at the last hand-over, and
// every hand-over since last taken.
class RunLocals {
 public:
  // A hand-over: copies only, nothing of the body's locals kept once it returns; only the locals
  // that changed since the last hand-over are copied again.
  void Receive(platform::IKeyedCollection& locals);
  // The hand-overs, taken once the run is over.
  HandOvers TakeSeen();
  // The locals the method holds now.
  const std::vector<HeldLocal>& Held() const { return locals_; }

 private:
  std::vector<HandOver> handOvers_;
  std::vector<HeldLocal> locals_;
};

}  // namespace refhost
