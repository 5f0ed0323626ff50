// Random bytes as a car's tuning text, read through the public entry point content uses:
// never a crash, and what it gives is always a tuning that can drive and that reads back
// unchanged from its own JSON.
#include <string>

#include "engine/vehiclekit/vehicle_tuning.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::vehiclekit::VehicleTuning;
  using fuzzing::Check;
  fuzzing::QuietHeadless();
  const VehicleTuning tuning = VehicleTuning::Parse(fuzzing::AsText(data, size), "fuzz");
  Check(tuning.IsValid(), "a parsed tuning can drive");
  const std::string json = tuning.ToJson();
  const VehicleTuning again = VehicleTuning::Parse(json, "fuzz again");
  Check(again.ToJson() == json, "a tuning reads back unchanged from its JSON");
  return 0;
}
