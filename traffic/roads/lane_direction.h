#pragma once
#include <cstdint>

namespace traffic::roads {

// Driving direction of a lane; a level's player start carries one too.
enum class LaneDirection : std::int32_t { Forward = 0, Backward = 1 };

// Which way the road tool grows a spline; nothing reads it at run time.
enum class SplineCreateDirection : std::int32_t { Behind = 0, Front = 1 };

}  // namespace traffic::roads
