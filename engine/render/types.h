#pragma once

namespace engine::render {

// Makes the render components known to content (renderers, lights). Safe to call again.
void RegisterRenderTypes();

}  // namespace engine::render
