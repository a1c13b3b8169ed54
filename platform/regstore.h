// The registration store: where in-process servers enter their classes, threading model and type
// library when they register themselves. One file of "key<TAB>value" lines; keys are
// backslash-separated paths ("CLSID\{...}\InprocServer32").
//
// Its location is a setting: the environment variable DDPLATFORM_REGISTRY, else
// $XDG_CONFIG_HOME/ddplatform/registry, else $HOME/.config/ddplatform/registry.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

inline constexpr HRESULT REGDB_E_KEYMISSING = Status(0x80040152);
inline constexpr HRESULT REGDB_E_WRITEREGDB = Status(0x80040151);
inline constexpr HRESULT REGDB_E_READREGDB = Status(0x80040150);

std::string RegistryPath();

// Keys and values hold no tab and no line break (E_INVALIDARG); a write replaces the file whole.
HRESULT RegistrySet(std::string_view key, std::string_view value);
HRESULT RegistryGet(std::string_view key, std::string& value);
// Removes the key and every key below it; removing what is not there succeeds.
HRESULT RegistryDeleteTree(std::string_view key);
HRESULT RegistryReadAll(std::map<std::string, std::string>& entries);

}  // namespace platform
