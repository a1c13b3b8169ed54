// A method run's builtins and char arrays, as a replay program makes them.
#include "host/methods.h"
#include "bench/replay_steps.h"

namespace replay::steps {

namespace {

// Supplies the rows by which recorded calls on char arrays and method builtins are bound into a
// program's steps. Names are compared whole and by case, so "send" does not match the row for
// send_command, and a row must keep the spelling the record uses. Binding is followed at once by
// one call on the dry host, so DELAY or abort is made there while the program is made, and again
// in each run that reaches its step.
const Operation kOperations[] = {
    REPLAY_OPERATION(host::ICharArray, SetSize),
    REPLAY_OPERATION(host::ICharArray, GetText),
    REPLAY_OPERATION(host::ICharArray, SetText),
    REPLAY_OPERATION(host::ICharArray, GetElement),
    REPLAY_OPERATION(host::IMethodBuiltins, GetAborted),
    REPLAY_OPERATION(host::IMethodBuiltins, GetAbortMethods),
    REPLAY_OPERATION(host::IMethodBuiltins, SetDeviceStatusAction),
    REPLAY_OPERATION(host::IMethodBuiltins, SetAllResponseCodesAction),
    REPLAY_OPERATION(host::IMethodBuiltins, SetResponseCodeAction),
    REPLAY_OPERATION(host::IMethodBuiltins, SetXmtrDeviceStatusAction),
    REPLAY_OPERATION(host::IMethodBuiltins, SetXmtrAllResponseCodesAction),
    REPLAY_OPERATION(host::IMethodBuiltins, SetXmtrAllDataAction),
    REPLAY_OPERATION(host::IMethodBuiltins, abort),
    REPLAY_OPERATION(host::IMethodBuiltins, ACKNOWLEDGE),
    REPLAY_OPERATION(host::IMethodBuiltins, add_abort_method),
    REPLAY_OPERATION(host::IMethodBuiltins, assign_float),
    REPLAY_OPERATION(host::IMethodBuiltins, assign_int),
    REPLAY_OPERATION(host::IMethodBuiltins, DELAY),
    REPLAY_OPERATION(host::IMethodBuiltins, display_response_status),
    REPLAY_OPERATION(host::IMethodBuiltins, display_xmtr_status),
    REPLAY_OPERATION(host::IMethodBuiltins, fassign),
    REPLAY_OPERATION(host::IMethodBuiltins, fvar_value),
    REPLAY_OPERATION(host::IMethodBuiltins, GET_DEV_VAR_VALUE),
    REPLAY_OPERATION(host::IMethodBuiltins, get_more_status),
    REPLAY_OPERATION(host::IMethodBuiltins, iassign),
    REPLAY_OPERATION(host::IMethodBuiltins, int_value),
    REPLAY_OPERATION(host::IMethodBuiltins, ivar_value),
    REPLAY_OPERATION(host::IMethodBuiltins, process_abort),
    REPLAY_OPERATION(host::IMethodBuiltins, PUT_MESSAGE),
    REPLAY_OPERATION(host::IMethodBuiltins, remove_abort_method),
    REPLAY_OPERATION(host::IMethodBuiltins, remove_all_abort),
    REPLAY_OPERATION(host::IMethodBuiltins, save_values),
    REPLAY_OPERATION(host::IMethodBuiltins, SELECT_FROM_LIST),
    REPLAY_OPERATION(host::IMethodBuiltins, send),
    REPLAY_OPERATION(host::IMethodBuiltins, send_command),
    REPLAY_OPERATION(host::IMethodBuiltins, send_command_trans),
    REPLAY_OPERATION(host::IMethodBuiltins, send_trans),
    REPLAY_OPERATION(host::IMethodBuiltins, VARID),
    REPLAY_OPERATION(host::IMethodBuiltins, vassign),
    REPLAY_OPERATION(host::IMethodBuiltins, get_dictionary_string),
    REPLAY_OPERATION(host::IMethodBuiltins, SetLocals),
};

}  // namespace

// Add looks here last, so a call that finds no usable row in this table either cannot be bound.
// The program then drops its steps and sets Error: for the fifth recorded call the text starts
// "call 5 cannot be made again", as the index counts from 0.
std::span<const Operation> BuiltinOperations() { return kOperations; }

}  // namespace replay::steps
