// The four exports of the server file.
#pragma once

#include "platform/guid.h"
#include "platform/status.h"

#define DD_EXPORT extern "C" __attribute__((visibility("default")))

DD_EXPORT plat::HRESULT DllGetClassObject(const plat::Guid& clsid, const plat::Guid& riid, void** object);
DD_EXPORT plat::HRESULT DllCanUnloadNow();
DD_EXPORT plat::HRESULT DllRegisterServer();
DD_EXPORT plat::HRESULT DllUnregisterServer();
