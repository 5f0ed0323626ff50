#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::sdk::device {

enum class NetworkReachability : std::uint8_t {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// What the game may know about the machine it runs on. Empty texts mean "not known".
struct DeviceFacts {
  std::string deviceModel;       // the product name (DMI on Linux)
  std::string graphicsVendor;    // GL_VENDOR
  std::string graphicsRenderer;  // GL_RENDERER
  std::string socManufacturer;
  std::string socModel;
  int systemMemoryMB = 0;
  float screenDpi = 0;  // 0 when the display does not say
  // A salted hash of the machine id, stable for this app on this machine. Never log it.
  std::string deviceUniqueIdentifier;
  NetworkReachability internetReachability = NetworkReachability::NotReachable;
};

// Where the facts come from: the system, or a fake in tests.
class IDeviceInfoSource {
 public:
  virtual ~IDeviceInfoSource() = default;
  [[nodiscard]] virtual DeviceFacts Read() = 0;
};

// Reads a Linux system under `root` (the real one is "/"): DMI product name, /proc/cpuinfo,
// /proc/meminfo, the machine id and the network interfaces.
class SystemDeviceInfoSource final : public IDeviceInfoSource {
 public:
  // The device id is salted with `salt`; empty takes GAME_DEVICE_ID_SALT, else the product name.
  explicit SystemDeviceInfoSource(std::filesystem::path root = "/", std::string salt = "");
  [[nodiscard]] DeviceFacts Read() override;

 private:
  std::filesystem::path _root;
  std::string _salt;
};

// Hands out fixed facts.
class FakeDeviceInfoSource final : public IDeviceInfoSource {
 public:
  explicit FakeDeviceInfoSource(DeviceFacts facts) : facts(std::move(facts)) {}
  [[nodiscard]] DeviceFacts Read() override { return facts; }
  DeviceFacts facts;
};

// The salted device id: a BLAKE2b hash of the salt and the machine id, as 32 hex digits.
[[nodiscard]] std::string HashDeviceId(std::string_view machineId, std::string_view salt);

// The facts of the current world's device. The system source unless one is set; the renderer
// adds the graphics strings and the window the screen density once they know them.
class DeviceInfo {
 public:
  [[nodiscard]] static const DeviceFacts& Facts();
  static void SetSource(std::unique_ptr<IDeviceInfoSource> source);
  static void SetGraphicsDevice(std::string vendor, std::string renderer);
  static void SetScreenDpi(float dpi);

  struct State {
    std::unique_ptr<IDeviceInfoSource> source;
    DeviceFacts facts;
    bool read = false;
    std::string vendor, renderer;
    bool graphicsSet = false;
    float dpi = 0;
    bool dpiSet = false;
  };
};

}  // namespace engine::sdk::device
