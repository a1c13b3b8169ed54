/*
 * Turns a Command table into host objects through checked host calls in one fixed order. Build
 * works on the attribute object it is handed: number and operation first, then the transactions,
 * then the response codes. Each transaction gets new request and reply lists, which FillList fills
 * with what BuildItem makes of each table entry. A failing call throws HostFailure out of Build,
 * and nothing already set on the object is undone.
 */
#include "engines/commands.h"

#include "engines/refs.h"

namespace engines::cmds {

namespace {

using platform::ComPtr;

using ListOf = platform::HRESULT (host::ITransaction::*)(host::IDataItemList**);

// A constant returns as soon as its value is set, so a mask or qualifier given with one has no
// effect.
ComPtr<host::IDataItem> BuildItem(const DataItem& item, Context context) {
  auto data = engines::Create<host::IDataItem>(host::CLSID_DataItem);
  std::int32_t kind = host::Code(item.kind == DataItem::Kind::Constant ? host::DataItemKind::DATA_CONSTANT
                                                                       : host::DataItemKind::DATA_REFERENCE);
  Check(data->SetKind(kind));
  if (item.kind == DataItem::Kind::Constant) {
    Check(data->SetConstant(platform::Variant::I2(item.constant)));
    return data;
  }
  // A variable is referenced by its name alone; a run-time item needs the context, since its
  // element is looked up now.
  ComPtr<host::IItemRef> ref = item.kind == DataItem::Kind::Variable
                                   ? NewRef(item.variable, host::ItemKind::VARIABLE)
                                   : Resolve(item.runtime, kCommandItemRefs, context);
  Check(data->SetReference(ref.Ref()));
  Check(data->SetMask(item.mask));
  if (item.info) Check(data->SetInfoQualifier(platform::VARIANT_TRUE));
  if (item.index) Check(data->SetIndexQualifier(platform::VARIANT_TRUE));
  return data;
}

// Last wire position first, each inserted in front, through the list fetched anew every time. The
// context and the getter come before the transaction, so that both still go in registers.
void FillList(std::span<const DataItem> items, Context context, ListOf list,
              const ComPtr<host::ITransaction>& transaction) {
  // For items A, B, C the list grows as C, then B C, then A B C; an empty span adds nothing.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto data = BuildItem(*it, context);
    ComPtr<host::IDataItemList> target;
    Check((transaction.Get()->*list)(target.Put()));
    std::int32_t before = 1;
    std::int32_t after = 0;
    Check(Need(target)->Add(data.Ref(), before, after));
  }
}

}  // namespace

platform::ComPtr<host::ICmdAttrs> Build(const Command& command, Context context,
                                        platform::ComPtr<host::ICmdAttrs>& Obj) {
  Check(Need(Obj)->SetNumber(command.number));
  Check(Obj->SetOperation(host::Code(command.operation)));
  for (const Transaction& t : command.transactions) {
    auto transaction = engines::Create<host::ITransaction>(host::CLSID_Transaction);
    Check(transaction->SetNumber(t.number));
    {
      auto request = engines::Create<host::IDataItemList>(host::CLSID_DataItemList);
      // The list must be attached before FillList runs, which reaches it only through the
      // transaction's getter.
      Check(transaction->SetRequest(request.Get()));
    }
    FillList(t.request, context, &host::ITransaction::GetRequest, transaction);
    {
      auto reply = engines::Create<host::IDataItemList>(host::CLSID_DataItemList);
      Check(transaction->SetReply(reply.Get()));
    }
    FillList(t.reply, context, &host::ITransaction::GetReply, transaction);
    ComPtr<host::ITransactionList> transactions;
    Check(Obj->GetTransactions(transactions.Put()));
    // The transaction is added only once both its lists are filled.
    Check(Need(transactions)->Add(transaction.Ref()));
  }
  {
    auto codes = engines::Create<host::IResponseCodeList>(host::CLSID_ResponseCodeList);
    Check(Obj->SetResponseCodes(codes.Get()));
  }
  // Unlike the data items, the codes are added in table order, with no position given.
  for (const ResponseCode& rc : command.responseCodes) {
    auto code = engines::Create<host::IResponseCode>(host::CLSID_ResponseCode);
    Check(code->SetValue(rc.value));
    Check(code->SetType(host::Code(rc.type)));
    Check(code->SetDescription(platform::Bstr(rc.description)));
    Check(code->SetHelp(platform::Bstr("")));
    ComPtr<host::IResponseCodeList> codes;
    Check(Obj->GetResponseCodes(codes.Put()));
    Check(Need(codes)->Add(code.Ref()));
  }
  return Obj;
}

}  // namespace engines::cmds
