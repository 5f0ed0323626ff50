/*
 * Rebuilds one triangle list per frame for rain, snow and frost and hands it to the render system.
 * A hook after late update runs Frame, which has Build refill the list from the screen size and
 * unscaled clock, then passes on its address, or null when nothing is drawn. Drops and flakes keep
 * no state between frames: each position comes from its index, fixed noise and the time, so equal
 * inputs give an equal picture. The render system is given a pointer to a member here, so the
 * destructor has to withdraw it.
 */
#include "engine/render/screen_weather.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine::render {

namespace {

// A fixed pseudo-random number in 0 ... 1 for each (index, salt): the same drops every run.
float Noise(int index, int salt) {
  // Unsigned arithmetic wraps, so the mixing is well defined for every index and salt.
  std::uint32_t x = static_cast<std::uint32_t>(index) * 0x9E3779B1u + static_cast<std::uint32_t>(salt) * 0x85EBCA77u;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // 24 bits fit a float exactly, and dividing by 2^24 keeps the result below 1.
  return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

std::uint32_t Rgba(std::uint32_t rgb, float alpha) {
  // Adding 0.5 rounds to the nearest step: 0.78 gives 199.4, cut to 199.
  const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
  return (rgb << 8) | a;
}

// A quad of four corners, each with its own colour.
void AddQuad(UiDrawList& list, const float (&xy)[8], const std::uint32_t (&rgba)[4]) {
  // Indices count from the vertices already in the list, so it must be read before the four
  // corners are pushed.
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  for (int i = 0; i < 4; ++i) list.vertices.push_back({xy[i * 2], xy[i * 2 + 1], 0.5f, 0.5f, rgba[i]});
  list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A line of the given width from a to b, its colour fading from ca to cb.
void AddLine(UiDrawList& list, float ax, float ay, float bx, float by, float width, std::uint32_t ca,
             std::uint32_t cb) {
  const float dx = bx - ax, dy = by - ay;
  // The floor avoids a division by zero when both ends coincide.
  const float len = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
  const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
  AddQuad(list, {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny}, {ca, cb, cb, ca});
}

}  // namespace

ScreenWeather::ScreenWeather(World& world) : _world(&world) {
  _hook = world.AddHook(LoopHook::PostLateUpdate, HookOrder::Default, [this] { Frame(); });
}

ScreenWeather::~ScreenWeather() {
  _world->RemoveHook(_hook);
  // Withdraws the pointer only if it is still this list, so a list set by someone else stays in
  // place.
  if (auto* render = _world->FindExtension<RenderSystem>(); render && render->GetScreenEffectDrawList() == &_list)
    render->SetScreenEffectDrawList(nullptr);
}

void ScreenWeather::Frame() {
  Build(Screen::Width(), Screen::Height(), Time::UnscaledTime());
  auto& render = _world->GetExtension<RenderSystem>();
  render.SetScreenEffectDrawList(_list.commands.empty() ? nullptr : &_list);
}

void ScreenWeather::Build(int width, int height, double seconds) {
  _list.Clear();
  // The list is cleared before this return, so a screen without area shows nothing instead of the
  // last picture.
  if (width <= 0 || height <= 0) return;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  if (_frost) AddFrost(w, h);
  if (_rain.Drawn()) AddRain(w, h, seconds);
  if (_snow.Drawn()) AddSnow(w, h, seconds);
  // An effect can be on and still add nothing: 160 drops at intensity 0.002 round to 0.
  if (_list.indices.empty()) return;
  UiDrawCommand all;
  all.indexCount = static_cast<std::uint32_t>(_list.indices.size());
  _list.commands.push_back(all);
}

// Slanted streaks, fading towards their top, falling fast.
void ScreenWeather::AddRain(float w, float h, double t) {
  const int count = static_cast<int>(std::lround(kMaxDrops * std::clamp(_rain.intensity, 0.0f, 1.0f)));
  const float scale = h / 720.0f;
  for (int i = 0; i < count; ++i) {
    const float length = (28 + 40 * Noise(i, 1)) * scale;
    const float speed = h * (1.3f + 0.9f * Noise(i, 2));
    // Each drop loops over h + length, so it enters and leaves out of sight: with h 720 and length
    // 40, fall runs from -40 to just under 720. The sum and fmod are done in double, which keeps
    // motion smooth when t is large.
    const float fall = static_cast<float>(std::fmod(Noise(i, 3) * (h + length) + t * speed, h + length)) - length;
    const float slant = 0.22f * length;
    // Starting up to one slant left of the picture lets the leaning streaks cover the left edge
    // too.
    const float x = Noise(i, 4) * (w + slant) - slant;
    const float alpha = (0.25f + 0.3f * Noise(i, 5)) * _rain.intensity;
    AddLine(_list, x, fall, x + slant, fall + length, (1.2f + 1.2f * Noise(i, 6)) * scale, Rgba(0xC8D8F0, 0),
            Rgba(0xDCE8FF, alpha));
  }
}

// Small bright diamonds drifting down and sideways.
void ScreenWeather::AddSnow(float w, float h, double t) {
  const int count = static_cast<int>(std::lround(kMaxFlakes * std::clamp(_snow.intensity, 0.0f, 1.0f)));
  const float scale = h / 720.0f;
  for (int i = 0; i < count; ++i) {
    // Multiplying the noise by itself favours small flakes: 0.5 gives 3.125 before scaling, not
    // 4.25.
    const float size = (2.0f + 4.5f * Noise(i, 11) * Noise(i, 11)) * scale;
    const float speed = h * (0.07f + 0.14f * Noise(i, 12));
    const float y = static_cast<float>(std::fmod(Noise(i, 13) * (h + 2 * size) + t * speed, h + 2 * size)) - size;
    const float sway = 18 * scale * static_cast<float>(std::sin(t * (0.6 + Noise(i, 14)) + 6.2832 * Noise(i, 15)));
    // Sway can push a flake left of 0 and fmod keeps the sign, so w is added first; the flake then
    // reappears at the right.
    const float x = std::fmod(Noise(i, 16) * w + sway + w, w);
    const std::uint32_t c = Rgba(0xFFFFFF, (0.55f + 0.4f * Noise(i, 17)) * _snow.intensity);
    AddQuad(_list, {x, y - size, x + size, y, x, y + size, x - size, y}, {c, c, c, c});
  }
}

// Icy rims along the edges, thickest in the corners, with crystal needles growing inwards.
void ScreenWeather::AddFrost(float w, float h) {
  const float band = 0.2f * std::min(w, h);
  const std::uint32_t edge = Rgba(0xE4F0FA, 0.78f), inner = Rgba(0xE4F0FA, 0);
  // Four trapezoids share their slanted corner edges, so the rim has no gaps or overlaps; it fades
  // to clear at the inner side.
  AddQuad(_list, {0, 0, w, 0, w - band, band, band, band}, {edge, edge, inner, inner});
  AddQuad(_list, {w, h, 0, h, band, h - band, w - band, h - band}, {edge, edge, inner, inner});
  AddQuad(_list, {0, h, 0, 0, band, band, band, h - band}, {edge, edge, inner, inner});
  AddQuad(_list, {w, 0, w, h, w - band, h - band, w - band, band}, {edge, edge, inner, inner});
  const float scale = std::min(w, h) / 720.0f;
  for (int i = 0; i < 90; ++i) {
    // Along one of the four edges, pointing roughly inwards.
    const int side = i % 4;
    const float along = Noise(i, 21);
    const float length = (30 + 110 * Noise(i, 22) * Noise(i, 22)) * scale;
    // At most 0.7 radians either way from straight inwards, so the cosine stays positive and no
    // needle points out of the picture.
    const float angle = (Noise(i, 23) - 0.5f) * 1.4f;
    float x = 0, y = 0, dx = 0, dy = 0;
    switch (side) {
      case 0: x = along * w, y = 0, dx = std::sin(angle), dy = std::cos(angle); break;
      case 1: x = along * w, y = h, dx = std::sin(angle), dy = -std::cos(angle); break;
      case 2: x = 0, y = along * h, dx = std::cos(angle), dy = std::sin(angle); break;
      default: x = w, y = along * h, dx = -std::cos(angle), dy = std::sin(angle); break;
    }
    const float ex = x + dx * length, ey = y + dy * length;
    AddLine(_list, x, y, ex, ey, 1.6f * scale, Rgba(0xFFFFFF, 0.7f), Rgba(0xFFFFFF, 0.05f));
    // Two side needles halfway along.
    const float mx = x + dx * length * 0.5f, my = y + dy * length * 0.5f;
    for (const float turn : {0.7f, -0.7f}) {
      const float c = std::cos(turn), s = std::sin(turn);
      // Turns the needle's direction by 0.7 radians to each side; the side needles get 35% of its
      // length.
      const float sx = dx * c - dy * s, sy = dx * s + dy * c;
      AddLine(_list, mx, my, mx + sx * length * 0.35f, my + sy * length * 0.35f, 1.1f * scale, Rgba(0xFFFFFF, 0.5f),
              Rgba(0xFFFFFF, 0.02f));
    }
  }
}

}  // namespace engine::render
