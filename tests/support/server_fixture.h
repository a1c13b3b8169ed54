// A reference host with a data model of the server, checked for leaks when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/comptr.h"
#include "refhost/host.h"
#include "host/barrier.h"
#include "server/data_model.h"
#include "server/kernel_information.h"

namespace testing_support {

inline plat::ComPtr<host::IDDDataModel> NewDataModel() {
  plat::ComPtr<host::IDDDataModel> model;
  EXPECT_EQ(server::CreateDataModel(host::IDDDataModel::iid, reinterpret_cast<void**>(model.Put())), plat::S_OK);
  return model;
}

inline plat::ComPtr<host::IKernelInformation> NewKernelInformation() {
  plat::ComPtr<host::IKernelInformation> info;
  EXPECT_EQ(server::CreateKernelInformation(host::IKernelInformation::iid, reinterpret_cast<void**>(info.Put())),
            plat::S_OK);
  return info;
}

class ServerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    model.Reset();
    host.reset();
    EXPECT_EQ(plat::LiveObjects(), baseline) << "objects left alive";
  }

  // A new host, as if the host restarted; the old one must be gone first.
  void FreshHost() {
    host.reset();
    host = std::make_unique<refhost::Host>();
  }

  // A new host and data model, set up again as the fixture sets them up: a case of its own on a
  // host of its own, as what the host was fixed to hold stays for the host's life.
  void Restart() {
    model.Reset();
    FreshHost();
    model = NewDataModel();
    SetUp();
  }

  long baseline = plat::LiveObjects();
  std::unique_ptr<refhost::Host> host = std::make_unique<refhost::Host>();
  plat::ComPtr<host::IDDDataModel> model = NewDataModel();
};

}  // namespace testing_support
