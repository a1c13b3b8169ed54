// The device image ddhost ships, read against the server as a run reads it: the values a host
// holds after reading a typical transmitter of this kind.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/unknown.h"
#include "refhost/attrs.h"
#include "refhost/commands.h"
#include "refhost/secrets.h"
#include "tools/ddhost/device_image.h"
#include "tools/ddhost/registered_host.h"
#include "tools/ddhost/values.h"

namespace device_image_test {

using refhost::VarAttrs;

class ShippedImage : public testing::Test {
 protected:
  // What the requests made is gone with the session.
  void TearDown() override {
    registered_.reset();
    EXPECT_EQ(platform::LiveObjects(), alive_);
  }

  ddhost::ServerLibrary server{std::string(DD_SERVER_FOLDER) + "/VornOstraH7C3D0801.so"};
  std::size_t alive_ = platform::LiveObjects();
  std::optional<ddhost::RegisteredHost> registered_{std::in_place, server};
  ddhost::RegisteredHost& s = *registered_;
  ddhost::DeviceImage image = ddhost::LoadDeviceImage(DD_DEVICE_IMAGE);

  // Every variable the host registered, by name.
  std::map<std::string, VarAttrs*> Variables() {
    std::map<std::string, VarAttrs*> variables;
    for (auto* item : s.host.Items().HostItems()) {
      if (auto* var = dynamic_cast<VarAttrs*>(item)) variables[var->ItemName().Str()] = var;
    }
    return variables;
  }
};

// Every name is a variable of the device, every variable but the secret has a value, and every
// value is one its variable holds: its type and size, one of its entries, a sum of its bits,
// within one of its ranges.
TEST_F(ShippedImage, HoldsAValueEveryVariableTakes) {
  ASSERT_NO_THROW(ddhost::Assign(s, ddhost::ImageValues(s, image)));
  std::map<std::string, bool> named;
  for (const auto& [name, value] : image.values) named[name] = true;
  const auto variables = Variables();
  ASSERT_EQ(variables.size(), 246U);
  for (const auto& [name, var] : variables) {
    SCOPED_TRACE(name);
    if (refhost::IsSecret(name)) {
      EXPECT_FALSE(named.contains(name)) << "a secret stands in no file";
      continue;
    }
    ASSERT_TRUE(named.contains(name));
    const auto& value = var->CurrentValue();
    ASSERT_FALSE(value.IsEmpty() || value.IsNull());
    EXPECT_TRUE(s.host.EntryFieldOf(*var, "en").Takes(value)) << refhost::ShowValue(value);
  }
}

// What a host sends to the device has a value in the image: no request of any command goes out
// empty, the secret aside, which the user gives for the run.
TEST_F(ShippedImage, FillsEveryRequestOfEveryCommand) {
  ddhost::Assign(s, ddhost::ImageValues(s, image));
  std::size_t commands = 0;
  for (const auto& name : s.host.Commands().Names()) {
    SCOPED_TRACE(name);
    const auto out = s.host.Compute(s.model.Get(), host::ItemKind::COMMAND, name);
    const auto* cmd = refhost::Impl<refhost::CmdAttrs>(out.obj.Get());
    ASSERT_NE(cmd, nullptr);
    ASSERT_TRUE(cmd->Number());
    ++commands;
    for (const auto& t : cmd->Transactions().Transactions()) {
      const auto number = refhost::Impl<refhost::Transaction>(t.Get())->Number().value_or(0);
      for (const auto& [variable, value] : s.host.RequestOf(*cmd->Number(), number)) {
        if (variable.empty() || refhost::IsSecret(variable)) continue;
        EXPECT_FALSE(value.IsEmpty() || value.IsNull()) << "command " << *cmd->Number() << "." << number << ": "
                                                        << variable;
      }
    }
  }
  EXPECT_EQ(commands, 77U);
}

// An image's values, each read as a value of --set is: true is a packed text's "TRUE" as
// `--set descriptor=true` gives it, and -0 a FLOAT's -0.
TEST_F(ShippedImage, AnImageGivesEachValueAsSetWouldGiveIt) {
  const auto given = ddhost::ParseDeviceImage("given.json", R"({"descriptor": true, "percentRange": -0})");
  ASSERT_NO_THROW(ddhost::Assign(s, ddhost::ImageValues(s, given)));
  const auto variables = Variables();
  EXPECT_EQ(variables.at("descriptor")->CurrentValue().Describe(), R"(BSTR("TRUE"))");
  const auto& percent = variables.at("percentRange")->CurrentValue();
  ASSERT_EQ(percent.Vt(), platform::VT_R4);
  EXPECT_EQ(percent.GetR4(), 0.0F);
  EXPECT_TRUE(std::signbit(percent.GetR4()));
}

}  // namespace device_image_test
