/*
 * Turns the characters of a text label into seven-segment meshes on a row of renderers. Segments
 * maps a character to a bit mask, BuildGlyph makes a mesh of boxes from the mask, and Glyph keeps
 * the results in one table shared by all displays. LateUpdate compares the label with the
 * characters it last showed and swaps meshes only when they differ.
 */
#include "vehicle/dashboard/dashboard_digits.h"

#include <algorithm>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace vehicle::dashboard {
namespace {

using engine::Vector3;
using engine::render::Mesh;

// Seven segments: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
enum : unsigned { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

unsigned Segments(char c) {
  // Indexed by the digit's value: '1' lights B and C, which is 2 | 4 = 6, and '7' adds A for 7.
  static constexpr unsigned kDigits[10] = {A | B | C | D | E | F, B | C,         A | B | D | E | G,
                                           A | B | C | D | G,     B | C | F | G, A | C | D | F | G,
                                           A | C | D | E | F | G, A | B | C,     A | B | C | D | E | F | G,
                                           A | B | C | D | F | G};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  switch (c) {
    case 'R': return E | G;  // a small "r", as gear displays show it
    case 'N': return A | B | C | E | F;
    case '-': return G;
    default: return 0;
  }
}

std::shared_ptr<Mesh> BuildGlyph(unsigned segments) {
  auto mesh = std::make_shared<Mesh>();
  constexpr float w = DashboardDigits::kWidth, h = DashboardDigits::kHeight;
  constexpr float s = 0.0035f, depth = 0.002f;
  // An upright covers half the height, so two of them stacked make one side of the character.
  const Vector3 across(w, s, depth), upright(s, h * 0.5f, depth);
  const struct {
    unsigned bit;
    Vector3 size, at;
  } parts[] = {
      {A, across, {0, h * 0.5f, 0}},  {B, upright, {w * 0.5f, h * 0.25f, 0}},   {C, upright, {w * 0.5f, -h * 0.25f, 0}},
      {D, across, {0, -h * 0.5f, 0}}, {E, upright, {-w * 0.5f, -h * 0.25f, 0}}, {F, upright, {-w * 0.5f, h * 0.25f, 0}},
      {G, across, {0, 0, 0}}};
  for (const auto& p : parts)
    if (segments & p.bit) mesh->Append(*Mesh::Box(p.size), p.at);
  return mesh;
}

}  // namespace

const std::shared_ptr<Mesh>& DashboardDigits::Glyph(char c) {
  static const std::array<std::shared_ptr<Mesh>, 128> glyphs = [] {
    std::array<std::shared_ptr<Mesh>, 128> all;
    const std::shared_ptr<Mesh> blank = BuildGlyph(0);
    for (int i = 0; i < 128; ++i) {
      const unsigned segments = Segments(static_cast<char>(i));
      // Characters without segments share one blank mesh, so their pictures compare equal as
      // pointers.
      all[static_cast<std::size_t>(i)] = segments ? BuildGlyph(segments) : blank;
    }
    return all;
  }();
  // A plain char may be signed, so a byte such as 0xC3 could become a negative index. As unsigned
  // it is 195, past the table, and takes the blank at 0.
  const auto index = static_cast<unsigned char>(c);
  return glyphs[index < 128 ? index : 0];
}

void DashboardDigits::RemapReferences(const engine::ObjectMap& map) {
  map.Remap(text);
  for (auto& d : digits) map.Remap(d);
}

// The pictures are made with the first car, not in a frame of the race.
void DashboardDigits::OnCreated() {
  Component::OnCreated();
  (void)Glyph(' ');
}

void DashboardDigits::LateUpdate() {
  const engine::ui::Text* label = text.Get();
  if (!label) return;
  const std::string& shown = label->GetText();
  const int length = static_cast<int>(std::min(shown.size(), _shown.size()));
  // _shownLength starts at -1, which no label length equals, so even an empty label gets its
  // blanks written on the first pass.
  if (length == _shownLength && std::equal(shown.begin(), shown.begin() + length, _shown.begin())) return;
  std::copy_n(shown.begin(), length, _shown.begin());
  _shownLength = length;
  // Right-aligned: the last character on the last renderer, blanks before the number.
  const int slots = static_cast<int>(digits.size());
  for (int i = 0; i < slots; ++i) {
    engine::render::Renderer* r = digits[static_cast<std::size_t>(i)].Get();
    if (!r) continue;
    // With three renderers, "7" gives -2, -1 and 0, so two blanks and then the 7; "1234" gives 1,
    // 2 and 3, which shows "234".
    const int at = length - slots + i;
    r->SetMesh(Glyph(at >= 0 ? _shown[static_cast<std::size_t>(at)] : ' '));
  }
}

}  // namespace vehicle::dashboard
