/*
 * Takes one lamp group through its state changes and checks what happens to each kind of part. The
 * fixture mixes usable parts with a null renderer, a missing material slot and a flare entry
 * without a flare, so an applied SetStatus also runs the branches that skip. Counters subscribed
 * to both events tell an applied change from an ignored one.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "engine/testing/world_fixture.h"
#include "traffic/lights/types.h"
#include "traffic/lights/vehicle_light_definition.h"

using namespace engine;
using traffic::lights::LensFlare;
using traffic::lights::LensFlareData;
using traffic::lights::VehicleLightDefinition;
using Status = VehicleLightDefinition::Status;

namespace {

class LightsTest : public engine::testing::WorldFixture {
 protected:
  LightsTest() {
    traffic::lights::RegisterLightsTypes();
    lamp = GameObject::Create("Lamp")->AddComponent<render::Renderer>();
    lens = GameObject::Create("Lens");
    bulb = lens->AddComponent<render::Renderer>();
    bulb->SetSharedMaterial(render::Material::Create("Bulb"));
    dim = GameObject::Create("Dim")->AddComponent<LensFlare>();
    cut = GameObject::Create("Cut")->AddComponent<LensFlare>();
    def.lightsOnObjects.emplace_back(lamp);
    def.lightsOnObjects.emplace_back();  // missing: skipped
    def.emissionMaterials.emplace_back(bulb, 0);
    def.emissionMaterials.emplace_back(bulb, 3);  // no such slot: skipped
    // The first entry keeps the default ChangeIntensity (1.0 on, 0.1 off), so dim stays enabled
    // throughout; cut is toggled instead and its intensity is left alone.
    LensFlareData a;
    a.lensFlare = dim;
    LensFlareData b;
    b.lensFlare = cut;
    b.methodType = LensFlareData::MethodType::EnableOrDisable;
    def.lensFlares = {a, b, LensFlareData{}};
    onSub = def.onLightTurnedOn.SubscribeScoped([this] { ++ons; });
    offSub = def.onLightTurnedOff.SubscribeScoped([this] { ++offs; });
  }
  Color Emission() const {
    render::MaterialPropertyBlock block;
    bulb->GetPropertyBlock(block, 0);
    return block.GetColor(VehicleLightDefinition::EmissionColorId());
  }

  render::Renderer* lamp = nullptr;
  GameObject* lens = nullptr;
  render::Renderer* bulb = nullptr;
  LensFlare* dim = nullptr;
  LensFlare* cut = nullptr;
  VehicleLightDefinition def;
  int ons = 0, offs = 0;
  // Declared after def and the counters, so destroyed before the events they subscribe to and the
  // counts their handlers change.
  Subscription onSub, offSub;
};

}  // namespace

TEST_F(LightsTest, OffOnANewGroupDoesNothingUnlessForced) {
  // A new group already holds Off, so this returns early and the lamp stays enabled as created;
  // only force brings the parts into line.
  def.SetStatus(Status::Off, false);
  EXPECT_EQ(offs, 0);
  EXPECT_TRUE(lamp->IsEnabled());
  def.SetStatus(Status::Off, true);
  EXPECT_EQ(offs, 1);
  EXPECT_FALSE(lamp->IsEnabled());
  EXPECT_EQ(Emission(), Color(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(dim->intensity, 0.1f);
  EXPECT_FALSE(cut->IsEnabled());
}

TEST_F(LightsTest, OnShowsTheLampsLightsTheMaterialsWithoutCopyingAndRaisesOnce) {
  render::Material* shared = bulb->SharedMaterial();
  def.SetStatus(Status::On, false);
  def.SetStatus(Status::On, false);
  EXPECT_EQ(ons, 1);
  EXPECT_EQ(def.GetStatus(), Status::On);
  EXPECT_TRUE(lamp->IsEnabled());
  EXPECT_EQ(Emission(), Color(1, 1, 1, 1));
  EXPECT_EQ(bulb->SharedMaterial(), shared);
  EXPECT_FLOAT_EQ(dim->intensity, 1.0f);
  EXPECT_TRUE(cut->IsEnabled());
}

TEST_F(LightsTest, OnlyMeshesAndMaterialsCountAsVisuals) {
  EXPECT_TRUE(def.HasVisuals());
  // A fresh group is needed because def has already cached its answer.
  VehicleLightDefinition flaresOnly;
  flaresOnly.lensFlares.push_back({});
  EXPECT_FALSE(flaresOnly.HasVisuals());
}
