// A method run as the host offers it: the run object with its builtins, the char arrays that
// hold a body's text and status locals, and the collection in which the abort list comes back.
//
// The builtins stand in the order the host's interface declares them. Texts go by value,
// numbers by value unless a reference is asked for; a result comes back through the last
// pointer argument. "Integer" is 16-bit, "Long" 32-bit, "Byte" 8-bit unsigned.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keyed_collection.h"
#include "host/core.h"

namespace host {

// The name a body passes for a variable where a reference found none: the server writes it, the
// host reads it.
inline constexpr std::string_view kNothingName = "!Nothing!";

// How the host treats device-status bits and response codes of the commands a method sends.
enum class ResponseAction : std::int32_t { IGNORE = 0, ABORT = 1, RETRY = 2 };

struct ICharArray : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{2BBBF5ED-EC2A-4CF0-B67A-ED617C280BEF}");
  virtual HRESULT SetSize(std::int16_t Size) = 0;
  virtual HRESULT GetText(Bstr* Text) = 0;
  virtual HRESULT SetText(Bstr Text) = 0;
  virtual HRESULT GetElement(std::int16_t Index, std::uint8_t* Value) = 0;

 protected:
  ~ICharArray() = default;
};

// The run as a context; a body holds it and calls nothing on it.
struct IMethodContext : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{05531652-CAA0-45E2-AC01-EC21FFE7D3D9}");

 protected:
  ~IMethodContext() = default;
};

struct IMethodBuiltins : platform::IDispatch {
  static constexpr Guid iid = Guid::Parse("{A2E2DD0D-E4FB-46F1-A61D-ADD9AE806DA7}");
  virtual HRESULT GetAborted(VariantBool* Result) = 0;
  // The abort list: a collection of IItemRef entries, in list order.
  virtual HRESULT GetAbortMethods(platform::IKeyedCollection** Result) = 0;
  virtual HRESULT SetDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) = 0;
  virtual HRESULT SetAllResponseCodesAction(ResponseAction Action) = 0;
  virtual HRESULT SetResponseCodeAction(std::uint8_t Code, ResponseAction Action) = 0;
  virtual HRESULT SetXmtrDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) = 0;
  virtual HRESULT SetXmtrAllResponseCodesAction(ResponseAction Action) = 0;
  virtual HRESULT SetXmtrAllDataAction(ResponseAction Action) = 0;
  virtual HRESULT abort(std::int16_t* Result) = 0;
  virtual HRESULT ACKNOWLEDGE(Bstr Prompt, platform::Variant& Ids, std::int32_t* Result) = 0;
  virtual HRESULT add_abort_method(Bstr MethodName, VariantBool* Result) = 0;
  virtual HRESULT assign_float(Bstr VarName, float Value, VariantBool* Result) = 0;
  virtual HRESULT assign_int(Bstr VarName, std::int32_t Value, VariantBool* Result) = 0;
  virtual HRESULT DELAY(std::int16_t Seconds, Bstr Prompt, platform::Variant& Ids) = 0;
  virtual HRESULT display_response_status(std::int16_t Command, std::int16_t Code) = 0;
  virtual HRESULT display_xmtr_status(Bstr VarName, std::int16_t Value) = 0;
  virtual HRESULT fassign(Bstr VarName, float Value, VariantBool* Result) = 0;
  virtual HRESULT fvar_value(Bstr VarName, double* Result) = 0;
  virtual HRESULT GET_DEV_VAR_VALUE(Bstr Prompt, platform::Variant& Ids, Bstr VarName, std::int32_t* Result) = 0;
  virtual HRESULT get_more_status(ICharArray** Status, ICharArray** MoreDataInfo, std::int32_t* Result) = 0;
  virtual HRESULT iassign(Bstr VarName, std::int32_t Value, VariantBool* Result) = 0;
  virtual HRESULT int_value(Bstr VarName, std::int16_t* Result) = 0;
  virtual HRESULT ivar_value(Bstr VarName, std::int16_t* Result) = 0;
  virtual HRESULT process_abort() = 0;
  virtual HRESULT PUT_MESSAGE(Bstr Prompt, platform::Variant& Ids) = 0;
  virtual HRESULT remove_abort_method(Bstr MethodName, VariantBool* Result) = 0;
  virtual HRESULT remove_all_abort() = 0;
  virtual HRESULT save_values(std::int32_t* Result) = 0;
  virtual HRESULT SELECT_FROM_LIST(Bstr Prompt, platform::Variant& Ids, Bstr Options, std::int32_t* Result) = 0;
  virtual HRESULT send(std::int16_t Command, ICharArray** Status, std::int32_t* Result) = 0;
  virtual HRESULT send_command(std::int16_t Command, std::int32_t* Result) = 0;
  virtual HRESULT send_command_trans(std::int16_t Command, std::int16_t TransactionNumber, std::int32_t* Result) = 0;
  virtual HRESULT send_trans(std::int16_t Command, std::int16_t TransactionNumber, ICharArray** Status,
                             std::int32_t* Result) = 0;
  virtual HRESULT VARID(Bstr VarName, std::int16_t* Result) = 0;
  virtual HRESULT vassign(Bstr DestVarName, Bstr SrcVarName, VariantBool* Result) = 0;
  virtual HRESULT get_dictionary_string(Bstr Text, Bstr* Result) = 0;
  // The locals the next prompt may name: a keyed collection of the body's locals by name.
  virtual HRESULT SetLocals(platform::IKeyedCollection** Locals) = 0;

 protected:
  ~IMethodBuiltins() = default;
};

// No identifier is known for the char-array class; the host registers it under this one.
inline constexpr Guid CLSID_CharArray = Guid::Parse("{B2C452F6-9EB9-4D1F-91EA-EECFB327EA81}");

}  // namespace host
