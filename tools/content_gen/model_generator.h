#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/model.h"

namespace tools::content_gen {

// How many levels of detail a car's parts come in: 0 is the close one.
inline constexpr int kModelLodCount = 3;

// The silhouettes the bodies are made from.
enum class BodyStyle { Hatch, Sedan, Coupe, Van, Truck };

// A body filling a box of this size (width x height x length) centred on the origin, nose to
// +z: the paint is white (the renderer's colour tints it), glass, bumpers and skirts dark.
// Higher levels have fewer faces.
std::vector<engine::render::ModelPart> BodyParts(const engine::Vector3& size, BodyStyle style, int lod);
// A wheel on its axle (x), centred on the origin: tyre and rim.
std::vector<engine::render::ModelPart> WheelParts(float radius, float width, int lod);
// A steering wheel in the x-y plane, facing the driver (-z): rim, spokes and hub.
std::vector<engine::render::ModelPart> SteeringWheelParts(int lod);
// A dashboard across the car (the given width) with its instrument panel, facing -z.
// The instruments' dial faces stand above the board, their centres this high over its middle and
// their fronts this far towards the driver (the cockpit's needles and digits sit on them).
constexpr float kDashboardDialHeight = 0.17f, kDashboardDialFront = -0.2f;
std::vector<engine::render::ModelPart> DashboardParts(float width, int lod);

// A block from the origin along `extent`, `width` across and `depth` deep: a limb segment.
engine::render::ModelPart SegmentPart(const char* name, const engine::Vector3& extent, float width, float depth,
                                      const engine::Color& color);

// One model file of the generated content: its path under content/ and its parts.
struct ModelFile {
  std::string path;
  std::vector<engine::render::ModelPart> parts;
};

}  // namespace tools::content_gen
