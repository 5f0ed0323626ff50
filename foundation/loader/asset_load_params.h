#pragma once
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"

namespace foundation::loader {

// How one use of a loaded asset ends (besides an explicit or bulk release).
enum class AssetReleaseMethodType : std::int32_t {
  ByReferenceCount = 0,          // the holder releases it
  WhenSceneObjectDestroyed = 1,  // objectToTrack is destroyed
  WhenSceneObjectDisabled = 2,   // objectToTrack is next disabled (also just before it is destroyed)
  WhenActiveSceneChanged = 3,    // the active scene next changes
};

// The enumeration's name of a value, or its number for a value outside it.
std::string ToString(AssetReleaseMethodType type);

// One request's parameters; every use made from the request keeps them.
class AssetLoadParams {
 public:
  AssetLoadParams() = default;
  explicit AssetLoadParams(AssetReleaseMethodType methodType) : methodType(methodType) {}

  AssetReleaseMethodType methodType = AssetReleaseMethodType::ByReferenceCount;
  // When set, the asset stays loaded `delay` seconds of real time after its last use ended.
  bool useDelayForReleaseHandle = false;
  float delay = -1;
  // Whose destruction or disabling ends the use (policies 1 and 2).
  engine::Ref<engine::GameObject> objectToTrack;
};

}  // namespace foundation::loader
