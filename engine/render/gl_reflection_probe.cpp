/*
 * Renders the opaque scene into one cube map per probe and finds the cube nearest a point. Capture
 * builds the program on first need, finds or makes the probe's cube, culls the draw calls once by
 * distance, then draws the survivors into the six faces through one framebuffer and one depth
 * buffer that all probes share. The cubes live in a small list keyed by probe id, which
 * NearestCube searches and Forget shortens. Release frees the GL objects and needs the context
 * current.
 */
#include "engine/render/gl_reflection_probe.h"

#include <algorithm>
#include <array>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/material_property_values.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"

namespace engine::render {
namespace {

const char* kCaptureVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vNormal = transpose(inverse(mat3(uModel))) * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Plain diffuse light with neither shadows nor textures. Alpha is fixed at 1, so a see-through
// slot colour still gives a solid reflection.
const char* kCaptureFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
  float lambert = max(dot(normalize(vNormal), uToLight), 0.0);
  vec4 base = uColor * vColor;
  outColor = vec4(base.rgb * (uAmbient + uLightColor * lambert), 1.0);
}
)";

// The six views in the order of GL's cube faces (+x, -x, +y, -y, +z, -z), with the "up" each
// face's texture rows run along.
struct CubeFace {
  Vector3 forward, up;
};
constexpr std::array<CubeFace, 6> kCubeFaces{{{{1, 0, 0}, {0, -1, 0}},
                                              {{-1, 0, 0}, {0, -1, 0}},
                                              {{0, 1, 0}, {0, 0, 1}},
                                              {{0, -1, 0}, {0, 0, -1}},
                                              {{0, 0, 1}, {0, -1, 0}},
                                              {{0, 0, -1}, {0, -1, 0}}}};

}  // namespace

bool GlReflectionProbes::Init() {
  if (_program) return true;
  // A failed build is remembered, so it is logged once and not tried again at each capture.
  if (_failed) return false;
  std::string log;
  _program = LinkGlProgram(kCaptureVertex, kCaptureFragment, log);
  if (!_program) {
    Debug::LogWarning(LogTag{"Render"}, "reflection probes are off: " + log);
    _failed = true;
    return false;
  }
  _uModel = glGetUniformLocation(_program, "uModel");
  _uViewProjection = glGetUniformLocation(_program, "uViewProjection");
  _uColor = glGetUniformLocation(_program, "uColor");
  _uToLight = glGetUniformLocation(_program, "uToLight");
  _uLightColor = glGetUniformLocation(_program, "uLightColor");
  _uAmbient = glGetUniformLocation(_program, "uAmbient");
  glGenFramebuffers(1, &_fbo);
  return true;
}

// The reference points into a vector, so it holds only until another cube is added or forgotten.
GlReflectionProbes::Cube& GlReflectionProbes::CubeFor(const ProbeCapture& probe) {
  auto it = std::find_if(_cubes.begin(), _cubes.end(), [&](const Cube& c) { return c.probeId == probe.probeId; });
  Cube& cube = it != _cubes.end() ? *it : _cubes.emplace_back();
  cube.probeId = probe.probeId;
  cube.position = probe.position;
  // The position is already updated above, so a probe that moved keeps its texture; storage is
  // made again only when the resolution changes.
  if (cube.texture && cube.resolution == probe.resolution) return cube;
  if (!cube.texture) glGenTextures(1, &cube.texture);
  cube.resolution = probe.resolution;
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube.texture);
  for (int f = 0; f < 6; ++f)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, cube.resolution, cube.resolution, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  return cube;
}

// One square depth buffer serves every probe, as its contents matter only while a face is drawn.
// It must match the face size, hence the new storage when the size differs.
void GlReflectionProbes::EnsureDepth(int size) {
  if (_depth && _depthSize == size) return;
  if (!_depth) glGenRenderbuffers(1, &_depth);
  _depthSize = size;
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
}

