#pragma once
#include "engine/render/material_property_values.h"

namespace engine::render {

// Per-renderer (or per-slot) overrides of material values, so one shared material can look
// different on each car without a material copy. A plain value: a renderer keeps its own copy.
class MaterialPropertyBlock : public MaterialPropertyValues {};

}  // namespace engine::render
