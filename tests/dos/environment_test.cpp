// The DOS environment and its start from the host's variables.
#include <gtest/gtest.h>

#include "tests/dos/dos_fixture.h"

namespace krx::dos {
namespace {

// One row of the parameterized table: the host environment a world starts from, and what GetEnv
// should then return for each listed DOS name.
struct EnvironmentCase {
  const char* name;
  std::map<std::string, std::string> host;
  std::map<std::string, std::string> expected;  // DOS name -> value; "" not set
};

class EnvironmentTest : public DosTest, public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(EnvironmentTest, ComesFromKrxSetVariablesOnly) {
  const EnvironmentCase& test = GetParam();
  // The world is built from the host environment alone, with an empty first argument to
  // HostSettings.
  DosWorld world(HostSettings({}, test.host));
  // Every expected name is checked, with an empty expected value standing for "not set". Under
  // Defaults, SHELL and PATH read back empty although the host sets them, because only KRX_SET_
  // variables carry over, and COMSPEC still gets Z:\COMMAND.COM.
  for (const auto& [name, value] : test.expected) EXPECT_EQ(world.GetEnv(name), value) << name;
}

// The host name after KRX_SET_ is upper-cased and lookups ignore case. The value is converted to
// code page 437, so two host bytes become one. A bare KRX_SET_ sets nothing.
INSTANTIATE_TEST_SUITE_P(
    Hosts, EnvironmentTest,
    ::testing::Values(
        EnvironmentCase{"Defaults",
                        {{"SHELL", "/bin/bash"}, {"PATH", "/usr/bin"}},
                        {{"COMSPEC", "Z:\\COMMAND.COM"}, {"SHELL", ""}, {"PATH", ""}}},
        EnvironmentCase{
            "Set",
            {{"KRX_SET_COMSPEC", "C:\\DOS\\COMMAND.COM"}, {"KRX_SET_SHELL", "C:\\X.COM"}},
            {{"COMSPEC", "C:\\DOS\\COMMAND.COM"}, {"SHELL", "C:\\X.COM"}}},
        EnvironmentCase{"Cleared", {{"KRX_SET_COMSPEC", ""}}, {{"COMSPEC", ""}}},
        EnvironmentCase{"NamesUpperCase",
                        {{"KRX_SET_path", "C:\\DOS"}},
                        {{"PATH", "C:\\DOS"}, {"path", "C:\\DOS"}}},
        EnvironmentCase{
            "ValuesInCp437", {{"KRX_SET_CITY", "Z\xC3\xBCrich"}}, {{"CITY", "Z\x81rich"}}},
        EnvironmentCase{"NoName", {{"KRX_SET_", "x"}}, {{"", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are matched regardless of case. An empty value removes the variable, even COMSPEC, which
// every world starts with.
TEST_F(DosTest, SetEnvSetsAndAnEmptyValueRemoves) {
  DosWorld world = World();
  world.SetEnv("shell", "C:\\DOS\\COMMAND.COM");
  EXPECT_EQ(world.GetEnv("SHELL"), "C:\\DOS\\COMMAND.COM");
  world.SetEnv("SHELL", "");
  EXPECT_EQ(world.GetEnv("SHELL"), "");
  world.SetEnv("COMSPEC", "");
  EXPECT_EQ(world.GetEnv("COMSPEC"), "");
}

}  // namespace
}  // namespace krx::dos
