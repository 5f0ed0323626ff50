#pragma once

namespace engine::render {

// Registers the render components and the material asset with the type registry so content
// files can name them. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace engine::render
