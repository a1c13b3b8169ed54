// The four exports of the server file.
#pragma once

#include "platform/guid.h"
#include "platform/status.h"

#define DD_EXPORT extern "C" __attribute__((visibility("default")))

DD_EXPORT platform::HRESULT DllGetClassObject(const platform::Guid& clsid, const platform::Guid& riid, void** object);
DD_EXPORT platform::HRESULT DllCanUnloadNow();
DD_EXPORT platform::HRESULT DllRegisterServer();
DD_EXPORT platform::HRESULT DllUnregisterServer();
