/*
 * Provides device facts through replaceable callbacks, with an operating system fallback for the
 * memory size.
 */
#include "services/analytics/device_facts_source.h"

#include <unistd.h>

#include "engine/sdk/device/device_info.h"

namespace services::analytics {

int DeviceFactsSource::SystemMemoryMegabytes() const {
  if (systemMemoryMegabytes) return systemMemoryMegabytes();
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  // sysconf returns -1 on failure, so 0 here means the size is unknown.
  if (pages <= 0 || size <= 0) return 0;
  // Widening before the multiplication avoids overflow where long has 32 bits: 1048576 pages of
  // 4096 bytes give 4096.
  return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

DeviceFactsSource DeviceFactsFromDeviceInfo() {
  using engine::sdk::device::DeviceInfo;
  DeviceFactsSource facts;
  // Each callback queries DeviceInfo when called, not when the source is built.
  facts.saltedDeviceId = [] { return DeviceInfo::Facts().deviceUniqueIdentifier; };
  facts.systemMemoryMegabytes = [] { return DeviceInfo::Facts().systemMemoryMB; };
  facts.reachability = [] {
    switch (DeviceInfo::Facts().internetReachability) {
      case engine::sdk::device::NetworkReachability::ReachableViaCarrierDataNetwork:
        return NetworkReachability::ReachableViaCarrierDataNetwork;
      case engine::sdk::device::NetworkReachability::ReachableViaLocalAreaNetwork:
        return NetworkReachability::ReachableViaLocalAreaNetwork;
      // Any unlisted state counts as offline.
      default: return NetworkReachability::NotReachable;
    }
  };
  return facts;
}

}  // namespace services::analytics
