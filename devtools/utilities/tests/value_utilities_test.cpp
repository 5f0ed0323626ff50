/*
 * Checks the small value helpers: capturing and applying transform poses, the debug palette,
 * vector conversions and the test for scene files. The pose and scene tests use a world fixture
 * with a parent and child, while the palette and conversion tests are pure arithmetic and need no
 * world. Expected values are exact, so the inputs are chosen to survive the sums without rounding.
 */
#include <gtest/gtest.h>

#include "devtools/utilities/value_utilities.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"

namespace devtools::utilities {
namespace {

using Flags = TransformDataHolder::FlagsEnum;
using Space = TransformDataHolder::Space;

// The parent is moved but neither turned nor scaled, so the child's local (1, 2, 3) is (11, 2, 3)
// in the world. That difference in x is what tells the two spaces apart in the tests.
class ValueUtilitiesTest : public engine::testing::WorldFixture {
 protected:
  ValueUtilitiesTest() {
    parent = engine::GameObject::Create("Parent")->GetTransform();
    parent->SetPosition({10, 0, 0});
    child = engine::GameObject::Create("Child", parent)->GetTransform();
    child->SetLocalPosition({1, 2, 3});
    child->SetLocalScale({2, 2, 2});
  }
  engine::Transform* parent = nullptr;
  engine::Transform* child = nullptr;
};

// The flags value 3 lacks the scale bit 4, so the captured scale stays at its zero default. The
// same flags guard the writing; without that, the target's scale of 5 would become zero.
TEST_F(ValueUtilitiesTest, CapturingPositionAndRotationLeavesTheScaleAlone) {
  TransformDataHolder holder(child, Space::Local, Flags::PositionAndRotation);
  EXPECT_EQ(holder.LocalScale(), engine::Vector3(0.0f));
  engine::Transform* target = engine::GameObject::Create("Target")->GetTransform();
  target->SetLocalScale({5, 5, 5});
  holder.ApplyTo(target, Space::Local);
  EXPECT_EQ(target->LocalPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(target->LocalScale(), engine::Vector3(5, 5, 5));
}

TEST_F(ValueUtilitiesTest, WorldValuesAppliedLocallyAreNotConverted) {
  TransformDataHolder holder(child, Space::World, Flags::All);
  EXPECT_EQ(holder.Position(), engine::Vector3(11, 2, 3));
  EXPECT_EQ(holder.LocalScale(), engine::Vector3(2, 2, 2));
  // Placed under the same moved parent on purpose: the world value 11 goes in as a local one,
  // which puts the object at x = 21 in the world.
  engine::Transform* other = engine::GameObject::Create("Other", parent)->GetTransform();
  holder.ApplyTo(other, Space::Local);
  EXPECT_EQ(other->LocalPosition(), engine::Vector3(11, 2, 3));
  EXPECT_EQ(other->LocalScale(), engine::Vector3(2, 2, 2));
  // Without the rotation flag the rotation is the all-zero quaternion.
  TransformDataHolder positionOnly(child, Space::Local, Flags::Position);
  EXPECT_EQ(positionOnly.Rotation(), engine::Quaternion(0, 0, 0, 0));
}

// The two ends fail differently: a null source throws from the constructor, as there is nothing to
// hold, while a null target is logged and the call returns normally.
TEST_F(ValueUtilitiesTest, MissingTransforms) {
  EXPECT_THROW(TransformDataHolder(nullptr, Space::Local, Flags::All), engine::ArgumentError);
  TransformDataHolder({1, 2, 3}, engine::Quaternion(1, 0, 0, 0)).ApplyTo(nullptr, Space::World);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "target is null"));
}

TEST(DebugColorPaletteTest, ColoursWrapAroundTheSixteen) {
  EXPECT_EQ(DebugColorPalette::GetColor(0, 0), engine::Color(1, 0, 0, 0.3f));
  EXPECT_EQ(DebugColorPalette::GetColor(5, 1), engine::Color(1, 0, 0, 0.3f));  // index 16 -> 0
  EXPECT_EQ(DebugColorPalette::GetColor(1, 2), engine::Color(1, 0, 1, 0.3f));  // index 5
  // 3 * 5 + 0 = 15 is the last entry, the highest index reached without wrapping.
  EXPECT_EQ(DebugColorPalette::GetColor(5, 0), engine::Color(0.6f, 0.4f, 0.2f, 0.3f));
  // The default is opaque black, unlike the palette entries with their alpha of 0.3.
  EXPECT_EQ(DebugColorPalette::DefaultColor, engine::Color(0, 0, 0, 1));
}

// The fractions used are exact in both float and double, so plain equality holds in either
// direction.
TEST(CommonExtensionsTest, VectorConversions) {
  EXPECT_EQ(CommonExtensions::ToVector2XZ({1, 2, 3}), engine::Vector2(1, 3));
  EXPECT_EQ(CommonExtensions::ToVector3(glm::dvec3(1.5, -2.0, 3.25)), engine::Vector3(1.5f, -2.0f, 3.25f));
  EXPECT_EQ(CommonExtensions::ToDoubleVector({0.5f, 1, 2}), glm::dvec3(0.5, 1, 2));
}

TEST_F(ValueUtilitiesTest, SceneReferencesAcceptOnlySceneFiles) {
  // The cast names the object overload explicitly; that one refuses whatever it is given, a live
  // transform included.
  EXPECT_FALSE(AssetReferenceScene::ValidateAsset(static_cast<const engine::Object*>(child)));
  EXPECT_TRUE(AssetReferenceScene::ValidateAsset("maps/CoastalHighway/CoastalHighway.json"));
  // The suffix is right here, so the refusal has to come from opening or reading the file. The
  // .png below is refused on its name, before a file is opened.
  EXPECT_FALSE(AssetReferenceScene::ValidateAsset("resources/RuntimeUISettings.json"));
  EXPECT_FALSE(AssetReferenceScene::ValidateAsset("maps/CoastalHighway/CoastalHighway.png"));
  EXPECT_FALSE(AssetReferenceScene::ValidateAsset("nowhere/missing.json"));
  const AssetReferenceScene reference("90188a7fe8205c4d2c09c8b9d9579f3a");
  EXPECT_TRUE(reference.RuntimeKeyIsValid());
}

}  // namespace
}  // namespace devtools::utilities
