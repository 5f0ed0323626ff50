/*
 * Draws frames with OpenGL 3.3: lit meshes go into a world target at render scale, which is then
 * stretched onto the output with the interface on top. One state struct holds the GL objects and
 * relies on call order. BeginFrame resets the frame's flags, the shadow calls fill a depth atlas,
 * BeginView prepares target and uniforms for the draws, and the first DrawUi or else EndFrame
 * moves the world to the output. Meshes and textures upload on first use, again when their version
 * changes, and are dropped after lying unused. Headless, the output is a texture; otherwise it is
 * the window's framebuffer.
 */
#include "engine/render/gl_render_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstddef>
#include <unordered_map>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/egl_context.h"
#include "engine/render/gl_blur_pass.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_post_process_pass.h"
#include "engine/render/gl_reflection_probe.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer_features.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"

namespace engine::render {
namespace {

// Unused uploads are let go after this many frames, so a texture shown now and then is
// not uploaded every time but a level's leftovers do not stay forever.
constexpr std::int64_t kEvictAfterFrames = 300;

// One source for every mesh variant: INSTANCED takes each copy's matrix and colour from the
// instance buffer, SHADOWS looks the sun's cascades up, DEPTH draws shadow casters only.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef INSTANCED
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aInstanceColor;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
#ifdef INSTANCED
  mat4 model = aModel;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vColor = aColor * aInstanceColor;
#else
  mat4 model = uModel;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
#endif
  vUv = aUv;
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// SunLight takes the first cascade that reaches the fragment: with three cascades ending at 10, 30
// and 80, depth 25 passes only the first test and gets cascade 1. It averages nine comparisons,
// clamped 1.5 texels inside the tile so that filtering never reads a neighbouring cascade. Snow is
// absent where n.y is under 0.45 and reaches 65% from 0.85 up; full rain leaves 70% of the colour.
// The mirrored share runs from 0.2 of uReflect seen head-on to 0.7 at grazing angles.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uPaintMask;  // 1: the picture's alpha says where the colour paints it
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uSnow;  // the material's _Snow: 1 lays snow on what faces up
uniform float uWet;   // the material's _IsRaining: 1 darkens it as rain does
uniform samplerCube uReflection;  // the nearest reflection probe's cube
uniform float uReflect;           // the material's _Real_Time_Reflection, 0 without a probe
uniform vec3 uEye;
out vec4 outColor;
#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix[4];
uniform vec4 uTileRect[4];   // the cascade's tile in the atlas: min uv, max uv
uniform vec4 uCascadeFar;    // view distance each cascade ends at
uniform vec4 uNormalOffset;  // metres receivers are pushed out along their normal, per cascade
uniform int uCascadeCount;
uniform float uShadowDistance;
uniform float uShadowFade;
uniform float uShadowTexel;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
float SunLight(vec3 n) {
  float depth = dot(vWorld - uCameraPosition, uCameraForward);
  if (depth > uShadowDistance) return 1.0;
  int c = 0;
  for (int i = 0; i < 3; ++i)
    if (i < uCascadeCount - 1 && depth > uCascadeFar[i]) c = i + 1;
  vec4 p = uShadowMatrix[c] * vec4(vWorld + n * uNormalOffset[c], 1.0);
  if (p.z >= 1.0) return 1.0;
  vec2 lo = uTileRect[c].xy + vec2(1.5 * uShadowTexel);
  vec2 hi = uTileRect[c].zw - vec2(1.5 * uShadowTexel);
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      lit += texture(uShadowMap, vec3(clamp(p.xy + vec2(x, y) * uShadowTexel, lo, hi), p.z));
  lit /= 9.0;
  float fade = clamp((uShadowDistance - depth) / max(uShadowFade, 0.001), 0.0, 1.0);
  return mix(1.0, lit, fade);
}
#endif
void main() {
  vec4 tint = uColor * vColor;
  vec4 picture = texture(uMainTex, vUv);
  // A model's picture keeps its glass, lamps and tyres their own colours under the car's paint.
  vec4 base = uPaintMask > 0.5 ? vec4(picture.rgb * mix(vec3(1.0), tint.rgb, picture.a), tint.a) : tint * picture;
  vec3 n = normalize(vNormal);
  float lambert = max(dot(n, uToLight), 0.0);
#ifdef SHADOWS
  if (lambert > 0.0) lambert *= SunLight(n);
#endif
  // A light cover: the road and its markings stay readable under it.
  vec3 albedo = mix(base.rgb, vec3(0.93, 0.95, 1.0), 0.65 * uSnow * smoothstep(0.45, 0.85, n.y));
  albedo *= 1.0 - 0.3 * uWet;
  vec3 lit = albedo * (uAmbient + uLightColor * lambert);
  if (uReflect > 0.0) {
    // Paint mirrors its surroundings, more so at grazing angles.
    vec3 eye = normalize(vWorld - uEye);
    float fresnel = pow(1.0 - max(dot(-eye, n), 0.0), 5.0);
    lit = mix(lit, texture(uReflection, reflect(eye, n)).rgb, uReflect * (0.2 + 0.5 * fresnel));
  }
  outColor = vec4(lit, base.a);
}
)";

// Nothing to write: the atlas framebuffer has no colour attachment, and depth is stored without
// the shader's help.
const char* kDepthFragment = R"(
void main() {}
)";

// Positions are screen pixels from the top left, so y is flipped: on a 1280 by 720 screen the
// point (320, 180) lands at (-0.5, 0.5).
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor.abgr;  // 0xRRGGBBAA read as little-endian bytes
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uAlphaOnly;
out vec4 outColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  outColor = uAlphaOnly ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// GLSL wants #version ahead of any code or define, so the sources above leave it out and it is put
// in front here, followed by the variant's defines and then the body.
GLuint Link(const char* vertex, const char* fragment, std::string& log, const std::string& defines = {}) {
  const std::string head = "#version 330 core\n" + defines;
  const std::string vsText = head + vertex, fsText = head + fragment;
  return LinkGlProgram(vsText.c_str(), fsText.c_str(), log);
}

