/*
 * Tests property ids, materials, property blocks and material slots, first as plain values and
 * then as they arrive in the recorded draws. Materials and blocks take a property by name or by
 * the id that stands for the name. A renderer holds a row of material slots, and a block set on
 * the renderer or on one slot overrides the material's values when they are resolved, leaving the
 * material itself unchanged. Destroyed materials read as null at once, but are freed when the
 * frame ends.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

using namespace engine;
using namespace engine::render;

namespace {

TEST(Shader, PropertyIdsAreStablePerNameAndReadBack) {
  const int color = Shader::PropertyToID("_Color");
  const int emission = Shader::PropertyToID("_EmissionColor");
  EXPECT_NE(color, 0);
  EXPECT_NE(color, emission);
  // Asking again for a known name gives the same id, so callers can look an id up once and keep
  // it.
  EXPECT_EQ(Shader::PropertyToID("_Color"), color);
  EXPECT_EQ(Shader::PropertyName(emission), "_EmissionColor");
  EXPECT_EQ(Shader::PropertyName(0), "");
  EXPECT_EQ(Shader::PropertyName(-5), "");
}

TEST(Material, ValuesByNameAndByIdAreTheSameValues) {
  Material m("Body");
  const int snow = Shader::PropertyToID("_Snow");
  // Each value is set one way and read the other: _Snow by id and then by name, _Color and
  // _MainTex by name and then by id.
  m.SetFloat(snow, 1.0f);
  m.SetColor("_Color", Color(1, 0, 0, 1));
  Texture tex("Paint");
  m.SetTexture("_MainTex", &tex);

  EXPECT_EQ(m.GetFloat("_Snow"), 1.0f);
  EXPECT_EQ(m.GetColor(Shader::PropertyToID("_Color")), Color(1, 0, 0, 1));
  EXPECT_EQ(m.GetTexture(Shader::PropertyToID("_MainTex")), &tex);
  EXPECT_TRUE(m.HasProperty("_Snow"));
  // Kinds are kept apart, and unset values read as zero.
  EXPECT_FALSE(m.HasColor("_Snow"));
  EXPECT_EQ(m.GetFloat("_IsRaining"), 0.0f);
  // Zero covers the alpha too, so an unset colour reads as clear black and not as opaque black.
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 0, 0));
  EXPECT_EQ(m.GetTexture("_Other"), nullptr);
  m.SetFloat("_Snow", 0.5f);  // overwrite keeps one entry
  EXPECT_EQ(m.Floats().size(), 1u);
  EXPECT_EQ(m.GetFloat(snow), 0.5f);
}

class RenderTest : public engine::testing::WorldFixture {
 protected:
  NullRenderBackend& Backend() { return *World::Current().GetExtension<RenderSystem>().BackendAs<NullRenderBackend>(); }
};

TEST_F(RenderTest, CopiesAreIndependentAndDestroyedMaterialsReadAsNone) {
  Material* shared = Material::Create("Body");
  shared->SetColor("_Color", Color::Red());
  // The copy takes over the name and values but shares nothing afterwards: blue written to it
  // leaves the original red.
  Material* copy = Material::Instantiate(*shared);
  copy->SetColor("_Color", Color::Blue());

  EXPECT_NE(copy, shared);
  EXPECT_EQ(copy->Name(), "Body");
  EXPECT_EQ(shared->GetColor("_Color"), Color::Red());
  EXPECT_EQ(copy->GetColor("_Color"), Color::Blue());

  auto* r = GameObject::Create("car")->AddComponent<Renderer>();
  r->SetSharedMaterials({shared, copy});
  // Destroying takes effect in two stages. The copy counts as dead immediately and its slot reads
  // as null, while the system still owns 2 materials; the count falls to 1 after a frame has run.
  Object::Destroy(copy);
  EXPECT_FALSE(IsAlive(copy));
  // The dead material's slot stays as null instead of being removed, so the slots keep their
  // numbers.
  EXPECT_EQ(r->SharedMaterials(), (std::vector<Material*>{shared, nullptr}));
  EXPECT_EQ(World::Current().GetExtension<RenderSystem>().OwnedMaterialCount(), 2u);
  Frames(1);
  EXPECT_EQ(World::Current().GetExtension<RenderSystem>().OwnedMaterialCount(), 1u);  // freed at the end of the frame
}

TEST_F(RenderTest, SharedMaterialArrayIsACopyAndReplacesTheSlots) {
  Material a("A"), b("B"), c("C");
  auto* r = GameObject::Create("car")->AddComponent<Renderer>();
  // A new renderer has no slots, and asking for its first material then gives null.
  EXPECT_EQ(r->SharedMaterial(), nullptr);
  r->SetSharedMaterial(&a);  // makes slot 0
  EXPECT_EQ(r->MaterialCount(), 1);

  r->SetSharedMaterials({&a, &b});
  auto slots = r->SharedMaterials();
  slots[1] = &c;  // changing the copy changes nothing until it is given back
  EXPECT_EQ(r->SharedMaterialAt(1), &b);
  r->SetSharedMaterials(slots);
  EXPECT_EQ(r->SharedMaterialAt(1), &c);
  // Reading a slot outside the row, past the end or negative, gives null and does not throw.
  EXPECT_EQ(r->SharedMaterialAt(2), nullptr);
  EXPECT_EQ(r->SharedMaterialAt(-1), nullptr);
  // Replaces slot 0 alone: {a, c} becomes {b, c}.
  r->SetSharedMaterial(&b);
  EXPECT_EQ(r->SharedMaterials(), (std::vector<Material*>{&b, &c}));
}

TEST_F(RenderTest, PropertyBlocksWholeAndPerSlot) {
  Material body("Body");
  body.SetColor("_Color", Color::White());
  body.SetFloat("_Snow", 0.0f);
  auto* r = GameObject::Create("car")->AddComponent<Renderer>();
  // Both slots share one material, so any difference between them below comes from the blocks.
  r->SetSharedMaterials({&body, &body});

  MaterialPropertyBlock whole;
  whole.SetFloat("_Snow", 1.0f);
  r->SetPropertyBlock(whole);
  MaterialPropertyBlock slot1;
  slot1.SetColor("_Color", Color::Red());
  r->SetPropertyBlock(slot1, 1);

  MaterialPropertyBlock out;
  out.SetFloat("_Stale", 3.0f);
  r->GetPropertyBlock(out);
  EXPECT_FALSE(out.HasFloat("_Stale"));  // out is replaced, not added to
  EXPECT_EQ(out.GetFloat("_Snow"), 1.0f);
  // Slot 0 has no block of its own and reports an empty one. The whole block is not reported here,
  // although it does apply to slot 0 when its values are resolved.
  r->GetPropertyBlock(out, 0);
  EXPECT_TRUE(out.IsEmpty());
  r->GetPropertyBlock(out, 1);
  EXPECT_EQ(out.GetColor("_Color"), Color::Red());

  // The shared material never changes; slot 1's block takes the place of the whole block.
  EXPECT_EQ(body.GetColor("_Color"), Color::White());
  EXPECT_EQ(r->ResolvedProperties(0).GetFloat("_Snow"), 1.0f);
  EXPECT_EQ(r->ResolvedProperties(0).GetColor("_Color"), Color::White());
  EXPECT_EQ(r->ResolvedProperties(1).GetColor("_Color"), Color::Red());
  // Slot 1's block holds only _Color. The whole block's _Snow of 1 is not merged in, so the value
  // falls through to the material's 0.
  EXPECT_EQ(r->ResolvedProperties(1).GetFloat("_Snow"), 0.0f);

  r->SetPropertyBlock(MaterialPropertyBlock{}, 1);  // an empty block clears the slot
  // With its own block cleared, slot 1 comes under the whole block again, and _Snow goes from 0 to
  // 1.
  EXPECT_EQ(r->ResolvedProperties(1).GetFloat("_Snow"), 1.0f);
  r->SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_FALSE(r->HasPropertyBlock());
  // Writing to a negative slot throws, unlike reading a material there, which gives null.
  EXPECT_THROW(r->SetPropertyBlock(whole, -1), ArgumentError);
}

TEST_F(RenderTest, NullBackendRecordsWhatEachEnabledSlotWasDrawnWith) {
  Material body("Body"), glass("Glass");
  body.SetColor("_Color", Color::White());
  auto* go = GameObject::Create("car");
  auto* r = go->AddComponent<Renderer>();
  r->SetSharedMaterials({&body, nullptr, &glass});
  MaterialPropertyBlock block;
  block.SetColor("_EmissionColor", Color::Yellow());
  r->SetPropertyBlock(block, 2);
  auto* hidden = GameObject::Create("hidden")->AddComponent<Renderer>();
  hidden->SetSharedMaterial(&body);
  hidden->SetEnabled(false);

  Frames(2);
  auto& backend = Backend();
  EXPECT_EQ(backend.FramesRendered(), 2);
  ASSERT_EQ(backend.LastFrameDraws().size(), 2u);  // the empty slot and the disabled renderer draw nothing
  // Slots keep their number even when one before them is empty: glass is the second draw but is
  // found as slot 2.
  const auto* draw = backend.FindDraw(r, 2);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->material.Get(), &glass);
  EXPECT_EQ(draw->properties.GetColor("_EmissionColor"), Color::Yellow());
  // Without a block on slot 0, the recorded properties are the material's own.
  EXPECT_EQ(backend.FindDraw(r, 0)->properties.GetColor("_Color"), Color::White());
  EXPECT_EQ(backend.FindDraw(hidden), nullptr);

  go->SetActive(false);
  Frames(1);
  // The record covers the last frame only, so switching the object off empties it, while the frame
  // count goes on from 2 to 3.
  EXPECT_TRUE(backend.LastFrameDraws().empty());
  EXPECT_EQ(backend.FramesRendered(), 3);
}

}  // namespace
