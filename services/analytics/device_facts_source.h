#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace services::analytics {

enum class NetworkReachability : std::uint8_t { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The device facts the analytics and flag services read. The device-facts service fills these at
// start-up; until then the defaults below answer (no device id, memory from the system, a local
// network).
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

}  // namespace services::analytics
