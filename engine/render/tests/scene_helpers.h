/*
 * Builds small scenes, interface commands and a test texture for the render tests. The scene
 * helpers each create a game object, place or turn it, and return the component they added, so a
 * test can go on changing it. The interface helpers only work on plain data that the caller holds.
 */
#pragma once
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw_list.h"

namespace render_test {

using namespace engine;
using namespace engine::render;

// The colour goes into a property block and not into the material, so shapes sharing one material
// can still differ in colour. Without a material the renderer gets no slots, and the frame draws
// it with the plain material.
inline Renderer* AddShape(const char* name, std::shared_ptr<Mesh> mesh, const Vector3& at, const Color& color,
                          Material* material = nullptr) {
  auto* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(at);
  auto* r = go->AddComponent<Renderer>();
  r->SetMesh(std::move(mesh));
  if (material) r->SetSharedMaterial(material);
  MaterialPropertyBlock block;
  block.SetColor("_Color", color);
  r->SetPropertyBlock(block);
  return r;
}

// Takes a point to look at, not a direction. The view runs along lookAt - at, so the two points
// must differ; from (0, 2, -10) to the origin it is (0, -2, 10).
inline camera::Camera* AddCamera(const Vector3& at, const Vector3& lookAt) {
  auto* go = GameObject::Create("Main Camera");
  go->SetTag(camera::Camera::MainCameraTag);
  go->GetTransform()->SetPosition(at);
  go->GetTransform()->SetRotation(Quat::LookRotation(lookAt - at));
  return go->AddComponent<camera::Camera>();
}

inline Light* AddSun(const Vector3& euler) {
  auto* go = GameObject::Create("Sun");
  go->GetTransform()->SetEulerAngles(euler);
  return go->AddComponent<Light>();
}

// Ground, a road ribbon with a bend, a red box car, a blue sphere, a camera behind the car.
inline void BuildStreetScene() {
  AddShape("Ground", Mesh::Plane(60, 60), {0, 0, 0}, Color(0.35f, 0.55f, 0.3f));
  // The road lies 0.01 above the ground, because two surfaces at the same height would flicker
  // through each other.
  AddShape("Road", Mesh::Ribbon({{0, 0.01f, -10}, {0, 0.01f, 6}, {4, 0.01f, 16}, {12, 0.01f, 22}}, 4.0f), {0, 0, 0},
           Color(0.25f, 0.25f, 0.28f));
  AddShape("Car", Mesh::CarBody({1.8f, 1.4f, 4.2f}), {0, 0, 0}, Color(0.85f, 0.1f, 0.1f));
  AddShape("Ball", Mesh::Sphere(1.5f), {3.5f, 0.75f, 3}, Color(0.15f, 0.3f, 0.9f));
  AddCamera({-3.5f, 3.5f, -8}, {0.5f, 0.6f, 2});
  AddSun({50, -30, 0});
}

// Adds a command for the indices appended since `first`.
inline void AddCommand(UiDrawList& list, std::uint32_t first, std::uint32_t texture, float cx = 0, float cy = 0,
                       float cw = -1, float ch = -1) {
  UiDrawCommand c;
  c.texture = texture;
  c.firstIndex = first;
  // Covers everything from `first` to the end of the list: 12 indices with first = 6 give a count
  // of 6. The shapes must be added before the command, and `first` must not exceed the size, or
  // the unsigned subtraction wraps to a huge count.
  c.indexCount = static_cast<std::uint32_t>(list.indices.size()) - first;
  c.clipX = cx, c.clipY = cy, c.clipW = cw, c.clipH = ch;
  list.commands.push_back(c);
}

// A ring-shaped coverage texture, as a glyph atlas holds glyphs.
inline UiTexture RingTexture(std::uint32_t id, int size) {
  UiTexture t;
  t.id = id;
  t.width = t.height = size;
  t.alphaOnly = true;
  t.version = 1;
  // One byte per pixel, as the texture holds coverage only.
  t.pixels.resize(static_cast<std::size_t>(size) * size);
  // The middle in pixel coordinates, 31.5 for a size of 64. It also serves as the radius to divide
  // by, so size has to be at least 2.
  const float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the middle, with 1 at the centre of an edge and about 1.41 in a corner.
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
      // Coverage is full at d = 0.7 and falls to zero 1/6 to either side, so the ring runs from
      // about 0.53 to 0.87. At d = 0.6 it is 1 - 0.1 * 6 = 0.4, which gives the ring soft edges.
      const float coverage = std::clamp(1.0f - std::fabs(d - 0.7f) * 6.0f, 0.0f, 1.0f);
      t.pixels[static_cast<std::size_t>(y) * size + x] = static_cast<std::uint8_t>(coverage * 255);
    }
  return t;
}

}  // namespace render_test
