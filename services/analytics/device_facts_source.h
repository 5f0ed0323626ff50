#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace services::analytics {

enum class NetworkReachability : std::uint8_t {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// The device facts the analytics and flag services read. Unset parts answer with defaults (no
// device id, memory from the system, a local network).
struct DeviceFactsSource {
  // The salted hash that stands for the device wherever an id is sent; empty when unknown.
  std::function<std::string()> saltedDeviceId;
  std::function<int()> systemMemoryMegabytes;
  std::function<NetworkReachability()> reachability;

  [[nodiscard]] std::string DeviceId() const { return saltedDeviceId ? saltedDeviceId() : std::string(); }
  [[nodiscard]] int SystemMemoryMegabytes() const;
  [[nodiscard]] NetworkReachability Reachability() const {
    return reachability ? reachability() : NetworkReachability::ReachableViaLocalAreaNetwork;
  }
};

// The device facts of the current world's device (engine::sdk::device::DeviceInfo), read at
// each call: what the services use when the scope registers no DeviceFactsSource of its own.
[[nodiscard]] DeviceFactsSource DeviceFactsFromDeviceInfo();

}  // namespace services::analytics
