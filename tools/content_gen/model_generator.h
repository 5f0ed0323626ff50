#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/model.h"

namespace tools::content_gen {

// How many levels of detail a car's parts come in: 0 is the close one.
inline constexpr int kModelLodCount = 3;

// The silhouettes the bodies are made from.
enum class BodyStyle { Hatch, Sedan, Coupe, Van, Truck };

// A model's parts and the one picture (an atlas) their texture coordinates point into.
struct PaintedModel {
  std::vector<engine::render::ModelPart> parts;
  engine::render::Image texture;
};

// The side of a body's picture at each level of detail (square), and a wheel's width (twice its
// height): coarser levels are seen smaller, so their pictures are smaller.
inline constexpr int kBodyTextureSizes[kModelLodCount] = {256, 128, 64};
inline constexpr int kWheelTextureWidths[kModelLodCount] = {128, 64, 32};

// A body filling a box of this size (width x height x length) centred on the origin, nose to
// +z, painted with panel seams, door lines and handles, head and tail lights, a grille, glass
// with a light sky streak and number plates on the bumpers. The paint stays near white, so the
// renderer's colour tints it; the picture's alpha keeps glass, lamps, plates and trim out of the
// tint (0 there). Higher levels have fewer faces.
PaintedModel BodyModel(const engine::Vector3& size, BodyStyle style, int lod);
// A wheel on its axle (x), centred on the origin: a tyre with tread and a spoked rim (drawn on
// the tyre's side at the coarsest level, which has no rim of its own).
PaintedModel WheelModel(float radius, float width, int lod);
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

// One model file of the generated content: its path under content/, its parts and the picture
// they are painted with, when they are.
struct ModelFile {
  std::string path;
  std::vector<engine::render::ModelPart> parts;
  std::optional<engine::render::Image> texture;
};
// The file's bytes: a glTF binary with its picture in it.
[[nodiscard]] std::vector<std::uint8_t> ModelFileBytes(const ModelFile& file);

}  // namespace tools::content_gen
