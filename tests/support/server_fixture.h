// A reference host with a data model of the server, checked for leaks when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engines/barrier.h"
#include "platform/comptr.h"
#include "refhost/host.h"
#include "server/data_model.h"
#include "server/kernel_information.h"
#include "tests/support/transcript.h"

namespace testing_support {

inline platform::ComPtr<host::IDDDataModel> NewDataModel() {
  platform::ComPtr<host::IDDDataModel> model;
  EXPECT_EQ(server::CreateDataModel(host::IDDDataModel::iid, reinterpret_cast<void**>(model.Put())), platform::S_OK);
  return model;
}

inline platform::ComPtr<host::IKernelInformation> NewKernelInformation() {
  platform::ComPtr<host::IKernelInformation> info;
  EXPECT_EQ(server::CreateKernelInformation(host::IKernelInformation::iid, reinterpret_cast<void**>(info.Put())),
            platform::S_OK);
  return info;
}

class ServerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    last_ = {};
    model.Reset();
    host.reset();
    EXPECT_EQ(platform::LiveObjects(), baseline) << "objects left alive";
  }

  // A new host, as if the host restarted; the old one, and what the last request left, must be
  // gone first.
  void FreshHost() {
    last_ = {};
    host.reset();
    host = std::make_unique<refhost::Host>();
  }

  // The attribute request of an item on a fresh object, its calls recorded alone; the outcome is
  // held until the next request.
  refhost::Outcome& Ask(host::ItemKind kind, std::string_view name) {
    host->Rec().ClearCalls();
    last_ = host->Compute(model.Get(), kind, name);
    return last_;
  }
  // The same with the error log cleared too: it then holds what this request reported.
  refhost::Outcome& AskAlone(host::ItemKind kind, std::string_view name) {
    host->Log().Clear();
    return Ask(kind, name);
  }
  // A variable's request that must succeed, and the variable as the host then holds it.
  refhost::VarAttrs& Var(std::string_view name) {
    EXPECT_EQ(Ask(host::ItemKind::VARIABLE, name).status, platform::S_OK) << name;
    return Obj<refhost::VarAttrs>();
  }
  // The host calls of the last request or run, object numbers made relative.
  std::vector<std::string> Transcript() const { return Relative(host->Rec().Lines()); }
  // The object of the last request as the host holds it.
  template <class T>
  T& Obj() const {
    return *refhost::Impl<T>(last_.obj.Get());
  }

  // A new host and data model, set up again as the fixture sets them up: a case of its own on a
  // host of its own, as what the host was fixed to hold stays for the host's life.
  void Restart() {
    model.Reset();
    FreshHost();
    model = NewDataModel();
    SetUp();
  }

  long baseline = platform::LiveObjects();
  std::unique_ptr<refhost::Host> host = std::make_unique<refhost::Host>();
  platform::ComPtr<host::IDDDataModel> model = NewDataModel();
  refhost::Outcome last_;  // the last request's, let go before the leak check
};

}  // namespace testing_support
