// What a command's attributes hang from: transactions with their request and reply item lists,
// data items, and response codes.
#pragma once

#include <optional>
#include <vector>

#include "refhost/object.h"
#include "host/attrs.h"

namespace refhost {

// One field of a request or reply, a constant (kind 0) or a reference (kind 1). Each setter
// touches its own field and none compares the kind with the value, so a reader must look at Kind()
// before choosing between Constant() and Reference().
class DataItem final : public HostObject<host::IDataItem> {
 public:
  explicit DataItem(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "DataItem") {}
  HRESULT SetKind(std::int32_t& Kind) override;
  HRESULT SetConstant(Variant Value) override;
  HRESULT SetReference(host::IItemRef** Ref) override;
  HRESULT SetMask(std::int32_t Mask) override;
  HRESULT SetInfoQualifier(VariantBool Value) override;
  HRESULT SetIndexQualifier(VariantBool Value) override;

  std::optional<std::int32_t> Kind() const { return kind_; }
  const Variant& Constant() const { return constant_; }
  // Says that a reference was set, not that it points to something; check Reference() for null as
  // well.
  bool ReferenceSet() const { return reference_.set; }
  const ComPtr<host::IItemRef>& Reference() const { return reference_.value; }
  std::optional<std::int32_t> Mask() const { return mask_; }
  std::optional<bool> InfoQualifier() const { return info_; }
  std::optional<bool> IndexQualifier() const { return index_; }
  json Dump() const override;

 private:
  std::optional<std::int32_t> kind_;
  // Needs no optional, because an empty Variant already stands for no constant.
  Variant constant_;
  Marked<ComPtr<host::IItemRef>> reference_;
  // Optional, so that a mask of 0 stays apart from no mask.
  std::optional<std::int32_t> mask_;
  // Has three states: not set, false and true. The dump leaves out the first only.
  std::optional<bool> info_;
  std::optional<bool> index_;
};

// The items of one request or reply in their final order, which follows from the positions given
// to Add and not from the order of the calls.
class DataItemList final : public HostObject<host::IDataItemList> {
 public:
  explicit DataItemList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "DataItemList") {}
  HRESULT Add(host::IDataItem** Item, std::int32_t& Before, std::int32_t& After) override;
  // Refers to the live vector. An Add can move its elements, so do not keep iterators or element
  // references across one.
  const std::vector<ComPtr<host::IDataItem>>& Items() const { return items_; }
  json Dump() const override;

 private:
  std::vector<ComPtr<host::IDataItem>> items_;
};

// A numbered pair of item lists. Either list can be null until it is set, so test Request() and
// Reply() before use.
class Transaction final : public HostObject<host::ITransaction> {
 public:
  explicit Transaction(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "Transaction") {}
  HRESULT SetNumber(std::int32_t Number) override;
  HRESULT SetRequest(host::IDataItemList* Items) override;
  HRESULT SetReply(host::IDataItemList* Items) override;
  HRESULT GetRequest(host::IDataItemList** Items) override;
  HRESULT GetReply(host::IDataItemList** Items) override;

  std::optional<std::int32_t> Number() const { return number_; }
  const ComPtr<host::IDataItemList>& Request() const { return request_; }
  const ComPtr<host::IDataItemList>& Reply() const { return reply_; }
  json Dump() const override;

 private:
  std::optional<std::int32_t> number_;
  // Held by pointer, so items added to the list after SetRequest are seen here too.
  ComPtr<host::IDataItemList> request_;
  ComPtr<host::IDataItemList> reply_;
};

// Keeps transactions in the order they were added. Numbers are not compared, so two entries may
// bear the same one.
class TransactionList final : public HostObject<host::ITransactionList> {
 public:
  explicit TransactionList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "TransactionList") {}
  HRESULT Add(host::ITransaction** Transaction) override;
  const std::vector<ComPtr<host::ITransaction>>& Transactions() const { return transactions_; }
  json Dump() const override;

 private:
  std::vector<ComPtr<host::ITransaction>> transactions_;
};

// One response code with its type and texts. The type is kept as given, even outside the range
// that has names.
class ResponseCode final : public HostObject<host::IResponseCode> {
 public:
  explicit ResponseCode(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "ResponseCode") {}
  HRESULT SetValue(std::int32_t Value) override;
  HRESULT SetType(std::int32_t Type) override;
  HRESULT SetDescription(Bstr Text) override;
  HRESULT SetHelp(Bstr Text) override;

  std::optional<std::int32_t> Value() const { return value_; }
  std::optional<std::int32_t> Type() const { return type_; }
  const Bstr& Description() const { return description_; }
  const Bstr& HelpText() const { return help_; }
  json Dump() const override;

 private:
  std::optional<std::int32_t> value_;
  std::optional<std::int32_t> type_;
  // A null string means that no text was given.
  Bstr description_;
  Bstr help_;
};

// Response codes in the order added; a repeated value is kept as a further entry.
class ResponseCodeList final : public HostObject<host::IResponseCodeList> {
 public:
  explicit ResponseCodeList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "ResponseCodeList") {}
  HRESULT Add(host::IResponseCode** Code) override;
  const std::vector<ComPtr<host::IResponseCode>>& Codes() const { return codes_; }
  json Dump() const override;

 private:
  std::vector<ComPtr<host::IResponseCode>> codes_;
};

}  // namespace refhost