// Length of the full mip chain. OR-ing the sides keeps the top bit of the larger one: 256 by 64
// gives 320, which shifts to 0 after 9 steps, so 9 levels (256 down to 1). A 1 by 1 picture has 1.
int MipLevels(int w, int h) {
  int levels = 1;
  while ((w | h) >> levels) ++levels;
  return levels;
}

// glGetString can return null, from which a std::string must not be built; null and empty text
// both become "-".
std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s && *s ? s : "-";
}

}  // namespace

// The drawing methods here take the context as current: BeginFrame sees to that for the whole
// frame, while Release and ReadPixels, which may run outside one, do it themselves.
struct GlRenderBackend::Impl {
  // `version` is the Mesh::Version() last uploaded, compared to spot a changed mesh; `lastUsed` is
  // the frame number from which Evict counts its age.
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t version = 0;
    std::int64_t lastUsed = 0;
  };
  struct GpuTexture {
    GLuint texture = 0;
    std::uint64_t version = 0;
    // Bounds the base level BindTexture may set. Interface textures have no mip chain and leave it
    // at 1.
    int levels = 1;
    std::int64_t lastUsed = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  std::unique_ptr<EglContext> egl;                    // headless only
  std::function<std::pair<int, int>()> drawableSize;  // window only
  std::string vendor = "-", renderer = "-";

  // A linked mesh variant and where its uniforms are (-1 for those it does not have).
  struct MeshProgram {
    // GL ignores a glUniform call at location -1, which lets the same setters serve variants that
    // lack some of these.
    GLuint id = 0;
    GLint model = -1, viewProjection = -1, normalMatrix = -1, color = -1, mainTex = -1, toLight = -1, lightColor = -1,
          ambient = -1, shadowMap = -1, shadowMatrix = -1, tileRect = -1, cascadeFar = -1, normalOffset = -1,
          cascadeCount = -1, shadowDistance = -1, shadowFade = -1, shadowTexel = -1, cameraPosition = -1,
          cameraForward = -1, snow = -1, wet = -1, reflection = -1, reflect = -1, eye = -1, paintMask = -1;
  };
  // Indexed by kInstanced | kShadows; depth[0/1] plain and instanced casters.
  static constexpr int kInstanced = 1, kShadows = 2;
  std::array<MeshProgram, 4> mesh{};
  std::array<MeshProgram, 2> depth{};
  GLuint uiProgram = 0;
  // Counts the programs Init builds: four mesh, two caster, one interface and the probe capture,
  // so 8, or 7 when the probe's does not build.
  int variantCount = 0;
  GLuint instanceVbo = 0;
  std::vector<float> instanceData;  // kept between frames: a steady frame does not allocate

  // The sun's shadow atlas, made at the size the frame asks and kept while it stays.
  GLuint shadowFbo = 0, shadowMap = 0;
  // Side of the square atlas as allocated, in texels.
  int shadowSize = 0;
  int maxTextureSize = 4096;
  // The frame's setup after BeginShadows has fitted its tiles to the real atlas. SetViewUniforms
  // reads this copy, so tiles and texture agree.
  ShadowSetup shadows;
  // Chooses the SHADOWS variants in Plain and Instanced. BeginShadows has to come before
  // BeginView: set later, it would switch the draws to programs whose uniforms were not filled for
  // this view.
  bool shadowsThisFrame = false;
  GLint uScreen = -1, uTexture = -1, uAlphaOnly = -1;
  // One white texel, bound where there is no usable picture: multiplying by it leaves the colour
  // as it is.
  GLuint white = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;

  Target world;   // the world at render scale, colour texture + depth
  Target output;  // headless: the screen-sized picture; window: unused (framebuffer 0)

  GlBlurPass blur;         // the BlurBackground feature
  GlPostProcessPass post;  // the enabled post-processing volume's grading (and motion blur)
  // Read when the world is resolved, so a PostProcess call after the frame's first DrawUi has no
  // effect on that frame.
  bool postThisFrame = false;
  PostProcessSettings postSettings;
  GlReflectionProbes probes;

  // An unordered_map keeps references to its entries valid while it grows, so the GpuMesh& from
  // Upload holds until Evict erases that entry.
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<int, GpuTexture> textures;              // by texture instance id
  std::unordered_map<std::uint32_t, GpuTexture> uiTextures;  // by interface texture id

  FrameView view;
  std::int64_t frame = 0;
  Matrix4x4 viewProjection{1.0f};
  bool worldResolved = false;  // the world has been stretched onto the target this frame
  int lastBaseLevel = 0;
  int outWidth = 0, outHeight = 0;
  // Each kind of trouble is logged once in the backend's life, as it would likely return every
  // frame.
  bool warnedUiRange = false, warnedUiTexture = false, warnedGlError = false;

  const int colorId = Shader::PropertyToID("_Color");
  const int baseColorId = Shader::PropertyToID("_BaseColor");
  const int mainTexId = Shader::PropertyToID("_MainTex");
  const int snowId = Shader::PropertyToID("_Snow");
  const int rainId = Shader::PropertyToID("_IsRaining");
  const int reflectionId = Shader::PropertyToID("_Real_Time_Reflection");

  // With a window, the context belongs to the caller and must already be current; this only
  // switches to the headless one.
  bool MakeCurrent() { return !egl || egl->MakeCurrent(); }

  // False when a needed program does not link, with the compiler's words in `error`, or when GL
  // has an error pending at the end. The probes' program is the one that may fail without stopping
  // the backend.
  bool Init(std::string& error) {
    vendor = GlString(GL_VENDOR);
    renderer = GlString(GL_RENDERER);
    // Every variant is built here, once, before the first frame: none compiles mid-race.
    // Each variant's defines, indexed as `mesh` (appending them trips gcc 12's false bounds warning).
    static const char* const kDefines[4] = {"", "#define INSTANCED 1\n", "#define SHADOWS 1\n",
                                            "#define INSTANCED 1\n#define SHADOWS 1\n"};
    // Bit 1 of the index is instancing and bit 2 shadows, so 0 is plain, 1 instanced, 2 shadowed
    // and 3 both, as kInstanced and kShadows select them later.
    for (int v = 0; v < 4; ++v)
      if (!LinkMesh(mesh[static_cast<std::size_t>(v)], kMeshFragment, kDefines[v], error)) return false;
    if (!LinkMesh(depth[0], kDepthFragment, "#define DEPTH 1\n", error) ||
        !LinkMesh(depth[1], kDepthFragment, "#define DEPTH 1\n#define INSTANCED 1\n", error))
      return false;
    if (probes.Init()) ++variantCount;  // without it the game still draws, mirroring nothing
    uiProgram = Link(kUiVertex, kUiFragment, error);
    if (!uiProgram) return false;
    ++variantCount;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    glGenBuffers(1, &instanceVbo);
    uScreen = glGetUniformLocation(uiProgram, "uScreen");
    uTexture = glGetUniformLocation(uiProgram, "uTexture");
    uAlphaOnly = glGetUniformLocation(uiProgram, "uAlphaOnly");

    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    // The vertex array records the attribute layout and the index buffer binding, so it has to be
    // bound before both.
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0. The shader then puts the channels in order.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
  }

  bool LinkMesh(MeshProgram& p, const char* fragment, const std::string& defines, std::string& error) {
    p.id = Link(kMeshVertex, fragment, error, defines);
    if (!p.id) return false;
    ++variantCount;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("uModel"), p.viewProjection = at("uViewProjection"), p.normalMatrix = at("uNormalMatrix");
    p.color = at("uColor"), p.mainTex = at("uMainTex"), p.toLight = at("uToLight");
    p.lightColor = at("uLightColor"), p.ambient = at("uAmbient"), p.shadowMap = at("uShadowMap");
    p.shadowMatrix = at("uShadowMatrix"), p.tileRect = at("uTileRect"), p.cascadeFar = at("uCascadeFar");
    p.normalOffset = at("uNormalOffset"), p.cascadeCount = at("uCascadeCount");
    p.shadowDistance = at("uShadowDistance"), p.shadowFade = at("uShadowFade"), p.shadowTexel = at("uShadowTexel");
    p.cameraPosition = at("uCameraPosition"), p.cameraForward = at("uCameraForward");
    p.snow = at("uSnow"), p.wet = at("uWet");
    p.reflection = at("uReflection"), p.reflect = at("uReflect"), p.eye = at("uEye");
    p.paintMask = at("uPaintMask");
    return true;
  }

  // The atlas at the size asked, within what the device can hold.
  void EnsureShadowMap(int size) {
    // A steady frame stops here; new storage is made when the size asked changes.
    if (shadowMap && shadowSize == size) return;
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    if (!shadowMap) glGenTextures(1, &shadowMap);
    shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // sampler2DShadow needs compare mode: a lookup gives 1 where the receiver's depth is at or
    // before the stored one and 0 behind it, and linear filtering may blend neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // There is no colour attachment, and a draw or read buffer naming a missing one can make the
    // framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }

  void BeginShadows(const ShadowSetup& setup) {
    shadows = setup;
    shadowsThisFrame = true;
    // A device that cannot hold the atlas asked for gets the largest it can, tiles scaled alike.
    const int size = std::min(setup.resolution, maxTextureSize);
    if (size != setup.resolution) {
      // Asked for 8192 on a device limited to 4096, k is 0.5, and a tile at 4096 with side 4096
      // becomes one at 2048 with side 2048. The cascades' atlasMatrix needs no change, since the
      // shader uses its result as 0 to 1 coordinates over the atlas, whatever its size.
      const float k = static_cast<float>(size) / static_cast<float>(setup.resolution);
      for (auto& c : shadows.cascades) {
        c.tileX = static_cast<int>(c.tileX * k), c.tileY = static_cast<int>(c.tileY * k);
        c.tileSize = static_cast<int>(c.tileSize * k);
      }
      shadows.resolution = size;
    }
    EnsureShadowMap(size);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    // glClear obeys the scissor and the depth mask, and DrawUi leaves the mask off, so both are
    // set before the atlas is cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Casters sunward of the near plane still cast; the slope bias keeps lit faces clean.
    glEnable(GL_DEPTH_CLAMP);
    // This and the depth clamp stay on through all the cascades; BeginView turns them off for the
    // world.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
  }

  // The casters that follow land in this cascade's tile alone, as the viewport maps its whole view
  // there. Both caster programs get the matrix because plain and instanced casters may come in any
  // order. It leaves one of them in use, so DrawShadowCaster picks its own again.
  void BeginShadowCascade(int index) {
    const ShadowCascade& c = shadows.cascades[static_cast<std::size_t>(std::clamp(index, 0, 3))];
    glViewport(c.tileX, c.tileY, c.tileSize, c.tileSize);
    for (auto& p : depth) {
      glUseProgram(p.id);
      glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(c.viewProjection));
    }
  }

  // Packs 20 floats per copy, in the layout DrawInstancesOf describes to GL: the matrix's 16
  // column by column, then the colour's 4. Clearing keeps the vector's memory, and a copy without
  // properties is white.
  void FillInstances(const DrawCall& call) {
    instanceData.clear();
    for (const DrawInstance& instance : call.instances) {
      const float* m = glm::value_ptr(instance.localToWorld);
      instanceData.insert(instanceData.end(), m, m + 16);
      const Color c = instance.properties ? ColorOf(*instance.properties) : Color::White();
      instanceData.insert(instanceData.end(), {c.r, c.g, c.b, c.a});
    }
  }

  // Needs FillInstances run for the same call and the instanced program in use.
  void DrawInstancesOf(GpuMesh& gpu, std::size_t count) {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    // A copy takes 80 bytes. Attributes 4 to 7 are the matrix's columns at bytes 0, 16, 32 and 48,
    // and attribute 8 is the colour at byte 64; a divisor of 1 moves them on once per copy instead
    // of once per vertex.
    constexpr GLsizei kStride = 20 * sizeof(float);
    for (GLuint c = 0; c < 5; ++c) {
      glEnableVertexAttribArray(4 + c);
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(c * 4 * sizeof(float))));
      glVertexAttribDivisor(4 + c, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    // These settings are stored in the mesh's own vertex array, which plain draws use too. Left
    // on, they would tie those draws to an instance buffer whose contents change with each call.
    for (GLuint c = 0; c < 5; ++c) {
      glVertexAttribDivisor(4 + c, 0);
      glDisableVertexAttribArray(4 + c);
    }
  }

  // Without BeginShadows this frame the atlas is not the bound target, so the call is dropped. The
  // light's matrix is already in both programs from BeginShadowCascade, which leaves just the
  // model matrix or the copies to send.
  void DrawShadowCaster(const DrawCall& call) {
    if (!shadowsThisFrame || !call.mesh || call.mesh->Indices().empty()) return;
    GpuMesh& gpu = Upload(*call.mesh);
    if (!call.instances.empty()) {
      glUseProgram(depth[1].id);
      FillInstances(call);
      DrawInstancesOf(gpu, call.instances.size());
      return;
    }
    glUseProgram(depth[0].id);
    glUniformMatrix4fv(depth[0].model, 1, GL_FALSE, glm::value_ptr(call.localToWorld));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
  }

  // The programs the world's draws use this frame.
  [[nodiscard]] MeshProgram& Plain() { return mesh[shadowsThisFrame ? kShadows : 0]; }
  [[nodiscard]] MeshProgram& Instanced() { return mesh[kInstanced | (shadowsThisFrame ? kShadows : 0)]; }

  // Fills what stays the same for every draw of the view and leaves `p` in use. The shadow part is
  // skipped when the frame has none, as the variants chosen then lack those uniforms.
  void SetViewUniforms(MeshProgram& p, const Vector3& toLight) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(p.lightColor, view.lightColor.r, view.lightColor.g, view.lightColor.b);
    glUniform3f(p.ambient, view.ambientColor.r, view.ambientColor.g, view.ambientColor.b);
    glUniform1i(p.mainTex, 0);
    // Samplers of different types may not share a texture unit in a draw, even when one goes
    // unread. The picture has unit 0, the shadow atlas 1 and the cube 2, set here whether or not a
    // probe exists.
    glUniform1i(p.reflection, 2);
    glUniform3f(p.eye, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    // Stays white in the instanced program, whose colours come with the copies; Draw replaces it
    // for each plain call.
    glUniform4f(p.color, 1, 1, 1, 1);
    if (!shadowsThisFrame) return;
    std::array<float, 16 * 4> matrices{};
    std::array<float, 4 * 4> rects{};
    float far[4] = {}, offsets[4] = {};
    const float atlas = static_cast<float>(shadows.resolution);
    for (int i = 0; i < 4; ++i) {
      const ShadowCascade& c = shadows.cascades[static_cast<std::size_t>(i)];
      std::copy_n(glm::value_ptr(c.atlasMatrix), 16, matrices.data() + i * 16);
      // Tiles become fractions of the atlas: one at x 1024 with side 1024 in an atlas of 2048
      // spans 0.5 to 1.0.
      rects[i * 4 + 0] = c.tileX / atlas, rects[i * 4 + 1] = c.tileY / atlas;
      rects[i * 4 + 2] = (c.tileX + c.tileSize) / atlas, rects[i * 4 + 3] = (c.tileY + c.tileSize) / atlas;
      far[i] = c.farDistance;
      // About one texel of the cascade, in metres: its width over its texels.
      const glm::vec4 edge = glm::inverse(c.viewProjection) * glm::vec4(1, 0, 0, 1);
      const glm::vec4 middle = glm::inverse(c.viewProjection) * glm::vec4(0, 0, 0, 1);
      // The two points lie half the cascade's width apart. For 40 m on a tile of 1024 texels that
      // is 2 * 20 / 1024 * 1.5, about 0.059 m. There is no divide by w, so the matrix is taken as
      // orthographic; a cascade without a tile gets 0 instead of a division by zero.
      offsets[i] = c.tileSize > 0 ? 2.0f * glm::length(Vector3(edge) - Vector3(middle)) / c.tileSize * 1.5f : 0.0f;
    }
    glUniformMatrix4fv(p.shadowMatrix, 4, GL_FALSE, matrices.data());
    glUniform4fv(p.tileRect, 4, rects.data());
    glUniform4f(p.cascadeFar, far[0], far[1], far[2], far[3]);
    glUniform4f(p.normalOffset, offsets[0], offsets[1], offsets[2], offsets[3]);
    glUniform1i(p.cascadeCount, shadows.cascadeCount);
    glUniform1f(p.shadowDistance, shadows.distance);
    // The fade takes the border's share of the last cascade's length. With border 0.2, distance
    // 100 and the cascade before ending at 40, it is 0.2 * 60 = 12 m, so shadows thin out from 88
    // to 100. A lone cascade starts at 0.
    const float lastStart = shadows.cascadeCount > 1
                                ? shadows.cascades[static_cast<std::size_t>(shadows.cascadeCount - 2)].farDistance
                                : 0.0f;
    glUniform1f(p.shadowFade, std::clamp(shadows.border, 0.0f, 1.0f) * (shadows.distance - lastStart));
    glUniform1f(p.shadowTexel, 1.0f / atlas);
    glUniform3f(p.cameraPosition, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    const Vector3 forward = Vector3(glm::inverse(view.view) * glm::vec4(0, 0, 1, 0));
    glUniform3f(p.cameraForward, forward.x, forward.y, forward.z);
    glUniform1i(p.shadowMap, 1);
  }

  // Meshes go through the same cache as the world's, so a mesh seen only by a probe is uploaded
  // and kept alive too. The capture leaves its own framebuffer and program set, and Draw sets
  // neither, so it must not fall between BeginView and the view's draws.
  void CaptureProbe(const ProbeCapture& probe, const FrameView& frame, std::span<const DrawCall* const> opaque) {
    probes.Capture(probe, frame, opaque, [this](const Mesh& m) {
      GpuMesh& gpu = Upload(m);
      return std::pair<GLuint, GLsizei>(gpu.vao, gpu.count);
    });
  }

  // How much of the nearest probe's cube a slot mirrors (none without a captured probe), with
  // that cube bound for it.
  void SetReflectionUniforms(const MeshProgram& p, const MaterialPropertyValues* values, const Vector3& at) const {
    const float amount = values ? std::clamp(values->GetFloat(reflectionId), 0.0f, 1.0f) : 0.0f;
    // The search runs only for materials that reflect, which spares the others a walk over the
    // cubes.
    const GLuint cube = amount > 0.0f ? probes.NearestCube(at) : 0;
    glUniform1f(p.reflect, cube ? amount : 0.0f);
    if (!cube) return;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    // BindTexture binds to whichever unit is active and counts on that being 0.
    glActiveTexture(GL_TEXTURE0);
  }

  // Also serves a half-finished Init: GL ignores name 0 in its delete calls, so what was never
  // made does no harm. Most names are not reset, so this is the last use of the struct.
  void Release() {
    if (!MakeCurrent()) return;
    probes.Release();
    for (auto& [id, m] : meshes) FreeMesh(m);
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.texture);
    for (auto& [id, t] : uiTextures) glDeleteTextures(1, &t.texture);
    FreeTarget(world);
    FreeTarget(output);
    blur.Release();
    post.Release();
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &uiIbo);
    glDeleteVertexArrays(1, &uiVao);
    for (auto& p : mesh) glDeleteProgram(p.id);
    for (auto& p : depth) glDeleteProgram(p.id);
    glDeleteBuffers(1, &instanceVbo);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowMap) glDeleteTextures(1, &shadowMap);
    glDeleteProgram(uiProgram);
  }

  static void FreeMesh(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  static void FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroes the names and the size, so the next Ensure is bound to make the target again.
    t = Target{};
  }

  // (Re)makes a target of the size asked; depth only for the world.
  static void Ensure(Target& t, int w, int h, bool withDepth) {
    // The framebuffer ends up bound only when it was just made, so callers bind it themselves
    // before drawing.
    if (t.fbo && t.width == w && t.height == h) return;
    FreeTarget(t);
    t.width = w;
    t.height = h;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
  }

  GLuint OutputFramebuffer() const { return egl ? output.fbo : 0; }

  // Starts the world's pass: sizes the targets, clears, and leaves the plain program in use with
  // its per-view uniforms filled, which Draw builds on.
  void BeginView(const FrameView& v) {
    view = v;
    worldResolved = false;
    if (egl) {
      outWidth = std::max(view.screenWidth, 1);
      outHeight = std::max(view.screenHeight, 1);
      Ensure(output, outWidth, outHeight, false);
    } else {
      // Asked at every view, so a resized window is followed at once. The floor of 1 keeps a size
      // of zero, as a minimised window may report, away from the targets.
      auto [w, h] = drawableSize ? drawableSize() : std::pair<int, int>(view.screenWidth, view.screenHeight);
      outWidth = std::max(w, 1);
      outHeight = std::max(h, 1);
    }
    // A 1920 by 1080 output at render scale 0.75 gives a world of 1440 by 810. The interface is
    // not scaled, as it is drawn after the stretch.
    const int ww = std::max(1, static_cast<int>(std::lround(outWidth * view.renderScale)));
    const int wh = std::max(1, static_cast<int>(std::lround(outHeight * view.renderScale)));
    Ensure(world, ww, wh, true);

    glBindFramebuffer(GL_FRAMEBUFFER, world.fbo);
    // Both this and the depth mask below limit glClear; a mask left off by DrawUi would keep last
    // frame's depth and hide the new picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, world.width, world.height);
    glDepthMask(GL_TRUE);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // glClear ignores the viewport, so the whole target has its colour already. Narrowing to the
    // camera's rectangle comes after, and what lies outside it keeps the clear colour.
    const int vx = static_cast<int>(std::lround(view.rectX * world.width));
    const int vy = static_cast<int>(std::lround(view.rectY * world.height));
    glViewport(vx, vy, std::max(1, static_cast<int>(std::lround(view.rectWidth * world.width))),
               std::max(1, static_cast<int>(std::lround(view.rectHeight * world.height))));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // ribbons are seen from both sides
    viewProjection = view.projection * view.view;

    // Left over from the shadow pass, where they are wanted; here they would shift the world's
    // depth and let geometry through the near plane.
    glDisable(GL_DEPTH_CLAMP);
    glDisable(GL_POLYGON_OFFSET_FILL);
    const Vector3 toLight = -Vec3::Normalized(view.lightDirection);
    // The plain program goes last so that it remains in use: Draw does not select it.
    SetViewUniforms(Instanced(), toLight);
    SetViewUniforms(Plain(), toLight);
    if (shadowsThisFrame) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadowMap);
    }
    glActiveTexture(GL_TEXTURE0);
  }

  // Gives the mesh's buffers, filled again when its version has changed. The frame stamp comes
  // before the early return, so a mesh in use never ages. That return leaves the vertex array
  // unbound, so callers bind it themselves.
  GpuMesh& Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes[mesh.Id()];
    gpu.lastUsed = frame;
    if (gpu.vao && gpu.version == mesh.Version()) return gpu;
    if (!gpu.vao) {
      glGenVertexArrays(1, &gpu.vao);
      glGenBuffers(1, &gpu.vbo);
      glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    // Bound while the mesh's vertex array is, which stores the binding; draws then need the vertex
    // array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // Locations 0 to 3 must match kMeshVertex. The probe capture draws from the same vertex arrays
    // and reads 0, 1 and 3.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    gpu.count = static_cast<GLsizei>(mesh.Indices().size());
    gpu.version = mesh.Version();
    return gpu;
  }

  // Binds a material texture (white without pixels) with the pipeline's mip limit applied.
  void BindTexture(const MeshProgram& program, const Texture* texture) {
    glUniform1f(program.paintMask, texture && texture->AlphaIsPaintMask() && !texture->Pixels().empty() ? 1.0f : 0.0f);
    if (!texture || texture->Pixels().empty()) {
      glBindTexture(GL_TEXTURE_2D, white);
      lastBaseLevel = 0;
      return;
    }
    GpuTexture& gpu = textures[texture->GetInstanceID()];
    gpu.lastUsed = frame;
    // A changed picture is put into the same texture name, with its mip chain made again from the
    // new pixels.
    if (!gpu.texture || gpu.version != texture->Version()) {
      if (!gpu.texture) glGenTextures(1, &gpu.texture);
      glBindTexture(GL_TEXTURE_2D, gpu.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture->Pixels().data());
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      gpu.levels = MipLevels(texture->Width(), texture->Height());
      gpu.version = texture->Version();
    } else {
      glBindTexture(GL_TEXTURE_2D, gpu.texture);
    }
    // A texture always keeps its smallest level, however high the limit.
    lastBaseLevel = std::min(view.textureMipLimit, gpu.levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, lastBaseLevel);
  }

  // The weather a material is set to; a material without the values is dry.
  void SetWeatherUniforms(const MeshProgram& p, const MaterialPropertyValues* values) const {
    glUniform1f(p.snow, values ? std::clamp(values->GetFloat(snowId), 0.0f, 1.0f) : 0.0f);
    glUniform1f(p.wet, values ? std::clamp(values->GetFloat(rainId), 0.0f, 1.0f) : 0.0f);
  }

  // _Color wins over _BaseColor. With neither the result is white, which leaves the picture's own
  // colours.
  Color ColorOf(const MaterialPropertyValues& values) const {
    if (values.HasColor(colorId)) return values.GetColor(colorId);
    if (values.HasColor(baseColorId)) return values.GetColor(baseColorId);
    return Color::White();
  }

  // Every copy in one call: a matrix and a colour per copy in the instance buffer.
  void DrawInstanced(const DrawCall& call) {
    // Copies are drawn opaque and write depth, whatever the blend state the previous call left.
    FillInstances(call);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(Instanced().id);
    SetWeatherUniforms(Instanced(), call.properties);
    // One cube serves all the copies, picked from the call's own position and not from each
    // copy's.
    SetReflectionUniforms(Instanced(), call.properties, Vector3(call.localToWorld[3]));
    BindTexture(Instanced(), call.properties ? call.properties->GetTexture(mainTexId) : nullptr);
    GpuMesh& gpu = Upload(*call.mesh);
    DrawInstancesOf(gpu, call.instances.size());
    // Puts back the program that BeginView left in use, since a plain Draw after this sends its
    // uniforms without selecting one.
    glUseProgram(Plain().id);
  }

  // Sends only what differs between calls; target, program and view uniforms stand from BeginView.
  // A call without camera, mesh, indices or properties draws nothing.
  void Draw(const DrawCall& call) {
    if (!view.hasCamera || !call.mesh || call.mesh->Indices().empty() || !call.properties) return;
    if (!call.instances.empty()) {
      DrawInstanced(call);
      return;
    }
    const MaterialPropertyValues& values = *call.properties;
    const Color color = ColorOf(values);
    if (call.transparent) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // Depth is still tested, so opaque things in front hide the surface, but not written, so it
      // does not cut out transparent ones drawn later behind it. Every call sets blend and mask
      // anew, so the order of opaque and transparent calls leaves no stale state.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    const MeshProgram& p = Plain();
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(call.localToWorld));
    // The inverse transpose keeps normals square to the surface under uneven scaling: stretched by
    // 2 along x, the normal (1, 1, 0) becomes (0.5, 1, 0), which the fragment shader normalises.
    // It is worked out once per call here, while the instanced shader does it per vertex.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(call.localToWorld)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(p.color, color.r, color.g, color.b, color.a);
    SetWeatherUniforms(p, &values);
    SetReflectionUniforms(p, &values, Vector3(call.localToWorld[3]));
    BindTexture(p, values.GetTexture(mainTexId));
    GpuMesh& gpu = Upload(*call.mesh);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
  }

  // Stretches the world onto the target once a frame, before the interface.
  void ResolveWorld() {
    // DrawUi and EndFrame both call this. The flag makes a second interface list draw over the
    // first instead of having the world painted over it, and a frame without interface still
    // reaches the output.
    if (worldResolved) return;
    worldResolved = true;
    glDepthMask(GL_TRUE);
    const bool blurOn = RendererData::Shared().IsActive(RendererData::kBlurBackground);
    GLuint source = world.color;
    bool drawn = false;
    if (postThisFrame) {
      // Under a blur the graded picture is blurred; else it is graded straight onto the target.
      if (blurOn) {
        // A result of 0 means the grading could not be set up; the source then stays the ungraded
        // world, which is blurred instead.
        if (GLuint graded = post.ApplyToTexture(postSettings, world.color, world.width, world.height, frame))
          source = graded;
      } else {
        drawn = post.Apply(postSettings, world.color, world.width, world.height, OutputFramebuffer(), outWidth,
                           outHeight, frame);
      }
    }
    // The blur draws onto the output itself, so it is tried only when the grading has not already
    // done that.
    const bool blurred =
        !drawn && blurOn && blur.Apply(source, world.width, world.height, OutputFramebuffer(), outWidth, outHeight);
    // The fallback for a frame without passes and for passes that could not run: a straight copy
    // of the world. Equal sizes map texel to texel, so nearest copies exactly, while a scaled
    // world is smoothed.
    if (!drawn && !blurred) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, world.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, OutputFramebuffer());
      glBlitFramebuffer(0, 0, world.width, world.height, 0, 0, outWidth, outHeight, GL_COLOR_BUFFER_BIT,
                        world.width == outWidth && world.height == outHeight ? GL_NEAREST : GL_LINEAR);
    }
    // The passes and the blit leave other framebuffer bindings behind; the interface needs the
    // output at its full size.
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
    glViewport(0, 0, outWidth, outHeight);
  }

  // Finds the texture for an interface id, uploading it when new or changed. The list is searched
  // before the cache, so a list has to carry each texture it uses even if that was uploaded
  // earlier. An id not found is drawn white, with one warning.
  GLuint UiTextureFor(const UiDrawList& list, std::uint32_t id, bool& alphaOnly) {
    alphaOnly = false;
    if (id == 0) return white;
    const UiTexture* source = nullptr;
    for (const UiTexture* t : list.textures)
      if (t && t->id == id) {
        source = t;
        break;
      }
    const std::size_t bytesPerPixel = source && source->alphaOnly ? 1 : 4;
    // GL reads as many bytes as the size implies, so the pixels must match it exactly: 4 by 4
    // needs 64 bytes in colour and 16 alpha-only. Widening to size_t first keeps the product from
    // overflowing an int.
    if (!source || source->width <= 0 || source->height <= 0 ||
        source->pixels.size() != static_cast<std::size_t>(source->width) * source->height * bytesPerPixel) {
      if (!warnedUiTexture)
        Debug::LogWarning(engine::LogTag{"Render"},
                          fmt::format("interface texture {} is missing or malformed; drawn white", id));
      warnedUiTexture = true;
      return white;
    }
    alphaOnly = source->alphaOnly;
    GpuTexture& gpu = uiTextures[id];
    gpu.lastUsed = frame;
    if (gpu.texture && gpu.version == source->version) return gpu.texture;
    if (!gpu.texture) glGenTextures(1, &gpu.texture);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    // Alpha-only rows may be any number of bytes long, say 5. GL's default alignment of 4 would
    // look for the next row at byte 8 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, source->width, source->height, 0,
                 alphaOnly ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, source->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = source->version;
    return gpu.texture;
  }

  // A command whose indices leave the list would read past the buffers: it is skipped.
  bool CommandInRange(const UiDrawList& list, const UiDrawCommand& c) {
    // The sum is taken in 64 bits: in 32, first index 4294967295 with a count of 3 would wrap to 2
    // and pass as in range.
    bool ok = static_cast<std::uint64_t>(c.firstIndex) + c.indexCount <= list.indices.size();
    // Each index is checked against the vertices as well, so the cost grows with the number of
    // indices drawn.
    for (std::uint32_t i = 0; ok && i < c.indexCount; ++i) ok = list.indices[c.firstIndex + i] < list.vertices.size();
    if (!ok && !warnedUiRange)
      Debug::LogWarning(engine::LogTag{"Render"}, "interface command reaches outside its list; skipped");
    warnedUiRange = warnedUiRange || !ok;
    return ok;
  }

  // The world is resolved before the empty check, so even an empty list leaves it on the output.
  // State is set in full here because the world's draws leave depth testing on and blending as the
  // last call had it.
  void DrawUi(const UiDrawList& list) {
    ResolveWorld();
    if (list.commands.empty() || list.vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    const float sw = static_cast<float>(std::max(view.screenWidth, 1));
    const float sh = static_cast<float>(std::max(view.screenHeight, 1));
    glUniform2f(uScreen, sw, sh);
    glUniform1i(uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The whole list goes up once, and each command then draws its own range of it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    // Screen pixels may differ from the drawable's (a high-dpi window): scissors scale along.
    const float kx = static_cast<float>(outWidth) / sw, ky = static_cast<float>(outHeight) / sh;
    for (const UiDrawCommand& c : list.commands) {
      if (c.indexCount == 0 || !CommandInRange(list, c)) continue;
      // A negative clip width or height means no clipping. Zero is a real clip that hides
      // everything.
      if (c.clipW >= 0 && c.clipH >= 0) {
        glEnable(GL_SCISSOR_TEST);
        const int x = static_cast<int>(std::lround(c.clipX * kx));
        const int w = static_cast<int>(std::lround(c.clipW * kx));
        const int h = static_cast<int>(std::lround(c.clipH * ky));
        // Clips count from the top and glScissor from the bottom, so y is the clip's lower edge
        // turned over. On a 720-high screen with a 1440-high drawable, a clip at y 100 with height
        // 50 ends at 300, giving y 1140 and height 100.
        const int y = outHeight - static_cast<int>(std::lround((c.clipY + c.clipH) * ky));
        glScissor(x, y, std::max(w, 0), std::max(h, 0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      bool alphaOnly = false;
      glBindTexture(GL_TEXTURE_2D, UiTextureFor(list, c.texture, alphaOnly));
      glUniform1i(uAlphaOnly, alphaOnly ? 1 : 0);
      // With an index buffer bound, the last argument is a byte offset: first index 30 starts at
      // byte 120.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
    }
    // A scissor left on would also crop later clears and blits.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
  }

  void Evict() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      // Something last used in frame 100 is kept through frame 400 and freed in 401. All users
      // stamp the current frame before EndFrame gets here, so nothing drawn this frame can go.
      if (frame - it->second.lastUsed > kEvictAfterFrames) {
        FreeMesh(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    auto evictTextures = [&](auto& table) {
      for (auto it = table.begin(); it != table.end();) {
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
          glDeleteTextures(1, &it->second.texture);
          it = table.erase(it);
        } else {
          ++it;
        }
      }
    };
    evictTextures(textures);
    evictTextures(uiTextures);
  }

  // Resolves the world if no interface was drawn, then drops old uploads. An error reported here
  // may come from any GL call since the last check, not just from this function.
  void EndFrame() {
    ResolveWorld();
    glBindVertexArray(0);
    Evict();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !warnedGlError) {
      Debug::LogWarning(engine::LogTag{"Render"}, fmt::format("OpenGL error 0x{:x} this frame", error));
      warnedGlError = true;
    }
  }

  // Reads the finished output, so it belongs after EndFrame. For a window it reads the back
  // buffer, whose contents are undefined after a swap, so it has to come before that. Empty when
  // the context cannot be made current or no view has begun.
  std::optional<Image> ReadPixels() {
    if (!MakeCurrent() || outWidth <= 0 || outHeight <= 0) return std::nullopt;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, OutputFramebuffer());
    if (!egl) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Image flipped(outWidth, outHeight);
    glReadPixels(0, 0, outWidth, outHeight, GL_RGBA, GL_UNSIGNED_BYTE, flipped.rgba.data());
    // GL rows run from the bottom; the picture is opaque as the player sees it.
    Image image(outWidth, outHeight);
    const std::size_t row = static_cast<std::size_t>(outWidth) * 4;
    // Turns the rows over: at height 720, row 0 of the result is row 719 as GL gave it.
    for (int y = 0; y < outHeight; ++y) std::copy_n(flipped.At(0, outHeight - 1 - y), row, image.At(0, y));
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
  }
};

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// The struct frees no GL objects by itself, so Release runs here, while its context still exists.
GlRenderBackend::~GlRenderBackend() { _impl->Release(); }

std::unique_ptr<GlRenderBackend> GlRenderBackend::CreateOffscreen(std::string& whyNot) {
  auto impl = std::make_unique<Impl>();
  impl->egl = EglContext::Create(whyNot);
  if (!impl->egl) return nullptr;
  if (!impl->Init(whyNot)) {
    whyNot = "OpenGL does not start: " + whyNot;
    // Init may have made some objects before it failed; they are freed while the new context is
    // still there.
    impl->Release();
    return nullptr;
  }
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::CreateOffscreen() {
  std::string why;
  auto gl = CreateOffscreen(why);
  if (!gl) Debug::LogWarning(engine::LogTag{"Render"}, "no offscreen OpenGL: " + why);
  return gl;
}

// The window's context must be current on the calling thread before this and at every later use,
// as the backend never switches to it.
std::unique_ptr<GlRenderBackend> GlRenderBackend::CreateForCurrentContext(
    std::function<std::pair<int, int>()> drawableSize) {
  auto impl = std::make_unique<Impl>();
  impl->drawableSize = std::move(drawableSize);
  std::string why;
  // epoxy gives the version as major times ten plus minor, so 33 is 3.3. Testing it first keeps
  // Init from compiling 3.3 shaders on an older context.
  if (epoxy_gl_version() < 33 || !impl->Init(why)) {
    Debug::LogWarning(engine::LogTag{"Render"}, "the window's OpenGL cannot draw (needs 3.3 core) " + why);
    return nullptr;
  }
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

// Opens the frame and has to come before all its other calls. The number given ages the uploads
// and lets the post-processing judge its kept picture, so it should grow by one a frame. Shadows
// and grading are off again until asked for.
void GlRenderBackend::BeginFrame(std::int64_t frame) {
  _impl->MakeCurrent();
  _impl->frame = frame;
  _impl->shadowsThisFrame = false;
  _impl->postThisFrame = false;
}
void GlRenderBackend::BeginShadows(const ShadowSetup& shadows) { _impl->BeginShadows(shadows); }
void GlRenderBackend::BeginShadowCascade(int cascade) { _impl->BeginShadowCascade(cascade); }
void GlRenderBackend::DrawShadowCaster(const DrawCall& call) { _impl->DrawShadowCaster(call); }
int GlRenderBackend::ShaderVariantCount() const { return _impl->variantCount; }
// Capturing draws at once instead of queueing, so it needs the context BeginFrame made current.
void GlRenderBackend::CaptureReflectionProbe(const ProbeCapture& probe, const FrameView& frame,
                                             std::span<const DrawCall* const> opaque) {
  _impl->CaptureProbe(probe, frame, opaque);
}
void GlRenderBackend::ReleaseReflectionProbe(int probeId) {
  // Makes the context current itself, so a probe can be let go outside a frame. If that fails, the
  // cube stays listed.
  if (_impl->MakeCurrent()) _impl->probes.Forget(probeId);
}
std::size_t GlRenderBackend::ReflectionCubeCount() const { return _impl->probes.CubeCount(); }
void GlRenderBackend::BeginView(const FrameView& view) { _impl->BeginView(view); }
void GlRenderBackend::Draw(const DrawCall& call) { _impl->Draw(call); }
// Only records the settings; the grading happens when the world is resolved, so it may be called
// before or after the world's draws.
void GlRenderBackend::PostProcess(const PostProcessSettings& settings) {
  _impl->postThisFrame = true;
  _impl->postSettings = settings;
}
void GlRenderBackend::DrawUi(const UiDrawList& list) { _impl->DrawUi(list); }
void GlRenderBackend::EndFrame() { _impl->EndFrame(); }
std::optional<Image> GlRenderBackend::ReadPixels() { return _impl->ReadPixels(); }
std::string GlRenderBackend::GraphicsVendor() const { return _impl->vendor; }
std::string GlRenderBackend::GraphicsRenderer() const { return _impl->renderer; }
// glFinish returns once the device has carried out everything sent so far, which makes it costly
// in a running game.
void GlRenderBackend::WaitForFrame() {
  if (_impl->MakeCurrent()) glFinish();
}
std::pair<int, int> GlRenderBackend::WorldResolution() const { return {_impl->world.width, _impl->world.height}; }
// The mip level the last world draw started sampling from, 0 when it used the white texel.
int GlRenderBackend::LastTextureBaseLevel() const { return _impl->lastBaseLevel; }
std::size_t GlRenderBackend::UiTextureCount() const { return _impl->uiTextures.size(); }

// Never gives null: where offscreen GL cannot start, the reason is logged and the null backend
// takes its place, so callers need no check.
std::unique_ptr<RenderBackend> CreateHeadlessRenderBackend() {
  std::string why;
  if (auto gl = GlRenderBackend::CreateOffscreen(why)) return gl;
  Debug::LogWarning(engine::LogTag{"Render"},
                    "no offscreen OpenGL (" + why + "): drawing nothing, with the null backend");
  return std::make_unique<NullRenderBackend>();
}

}  // namespace engine::render
