#include "services/analytics/device_facts_source.h"

#include <unistd.h>

namespace services::analytics {

int DeviceFactsSource::SystemMemoryMegabytes() const {
  if (systemMemoryMegabytes) return systemMemoryMegabytes();
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

}  // namespace services::analytics
