// The server file as the host meets it: its class factory, the unload query, self-registration,
// and the file loaded from a folder of its own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>

#include "platform/registry.h"
#include "platform/regstore.h"
#include "host/classes.h"
#include "server/exports.h"
#include "tests/support/server_fixture.h"
#include "tools/ddhost/server_library.h"

namespace exports_test {

namespace fs = std::filesystem;
using platform::ComPtr;

// Exercises the server's entry points as a host would, first as functions linked into this test
// program and then through a copied module that is loaded at run time. Factory asks
// DllGetClassObject for a class factory and returns it as an owning pointer, from which the tests
// create objects. The linked-in tests share one count of live objects and one lock state, so each
// has to release what it took before it ends. The LoadedServer tests instead share a temporary
// folder holding the module copy and the registry that DDPLATFORM_REGISTRY points to.
ComPtr<platform::IClassFactory> Factory(const platform::Guid& clsid) {
  ComPtr<platform::IClassFactory> factory;
  EXPECT_EQ(DllGetClassObject(clsid, platform::IClassFactory::iid, reinterpret_cast<void**>(factory.Put())), platform::S_OK);
  return factory;
}

TEST(Exports, TheFactoryMakesBothClassesAndNoOther) {
  // Taken before the first factory exists. The smart pointers live in the inner block, so they are
  // released before the count is compared again.
  const long baseline = platform::LiveObjects();
  {
    auto model = Factory(host::CLSID_DDDataModel);
    ComPtr<host::IDDDataModel> dm;
    ASSERT_EQ(model->CreateInstance(nullptr, host::IDDDataModel::iid, reinterpret_cast<void**>(dm.Put())), platform::S_OK);
    EXPECT_TRUE(dm.TryAs<host::_DDDataModel>());
    EXPECT_TRUE(dm.TryAs<platform::IDispatch>());
    EXPECT_FALSE(dm.TryAs<host::IKernelInformation>());

    auto info = Factory(host::CLSID_KernelInformation);
    ComPtr<host::_KernelInformation> ki;
    ASSERT_EQ(info->CreateInstance(nullptr, host::_KernelInformation::iid, reinterpret_cast<void**>(ki.Put())),
              platform::S_OK);
    EXPECT_TRUE(ki.TryAs<host::IKernelInformation>());
    EXPECT_FALSE(ki.TryAs<host::IDDDataModel>());

    // No aggregation; an interface the class lacks.
    ComPtr<platform::IUnknown> unknown;
    // A non-null outer object asks for aggregation. IUnknown is the interface COM demands in that
    // case, so the refusal can only come from the outer object.
    EXPECT_EQ(info->CreateInstance(dm.Get(), platform::IUnknown::iid, reinterpret_cast<void**>(unknown.Put())),
              platform::CLASS_E_NOAGGREGATION);
    EXPECT_EQ(info->CreateInstance(nullptr, host::IDDDataModel::iid, reinterpret_cast<void**>(unknown.Put())),
              platform::E_NOINTERFACE);
  }
  // Starting from a non-null value shows that the failing call clears the output; a null start
  // would pass even if nothing were written.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(DllGetClassObject(host::CLSID_VarAttrs, platform::IClassFactory::iid, &object), platform::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(DllGetClassObject(host::CLSID_DDDataModel, platform::IClassFactory::iid, nullptr), platform::E_POINTER);
  EXPECT_EQ(platform::LiveObjects(), baseline);
}

TEST(Exports, UnloadFollowsLiveObjectsAndLocks) {
  // Precondition for the rest: an object or lock left over from an earlier test would already fail
  // here.
  ASSERT_EQ(DllCanUnloadNow(), platform::S_OK);
  auto factory = Factory(host::CLSID_KernelInformation);
  EXPECT_EQ(DllCanUnloadNow(), platform::S_FALSE);  // the factory is an object of the file
  ComPtr<host::IKernelInformation> info;
  ASSERT_EQ(factory->CreateInstance(nullptr, host::IKernelInformation::iid, reinterpret_cast<void**>(info.Put())),
            platform::S_OK);
  // The lock has to outlast the factory that set it, which is released on the next line.
  ASSERT_EQ(factory->LockServer(true), platform::S_OK);
  factory.Reset();
  EXPECT_EQ(DllCanUnloadNow(), platform::S_FALSE);
  info.Reset();
  EXPECT_EQ(DllCanUnloadNow(), platform::S_FALSE);  // still locked
  // Unlocking needs a factory, and a new one will do because the lock belongs to the server. This
  // factory counts as a live object too, so it is released before the last query.
  factory = Factory(host::CLSID_KernelInformation);
  ASSERT_EQ(factory->LockServer(false), platform::S_OK);
  factory.Reset();
  EXPECT_EQ(DllCanUnloadNow(), platform::S_OK);
}

// The server file, copied to a folder of its own and loaded from there.
class LoadedServer : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ddserver-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Symbolic links are resolved here so that the folder compares equal to the path the loaded
    // module reports.
    folder_ = fs::canonical(pattern);
    fs::copy_file(DD_SERVER_MODULE, folder_ / "VornOstraH7C3D0801.so");
    setenv("DDPLATFORM_REGISTRY", (folder_ / "registry").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("DDPLATFORM_REGISTRY");
    fs::remove_all(folder_);
  }
  std::string File() const { return (folder_ / "VornOstraH7C3D0801.so").string(); }
  fs::path folder_;
};

