// What exports.cmake refuses: the four entry points and a fifth.
extern "C" {
int DllCanUnloadNow() { return 0; }
int DllGetClassObject() { return 0; }
int DllRegisterServer() { return 0; }
int DllUnregisterServer() { return 0; }
int DllInstall() { return 0; }
}
