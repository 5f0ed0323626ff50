#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_backend.h"

namespace engine::render {

class Mesh;

// The reflection probes' cube maps: each capture draws the opaque scene six times around the
// probe (one 90-degree view per face), with plain sun and ambient light and the slots' colours,
// into that probe's cube. Shiny materials then look up the cube nearest them. Needs the GL
// context current.
class GlReflectionProbes {
 public:
  // A mesh on the device: its vertex array (position, normal, uv, colour) and index count.
  using MeshOnDevice = std::function<std::pair<GLuint, GLsizei>(const Mesh&)>;

  GlReflectionProbes() = default;
  GlReflectionProbes(const GlReflectionProbes&) = delete;
  GlReflectionProbes& operator=(const GlReflectionProbes&) = delete;
  ~GlReflectionProbes() = default;  // GL objects go with Release, while the context is current

  // Builds the capture's shader program; the backend calls it when it starts, so no capture
  // compiles mid-race. False (probes are then off, with one log line) when it does not build.
  bool Init();
  // Draws the probe's cube; false (the probe keeps what it had) when the pass cannot be set up.
  // Leaves the framebuffer, viewport and program for the caller to set again.
  bool Capture(const ProbeCapture& probe, const FrameView& frame, std::span<const DrawCall* const> opaque,
               const MeshOnDevice& meshOnDevice);
  // The captured cube nearest a point, 0 when no probe has been captured.
  [[nodiscard]] GLuint NearestCube(const Vector3& at) const;
  [[nodiscard]] std::size_t CubeCount() const { return _cubes.size(); }
  void Forget(int probeId);
  void Release();

 private:
  struct Cube {
    int probeId = 0;
    Vector3 position{0.0f};
    GLuint texture = 0;
    int resolution = 0;
  };
  Cube& CubeFor(const ProbeCapture& probe);
  void EnsureDepth(int size);

  bool _failed = false;
  GLuint _program = 0, _fbo = 0, _depth = 0;
  int _depthSize = 0;
  GLint _uModel = -1, _uViewProjection = -1, _uColor = -1, _uToLight = -1, _uLightColor = -1, _uAmbient = -1;
  std::vector<Cube> _cubes;
  std::vector<const DrawCall*> _inReach;  // kept between captures
};

}  // namespace engine::render
