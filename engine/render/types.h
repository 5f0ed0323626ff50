#pragma once

namespace engine::render {

// Makes the render components known to content (renderers, lights) and the material asset
// renderers name by address. Safe to call again.
void RegisterRenderTypes();

}  // namespace engine::render