bool GlReflectionProbes::Capture(const ProbeCapture& probe, const FrameView& frame,
                                 std::span<const DrawCall* const> opaque, const MeshOnDevice& meshOnDevice) {
  if (!Init()) return false;
  static const int kColorId = Shader::PropertyToID("_Color");
  static const int kBaseColorId = Shader::PropertyToID("_BaseColor");
  Cube& cube = CubeFor(probe);
  EnsureDepth(cube.resolution);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
  // glClear obeys the scissor and the depth mask, so earlier passes' settings would leave parts of
  // a face uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, cube.resolution, cube.resolution);
  glUseProgram(_program);
  const Vector3 toLight = -Vec3::Normalized(frame.lightDirection);
  glUniform3f(_uToLight, toLight.x, toLight.y, toLight.z);
  glUniform3f(_uLightColor, frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
  glUniform3f(_uAmbient, frame.ambientColor.r, frame.ambientColor.g, frame.ambientColor.b);
  // Six square views of 90 degrees meet edge to edge and together cover all directions.
  const Matrix4x4 projection = glm::perspective(glm::radians(90.0f), 1.0f, probe.nearClip, probe.farClip);
  // Slots wholly beyond the far clip are left out once, not six times (far traffic, props).
  _inReach.clear();
  for (const DrawCall* call : opaque) {
    if (!call->mesh || call->mesh->Indices().empty()) continue;
    const Mesh& mesh = *call->mesh;
    const Matrix4x4& m = call->localToWorld;
    const Vector3 centre(m * Vector4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1.0f));
    // The largest axis scale keeps the sphere around the mesh under uneven scaling. A box from -1
    // to 1 scaled by 2 gets radius 3.46 * 0.5 * 2 = 3.46, so with a far clip of 100 it is kept
    // with its centre 103 away and dropped at 104.
    const float scale = std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
    const float radius = glm::length(mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f * scale;
    if (glm::length(centre - probe.position) - radius <= probe.farClip) _inReach.push_back(call);
  }
  for (int f = 0; f < 6; ++f) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, cube.texture, 0);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const CubeFace& face = kCubeFaces[static_cast<std::size_t>(f)];
    const Matrix4x4 viewProjection = projection * glm::lookAt(probe.position, probe.position + face.forward, face.up);
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    for (const DrawCall* call : _inReach) {
      Color color = Color::White();
      if (call->properties) {
        // _Color wins over _BaseColor, and a slot with neither is drawn white.
        if (call->properties->HasColor(kColorId)) color = call->properties->GetColor(kColorId);
        else if (call->properties->HasColor(kBaseColorId)) color = call->properties->GetColor(kBaseColorId);
      }
      const auto [vao, count] = meshOnDevice(*call->mesh);
      glUniformMatrix4fv(_uModel, 1, GL_FALSE, glm::value_ptr(call->localToWorld));
      glUniform4f(_uColor, color.r, color.g, color.b, color.a);
      glBindVertexArray(vao);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
  }
  // Detaches the last face, so the framebuffer keeps no hold on a cube that Forget may delete.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindVertexArray(0);
  return true;
}

GLuint GlReflectionProbes::NearestCube(const Vector3& at) const {
  GLuint best = 0;
  float bestDistance = 0.0f;
  for (const Cube& cube : _cubes) {
    // Squared distances order the same as real ones and need no root. `best` at 0 lets the first
    // cube in whatever its distance, and on a tie the earlier cube stays.
    const float d = glm::length2(cube.position - at);
    if (!best || d < bestDistance) best = cube.texture, bestDistance = d;
  }
  return best;
}

void GlReflectionProbes::Forget(int probeId) {
  for (auto it = _cubes.begin(); it != _cubes.end(); ++it) {
    if (it->probeId != probeId) continue;
    glDeleteTextures(1, &it->texture);
    // Erasing invalidates the iterator, so the loop ends here; CubeFor keeps ids unique, so there
    // is no second match.
    _cubes.erase(it);
    return;
  }
}

void GlReflectionProbes::Release() {
  for (Cube& cube : _cubes) glDeleteTextures(1, &cube.texture);
  _cubes.clear();
  if (_depth) glDeleteRenderbuffers(1, &_depth);
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_program) glDeleteProgram(_program);
  // With the names back at 0, a later Init builds the program and framebuffer afresh.
  _depth = _fbo = _program = 0;
  _depthSize = 0;
}

}  // namespace engine::render
