// The hub takes the platform it runs on from the device.
#include <gtest/gtest.h>

#include "level/hub/global.h"
#include "platform/services/device.h"

namespace er::test {
namespace {

TEST(PlatformKindTest, ProgramStartReadsTheDevicePlatform) {
  using services::Device;
  using services::PlatformKind;
  for (auto [kind, expected] : {std::pair{PlatformKind::Android, Global::RunPlatform::Android},
                                std::pair{PlatformKind::Browser, Global::RunPlatform::Browser},
                                std::pair{PlatformKind::Desktop, Global::RunPlatform::Desktop}}) {
    Device::set_platform(kind);
    Global::set_program_start_values();
    EXPECT_EQ(Global::run_platform, expected);
  }
}

}  // namespace
}  // namespace er::test
