#include "engine/render/gl_render_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/egl_context.h"
#include "engine/render/gl_blur_pass.h"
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

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// The same for many copies of one mesh in one call: each copy's matrix and colour come with it.
const char* kMeshInstancedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aInstanceColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vUv = aUv;
  vColor = aColor * aInstanceColor;
  gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
  vec4 base = uColor * vColor * texture(uMainTex, vUv);
  float lambert = max(dot(normalize(vNormal), uToLight), 0.0);
  outColor = vec4(base.rgb * (uAmbient + uLightColor * lambert), base.a);
}
)";

const char* kUiVertex = R"(#version 330 core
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

const char* kUiFragment = R"(#version 330 core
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

GLuint Compile(GLenum kind, const char* source, std::string& log) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
    log += text;
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& log) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetProgramInfoLog(program, sizeof(text), nullptr, text);
    log += text;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

int MipLevels(int w, int h) {
  int levels = 1;
  while ((w | h) >> levels) ++levels;
  return levels;
}

std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s && *s ? s : "-";
}

}  // namespace

struct GlRenderBackend::Impl {
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t version = 0;
    std::int64_t lastUsed = 0;
  };
  struct GpuTexture {
    GLuint texture = 0;
    std::uint64_t version = 0;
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

  GLuint meshProgram = 0, uiProgram = 0, instancedProgram = 0;
  GLint instViewProjection = -1, instMainTex = -1, instToLight = -1, instLightColor = -1, instAmbient = -1,
        instColor = -1;
  GLuint instanceVbo = 0;
  std::vector<float> instanceData;  // kept between frames: a steady frame does not allocate
  GLint uModel = -1, uViewProjection = -1, uNormalMatrix = -1, uColor = -1, uMainTex = -1, uToLight = -1,
        uLightColor = -1, uAmbient = -1;
  GLint uScreen = -1, uTexture = -1, uAlphaOnly = -1;
  GLuint white = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;

  Target world;   // the world at render scale, colour texture + depth
  Target output;  // headless: the screen-sized picture; window: unused (framebuffer 0)

  GlBlurPass blur;  // the BlurBackground feature

  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<int, GpuTexture> textures;              // by texture instance id
  std::unordered_map<std::uint32_t, GpuTexture> uiTextures;  // by interface texture id

  FrameView view;
  std::int64_t frame = 0;
  Matrix4x4 viewProjection{1.0f};
  bool worldResolved = false;  // the world has been stretched onto the target this frame
  int lastBaseLevel = 0;
  int outWidth = 0, outHeight = 0;
  bool warnedUiRange = false, warnedUiTexture = false, warnedGlError = false;

  const int colorId = Shader::PropertyToID("_Color");
  const int baseColorId = Shader::PropertyToID("_BaseColor");
  const int mainTexId = Shader::PropertyToID("_MainTex");

  bool MakeCurrent() { return !egl || egl->MakeCurrent(); }

  bool Init(std::string& error) {
    vendor = GlString(GL_VENDOR);
    renderer = GlString(GL_RENDERER);
    meshProgram = Link(kMeshVertex, kMeshFragment, error);
    uiProgram = Link(kUiVertex, kUiFragment, error);
    instancedProgram = Link(kMeshInstancedVertex, kMeshFragment, error);
    if (!meshProgram || !uiProgram || !instancedProgram) return false;
    instViewProjection = glGetUniformLocation(instancedProgram, "uViewProjection");
    instMainTex = glGetUniformLocation(instancedProgram, "uMainTex");
    instToLight = glGetUniformLocation(instancedProgram, "uToLight");
    instLightColor = glGetUniformLocation(instancedProgram, "uLightColor");
    instAmbient = glGetUniformLocation(instancedProgram, "uAmbient");
    instColor = glGetUniformLocation(instancedProgram, "uColor");
    glGenBuffers(1, &instanceVbo);
    uModel = glGetUniformLocation(meshProgram, "uModel");
    uViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
    uNormalMatrix = glGetUniformLocation(meshProgram, "uNormalMatrix");
    uColor = glGetUniformLocation(meshProgram, "uColor");
    uMainTex = glGetUniformLocation(meshProgram, "uMainTex");
    uToLight = glGetUniformLocation(meshProgram, "uToLight");
    uLightColor = glGetUniformLocation(meshProgram, "uLightColor");
    uAmbient = glGetUniformLocation(meshProgram, "uAmbient");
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
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
  }

  void Release() {
    if (!MakeCurrent()) return;
    for (auto& [id, m] : meshes) FreeMesh(m);
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.texture);
    for (auto& [id, t] : uiTextures) glDeleteTextures(1, &t.texture);
    FreeTarget(world);
    FreeTarget(output);
    blur.Release();
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &uiIbo);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteProgram(meshProgram);
    glDeleteProgram(instancedProgram);
    glDeleteBuffers(1, &instanceVbo);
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
    t = Target{};
  }

  // (Re)makes a target of the size asked; depth only for the world.
  static void Ensure(Target& t, int w, int h, bool withDepth) {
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

  void BeginView(const FrameView& v) {
    view = v;
    worldResolved = false;
    if (egl) {
      outWidth = std::max(view.screenWidth, 1);
      outHeight = std::max(view.screenHeight, 1);
      Ensure(output, outWidth, outHeight, false);
    } else {
      auto [w, h] = drawableSize ? drawableSize() : std::pair<int, int>(view.screenWidth, view.screenHeight);
      outWidth = std::max(w, 1);
      outHeight = std::max(h, 1);
    }
    const int ww = std::max(1, static_cast<int>(std::lround(outWidth * view.renderScale)));
    const int wh = std::max(1, static_cast<int>(std::lround(outHeight * view.renderScale)));
    Ensure(world, ww, wh, true);

    glBindFramebuffer(GL_FRAMEBUFFER, world.fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, world.width, world.height);
    glDepthMask(GL_TRUE);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int vx = static_cast<int>(std::lround(view.rectX * world.width));
    const int vy = static_cast<int>(std::lround(view.rectY * world.height));
    glViewport(vx, vy, std::max(1, static_cast<int>(std::lround(view.rectWidth * world.width))),
               std::max(1, static_cast<int>(std::lround(view.rectHeight * world.height))));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // ribbons are seen from both sides
    viewProjection = view.projection * view.view;

    glUseProgram(meshProgram);
    glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vector3 toLight = -Vec3::Normalized(view.lightDirection);
    glUniform3f(uToLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(uLightColor, view.lightColor.r, view.lightColor.g, view.lightColor.b);
    glUniform3f(uAmbient, view.ambientColor.r, view.ambientColor.g, view.ambientColor.b);
    glUniform1i(uMainTex, 0);
    glUseProgram(instancedProgram);
    glUniformMatrix4fv(instViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(instToLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(instLightColor, view.lightColor.r, view.lightColor.g, view.lightColor.b);
    glUniform3f(instAmbient, view.ambientColor.r, view.ambientColor.g, view.ambientColor.b);
    glUniform1i(instMainTex, 0);
    glUniform4f(instColor, 1, 1, 1, 1);
    glUseProgram(meshProgram);
    glActiveTexture(GL_TEXTURE0);
  }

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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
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
  void BindTexture(const Texture* texture) {
    if (!texture || texture->Pixels().empty()) {
      glBindTexture(GL_TEXTURE_2D, white);
      lastBaseLevel = 0;
      return;
    }
    GpuTexture& gpu = textures[texture->GetInstanceID()];
    gpu.lastUsed = frame;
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

  Color ColorOf(const MaterialPropertyValues& values) const {
    if (values.HasColor(colorId)) return values.GetColor(colorId);
    if (values.HasColor(baseColorId)) return values.GetColor(baseColorId);
    return Color::White();
  }

  // Every copy in one call: a matrix and a colour per copy in the instance buffer.
  void DrawInstanced(const DrawCall& call) {
    instanceData.clear();
    for (const DrawInstance& instance : call.instances) {
      const float* m = glm::value_ptr(instance.localToWorld);
      instanceData.insert(instanceData.end(), m, m + 16);
      const Color c = instance.properties ? ColorOf(*instance.properties) : Color::White();
      instanceData.insert(instanceData.end(), {c.r, c.g, c.b, c.a});
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(instancedProgram);
    BindTexture(call.properties ? call.properties->GetTexture(mainTexId) : nullptr);
    GpuMesh& gpu = Upload(*call.mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    constexpr GLsizei kStride = 20 * sizeof(float);
    for (GLuint c = 0; c < 5; ++c) {
      glEnableVertexAttribArray(4 + c);
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(c * 4 * sizeof(float))));
      glVertexAttribDivisor(4 + c, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(call.instances.size()));
    for (GLuint c = 0; c < 5; ++c) {
      glVertexAttribDivisor(4 + c, 0);
      glDisableVertexAttribArray(4 + c);
    }
    glUseProgram(meshProgram);
  }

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
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(call.localToWorld));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(call.localToWorld)));
    glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(uColor, color.r, color.g, color.b, color.a);
    BindTexture(values.GetTexture(mainTexId));
    GpuMesh& gpu = Upload(*call.mesh);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
  }

  // Stretches the world onto the target once a frame, before the interface.
  void ResolveWorld() {
    if (worldResolved) return;
    worldResolved = true;
    glDepthMask(GL_TRUE);
    const bool blurred = RendererData::Shared().IsActive(RendererData::kBlurBackground) &&
                         blur.Apply(world.color, world.width, world.height, OutputFramebuffer(), outWidth, outHeight);
    if (!blurred) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, world.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, OutputFramebuffer());
      glBlitFramebuffer(0, 0, world.width, world.height, 0, 0, outWidth, outHeight, GL_COLOR_BUFFER_BIT,
                        world.width == outWidth && world.height == outHeight ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
    glViewport(0, 0, outWidth, outHeight);
  }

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
    bool ok = static_cast<std::uint64_t>(c.firstIndex) + c.indexCount <= list.indices.size();
    for (std::uint32_t i = 0; ok && i < c.indexCount; ++i) ok = list.indices[c.firstIndex + i] < list.vertices.size();
    if (!ok && !warnedUiRange)
      Debug::LogWarning(engine::LogTag{"Render"}, "interface command reaches outside its list; skipped");
    warnedUiRange = warnedUiRange || !ok;
    return ok;
  }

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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    // Screen pixels may differ from the drawable's (a high-dpi window): scissors scale along.
    const float kx = static_cast<float>(outWidth) / sw, ky = static_cast<float>(outHeight) / sh;
    for (const UiDrawCommand& c : list.commands) {
      if (c.indexCount == 0 || !CommandInRange(list, c)) continue;
      if (c.clipW >= 0 && c.clipH >= 0) {
        glEnable(GL_SCISSOR_TEST);
        const int x = static_cast<int>(std::lround(c.clipX * kx));
        const int w = static_cast<int>(std::lround(c.clipW * kx));
        const int h = static_cast<int>(std::lround(c.clipH * ky));
        const int y = outHeight - static_cast<int>(std::lround((c.clipY + c.clipH) * ky));
        glScissor(x, y, std::max(w, 0), std::max(h, 0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      bool alphaOnly = false;
      glBindTexture(GL_TEXTURE_2D, UiTextureFor(list, c.texture, alphaOnly));
      glUniform1i(uAlphaOnly, alphaOnly ? 1 : 0);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
  }

  void Evict() {
    for (auto it = meshes.begin(); it != meshes.end();) {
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
    for (int y = 0; y < outHeight; ++y) std::copy_n(flipped.At(0, outHeight - 1 - y), row, image.At(0, y));
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
  }
};

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

GlRenderBackend::~GlRenderBackend() { _impl->Release(); }

std::unique_ptr<GlRenderBackend> GlRenderBackend::CreateOffscreen(std::string& whyNot) {
  auto impl = std::make_unique<Impl>();
  impl->egl = EglContext::Create(whyNot);
  if (!impl->egl) return nullptr;
  if (!impl->Init(whyNot)) {
    whyNot = "OpenGL does not start: " + whyNot;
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

std::unique_ptr<GlRenderBackend> GlRenderBackend::CreateForCurrentContext(
    std::function<std::pair<int, int>()> drawableSize) {
  auto impl = std::make_unique<Impl>();
  impl->drawableSize = std::move(drawableSize);
  std::string why;
  if (epoxy_gl_version() < 33 || !impl->Init(why)) {
    Debug::LogWarning(engine::LogTag{"Render"}, "the window's OpenGL cannot draw (needs 3.3 core) " + why);
    return nullptr;
  }
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

void GlRenderBackend::BeginFrame(std::int64_t frame) {
  _impl->MakeCurrent();
  _impl->frame = frame;
}
void GlRenderBackend::BeginView(const FrameView& view) { _impl->BeginView(view); }
void GlRenderBackend::Draw(const DrawCall& call) { _impl->Draw(call); }
void GlRenderBackend::DrawUi(const UiDrawList& list) { _impl->DrawUi(list); }
void GlRenderBackend::EndFrame() { _impl->EndFrame(); }
std::optional<Image> GlRenderBackend::ReadPixels() { return _impl->ReadPixels(); }
std::string GlRenderBackend::GraphicsVendor() const { return _impl->vendor; }
std::string GlRenderBackend::GraphicsRenderer() const { return _impl->renderer; }
void GlRenderBackend::WaitForFrame() {
  if (_impl->MakeCurrent()) glFinish();
}
std::pair<int, int> GlRenderBackend::WorldResolution() const { return {_impl->world.width, _impl->world.height}; }
int GlRenderBackend::LastTextureBaseLevel() const { return _impl->lastBaseLevel; }
std::size_t GlRenderBackend::UiTextureCount() const { return _impl->uiTextures.size(); }

std::unique_ptr<RenderBackend> CreateHeadlessRenderBackend() {
  std::string why;
  if (auto gl = GlRenderBackend::CreateOffscreen(why)) return gl;
  Debug::LogWarning(engine::LogTag{"Render"},
                    "no offscreen OpenGL (" + why + "): drawing nothing, with the null backend");
  return std::make_unique<NullRenderBackend>();
}

}  // namespace engine::render
