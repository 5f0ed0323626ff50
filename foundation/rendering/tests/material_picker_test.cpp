/*
 * Exercises a material picker, which names one material slot of one renderer, from three sides:
 * its answers when the target cannot be used, its colour writes through a property block, and its
 * stored form inside a component. The fixture builds one renderer with a known slot layout, and
 * the tests address those slots by number. The test types are registered in the fixture's
 * constructor because the prefab test names them by "$type" in its JSON. The colour test reads its
 * results back from the renderer, so it covers the effect of a write as well as the picker's own
 * answers.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/rendering/material_picker_for_renderer.h"

using namespace engine;
using namespace engine::render;
using foundation::rendering::MaterialPickerForRenderer;

namespace {

// A renderer that content can name, and a component that stores a picker as the car's lights do.
class PaintedRenderer : public Renderer {};
class Lamp : public Component {
 public:
  MaterialPickerForRenderer picker;
  template <class V>
  void VisitFields(V& v) {
    v("picker", picker);
  }
};

}  // namespace

ENGINE_TYPE_NAME(PaintedRenderer, "Tests.Utilities.PaintedRenderer");
ENGINE_TYPE_NAME(Lamp, "Tests.Utilities.Lamp");
namespace {
// Googletest builds a new fixture for each test, so this can run repeatedly in one process and
// registration has to accept types it already holds.
void RegisterTestTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<PaintedRenderer, Lamp>(); }
}  // namespace

namespace {

class MaterialPickerTest : public engine::testing::WorldFixture {
 protected:
  MaterialPickerTest() {
    RegisterTestTypes();
    renderer = GameObject::Create("car")->AddComponent<Renderer>();
    // Slot 0 is body, slot 1 is glass and slot 2 is empty, so 3 is the first index past the end.
    // Both materials are members and already constructed when this body runs.
    renderer->SetSharedMaterials({&body, &glass, nullptr});
  }
  Material body{"Body"};
  Material glass{"Glass"};
  Renderer* renderer;
  const int emission = Shader::PropertyToID("_EmissionColor");
};

TEST_F(MaterialPickerTest, InvalidPickersDoNothing) {
  Material gone("Gone");
  auto* other = GameObject::Create("other")->AddComponent<Renderer>();
  other->SetSharedMaterials({&gone});
  Object::Destroy(&gone);
  auto* destroyed = GameObject::Create("destroyed")->AddComponent<Renderer>();
  destroyed->SetSharedMaterial(&body);

  struct Case {
    const char* what;
    MaterialPickerForRenderer picker;
  };
  // The pickers are built while the last renderer is still alive, so that case is a picker that
  // loses its target afterwards. The material in the other renderer was destroyed earlier, after
  // it had been put in its slot.
  std::vector<Case> cases{
      {"unconfigured", {}},          {"slot -1", {renderer, -1}},        {"slot past the end", {renderer, 3}},
      {"empty slot", {renderer, 2}}, {"destroyed material", {other, 0}}, {"destroyed renderer", {destroyed, 0}}};
  Object::DestroyImmediate(destroyed);
  for (Case& c : cases) {
    // Starts non-null, so the null check below proves that a failed IsValid clears its output.
    Material* m = &body;
    EXPECT_FALSE(c.picker.IsValid(m)) << c.what;
    EXPECT_EQ(m, nullptr) << c.what;
    EXPECT_EQ(c.picker.GetMaterialAsShared(), nullptr) << c.what;
    EXPECT_EQ(c.picker.PropertyBlock(), nullptr) << c.what;
    c.picker.SetMaterialColorWithMPB(emission, Color::Red());
  }
  // Slots -1, 3 and 2 were tried on this renderer; none of those colour writes may leave a block
  // behind.
  EXPECT_FALSE(renderer->HasPropertyBlock());
}

TEST_F(MaterialPickerTest, ColoursOneSlotThroughOneRememberedBlock) {
  MaterialPropertyBlock whole;
  whole.SetFloat("_Snow", 1.0f);
  // Set before the picker's first write, because the slot's block is expected to take over _Snow
  // when it begins.
  renderer->SetPropertyBlock(whole);

  MaterialPickerForRenderer picker(renderer, 1);
  Material* m = nullptr;
  ASSERT_TRUE(picker.IsValid(m));
  EXPECT_EQ(m, &glass);
  EXPECT_EQ(picker.GetMaterialAsShared(), &glass);

  picker.SetMaterialColorWithMPB(emission, Color::Red());
  MaterialPropertyBlock* first = picker.PropertyBlock();
  picker.SetMaterialColorWithMPB(Shader::PropertyToID("_Color"), Color::Blue());
  // Compares addresses: writing a second property must reuse the same block object.
  EXPECT_EQ(picker.PropertyBlock(), first);

  MaterialPropertyBlock slot;
  renderer->GetPropertyBlock(slot, 1);
  EXPECT_EQ(slot.GetColor(emission), Color::Red());  // earlier writes stay in the block
  EXPECT_EQ(slot.GetColor("_Color"), Color::Blue());
  EXPECT_EQ(slot.GetFloat("_Snow"), 1.0f);  // started from the whole-renderer block
  EXPECT_FALSE(renderer->ResolvedProperties(0).HasColor(emission));
  EXPECT_FALSE(glass.HasColor(emission));  // the shared material is untouched
}

TEST_F(MaterialPickerTest, APickerIsStoredWithItsComponentAsRendererAndSlot) {
  auto tree = serialization::Json::parse(R"({
    "name": "Car",
    "components": [{"$type": "Tests.Utilities.Lamp", "picker": {"renderer": {"$ref": "Car/Body"}, "materialIndex": 1}}],
    "children": [{"name": "Body", "components": [{"$type": "Tests.Utilities.PaintedRenderer"}]}]
  })");
  std::string error;
  auto prefab = assets::Prefab::FromJson(tree, &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* car = prefab->Instantiate();
  auto* lamp = car->GetComponent<Lamp>();
  ASSERT_NE(lamp, nullptr);
  auto* bodyRenderer = car->GetTransform()->Find("Body")->GetGameObject()->GetComponent<Renderer>();
  ASSERT_NE(bodyRenderer, nullptr);
  EXPECT_EQ(lamp->picker.Renderer(), bodyRenderer);
  EXPECT_EQ(lamp->picker.MaterialIndex(), 1);
  // The materials arrive after the prefab was instantiated, yet slot 1 yields glass, so the slot
  // must be looked up when asked and not at load time.
  bodyRenderer->SetSharedMaterials({&body, &glass});
  EXPECT_EQ(lamp->picker.GetMaterialAsShared(), &glass);

  // Written back: the renderer by its path in the tree and the slot; no block.
  const serialization::Json stored = serialization::ToJson(*lamp);
  EXPECT_EQ(stored["picker"]["materialIndex"], 1);
  // The instantiated root carries a "(Clone)" suffix, so the written path differs from the
  // "Car/Body" that was read.
  EXPECT_EQ(stored["picker"]["renderer"]["$ref"], "Car(Clone)/Body");
  EXPECT_EQ(stored["picker"].size(), 2u);

  // A picker stored without a slot stays unconfigured.
  MaterialPickerForRenderer fresh;
  serialization::Populate(serialization::Json::parse(R"({"renderer": null})"), fresh);
  EXPECT_EQ(fresh.MaterialIndex(), -1);
  EXPECT_FALSE(fresh.IsValid());
}

}  // namespace