TEST_F(LoadedServer, ServerPathIsTheFolderItWasLoadedFrom) {
  ddhost::ServerLibrary server(File());
  auto info = server.Create<host::IKernelInformation>(host::CLSID_KernelInformation);
  platform::Bstr path;
  ASSERT_EQ(info->ServerPath(&path), platform::S_OK);
  EXPECT_EQ(path.Str(), folder_.string());
}

TEST_F(LoadedServer, SelfRegistrationEntersAndRemovesBothClassesAndTheTypeLibrary) {
  void* handle = dlopen(File().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr);
  auto reg = reinterpret_cast<host::DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
  auto unreg = reinterpret_cast<host::DllUnregisterServerFn>(dlsym(handle, "DllUnregisterServer"));
  ASSERT_TRUE(reg && unreg);
  // An entry the server does not own, there to show that unregistering leaves other keys alone.
  ASSERT_EQ(platform::RegistrySet("Other\\Key", "kept"), platform::S_OK);

  ASSERT_EQ(reg(), platform::S_OK);
  std::map<std::string, std::string> entries;
  ASSERT_EQ(platform::RegistryReadAll(entries), platform::S_OK);
  for (const auto& clsid : {host::CLSID_DDDataModel, host::CLSID_KernelInformation}) {
    const std::string key = "CLSID\\" + clsid.ToString();
    // Indexing the map inserts an empty string for an absent key, so a missing entry shows up as a
    // mismatch.
    EXPECT_EQ(entries[key + "\\InprocServer32"], File());
    EXPECT_EQ(entries[key + "\\InprocServer32\\ThreadingModel"], "Apartment");
    EXPECT_EQ(entries[key + "\\TypeLib"], host::LIBID_VornOstraH7C3D0801.ToString());
  }
  EXPECT_EQ(entries["TypeLib\\" + host::LIBID_VornOstraH7C3D0801.ToString() + "\\1.0"], "VornOstraH7C3D0801");

  ASSERT_EQ(unreg(), platform::S_OK);
  // The same map is read into again, so the equality below also needs the read to drop the earlier
  // content.
  ASSERT_EQ(platform::RegistryReadAll(entries), platform::S_OK);
  EXPECT_EQ(entries, (std::map<std::string, std::string>{{"Other\\Key", "kept"}}));
  dlclose(handle);
}

TEST_F(LoadedServer, AFileWithoutTheExportsIsRefused) {
  fs::copy_file(DD_NOT_A_SERVER, folder_ / "not-a-server.so");
  EXPECT_THROW(ddhost::ServerLibrary((folder_ / "not-a-server.so").string()), std::runtime_error);
  EXPECT_THROW(ddhost::ServerLibrary((folder_ / "missing.so").string()), std::runtime_error);
}

}  // namespace exports_test
