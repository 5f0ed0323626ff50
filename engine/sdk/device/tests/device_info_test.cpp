/*
 * Checks device facts against small fake system trees in a temporary directory, and the DeviceInfo
 * cache against a fake source. Each tree holds only the files its case needs, so absent files
 * exercise the fallbacks.
 */
#include <gtest/gtest.h>

#include "engine/sdk/device/device_info.h"
#include "engine/testing/world_fixture.h"

namespace engine::sdk::device {
namespace {

class DeviceInfoTest : public testing::WorldFixture {
 protected:
  // Builds the parent directories first, so a test can name a deep path such as "proc/cpuinfo"
  // directly.
  void Put(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((root.Path() / rel).parent_path());
    testing::WriteFile(root.Path() / rel, text);
  }
  testing::TempDir root;
};

TEST_F(DeviceInfoTest, ReadsAnArmPhoneLikeSystem) {
  Put("sys/class/dmi/id/product_name", "Pixel 8 Pro\n");
  // There is no vendor_id line, so the manufacturer has to come from implementer code 0x51.
  Put("proc/cpuinfo", "processor\t: 0\nCPU implementer\t: 0x51\nHardware\t: Qualcomm Technologies, Inc SM8550\n");
  Put("proc/meminfo", "MemTotal:       12000000 kB\nMemFree: 1 kB\n");
  Put("etc/machine-id", "0123456789abcdef0123456789abcdef\n");
  Put("sys/class/net/lo/operstate", "unknown\n");
  Put("sys/class/net/wlan0/operstate", "up\n");
  SystemDeviceInfoSource source(root.Path(), "salt-a");
  DeviceFacts f = source.Read();
  EXPECT_EQ(f.deviceModel, "Pixel 8 Pro");
  EXPECT_EQ(f.socManufacturer, "Qualcomm");
  EXPECT_EQ(f.socModel, "Qualcomm Technologies, Inc SM8550");
  // 12000000 / 1024 is 11718.75, cut to a whole number.
  EXPECT_EQ(f.systemMemoryMB, 11718);
  EXPECT_EQ(f.internetReachability, NetworkReachability::ReachableViaLocalAreaNetwork);
  // The system source leaves the graphics strings empty; they arrive through SetGraphicsDevice.
  EXPECT_EQ(f.graphicsVendor, "");
  // The id is a salted hash: never the machine id, stable, and different for another salt.
  EXPECT_EQ(f.deviceUniqueIdentifier.size(), 32u);
  EXPECT_EQ(f.deviceUniqueIdentifier.find("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(f.deviceUniqueIdentifier, SystemDeviceInfoSource(root.Path(), "salt-a").Read().deviceUniqueIdentifier);
  EXPECT_NE(f.deviceUniqueIdentifier, SystemDeviceInfoSource(root.Path(), "salt-b").Read().deviceUniqueIdentifier);
}

TEST_F(DeviceInfoTest, ADesktopWithoutNetworkOrMachineId) {
  Put("proc/cpuinfo", "vendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz\n");
  Put("sys/class/net/eth0/operstate", "down\n");
  // The tree has no machine id file, so the id rests on the seed in the preferences. The second
  // source below is a new object and can match only by finding that same seed.
  DeviceFacts f = SystemDeviceInfoSource(root.Path(), "s").Read();
  EXPECT_EQ(f.deviceModel, "");
  EXPECT_EQ(f.socManufacturer, "GenuineIntel");
  EXPECT_EQ(f.socModel, "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz");
  EXPECT_EQ(f.internetReachability, NetworkReachability::NotReachable);
  // A made-up machine id is kept, so the device id stays put across runs.
  EXPECT_EQ(f.deviceUniqueIdentifier, SystemDeviceInfoSource(root.Path(), "s").Read().deviceUniqueIdentifier);
}

TEST_F(DeviceInfoTest, RendererAndWindowAddTheirFactsToTheSource) {
  DeviceFacts fake;
  fake.deviceModel = "Test Phone";
  DeviceInfo::SetSource(std::make_unique<FakeDeviceInfoSource>(fake));
  EXPECT_EQ(DeviceInfo::Facts().deviceModel, "Test Phone");
  // Comes after a first Facts call on purpose: the new values must show up although the source's
  // facts are already cached.
  DeviceInfo::SetGraphicsDevice("Qualcomm", "Adreno (TM) 740");
  DeviceInfo::SetScreenDpi(450);
  EXPECT_EQ(DeviceInfo::Facts().graphicsRenderer, "Adreno (TM) 740");
  EXPECT_EQ(DeviceInfo::Facts().screenDpi, 450);
}

}  // namespace
}  // namespace engine::sdk::device
