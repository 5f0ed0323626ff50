/*
 * Covers the attribute that describes how a field is looked up, and the pass that fills such
 * fields from an object tree. Components list their fields in DeclareSetRefs, the fixture
 * registers those lists, and ResolveSetRefs walks a tree and counts fields as filled, kept or
 * missing. The search can go by object name, component type or both, and can start some levels
 * above the component.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "foundation/utilities/set_ref_attribute.h"

using namespace engine;
using namespace foundation::utilities;

namespace {

class Image : public Component {};
class Button : public Component {};

// Carries annotated fields only, like the game's sample components.
class SetRefTest : public Component {
 public:
  // The four fields mix Ref handles with raw pointers, and components with a Transform and a
  // GameObject, so one resolve covers each supported form used here.
  Ref<Image> _testImage;
  Button* _testButton = nullptr;
  Ref<Transform> _testTransform;
  GameObject* _content = nullptr;

  static void DeclareSetRefs(SetRefFields<SetRefTest>& refs) {
    refs.Add("_testImage", &SetRefTest::_testImage, SetRefAttribute("Image_Test", SetRefAttribute::Type<Image>()));
    // Gives a type but no name, so any object carrying a Button matches, whatever it is called.
    refs.Add("_testButton", &SetRefTest::_testButton, SetRefAttribute(SetRefAttribute::Type<Button>()));
    refs.Add("_testTransform", &SetRefTest::_testTransform, SetRefAttribute("Transform_Test"));
    refs.Add("_content", &SetRefTest::_content, SetRefAttribute("Content"));
  }
};

class SetRefTest2 : public Component {
 public:
  Ref<Transform> _targetTransform;
  static void DeclareSetRefs(SetRefFields<SetRefTest2>& refs) {
    // The search starts two levels above the component's own object, so Target may be a relative
    // instead of a descendant.
    refs.Add("_targetTransform", &SetRefTest2::_targetTransform, SetRefAttribute(2, "Target"));
  }
};

// Inherits its base's declared field.
class DerivedSetRefTest2 : public SetRefTest2 {};

}  // namespace

namespace {

TEST(SetRefAttribute, ConstructorsClampAndLeaveTheParentEmpty) {
  // The offset is held to 0..100 and the width to at least 0: 150 becomes 100 and -3 becomes 0.
  // Below, an offset of -4 becomes 0.
  SetRefAttribute up(150, "Target", -3.0f);
  EXPECT_EQ(up.RootOffset(), 100);
  EXPECT_EQ(up.FieldWidthOffset(), 0.0f);
  EXPECT_EQ(up.ObjectName(), "Target");
  EXPECT_FALSE(up.GetComponentType().has_value());
  EXPECT_EQ(SetRefAttribute(-4, "Target").RootOffset(), 0);

  SetRefAttribute typed(SetRefAttribute::Type<Button>(), 5.0f);
  EXPECT_EQ(typed.ObjectName(), "");
  EXPECT_EQ(typed.FieldWidthOffset(), 5.0f);
  EXPECT_EQ(typed.GetComponentType()->type, std::type_index(typeid(Button)));
  EXPECT_EQ(typed.RootOffset(), 0);

  // NaN passes through the lower bound unchanged, unlike a negative width.
  SetRefAttribute named("Handle", SetRefAttribute::Type<Image>(), NAN);
  EXPECT_TRUE(std::isnan(named.FieldWidthOffset()));
  for (const SetRefAttribute& a : {up, typed, named, SetRefAttribute("Content")}) EXPECT_EQ(a.ParentName(), "");
}

class SetRefResolve : public engine::testing::WorldFixture {
 protected:
  SetRefResolve() {
    // Must precede ResolveSetRefs, which learns a component's fields from this registration.
    RegisterSetRefs<SetRefTest>("SetRefTest");
    RegisterSetRefs<SetRefTest2>("SetRefTest2");
  }
  GameObject* Child(GameObject* parent, const char* name) { return GameObject::Create(name, parent->GetTransform()); }
};

TEST_F(SetRefResolve, FillsDeclaredFieldsFromTheTreeIncludingInactiveParts) {
  // panel
  //   Group (inactive)
  //     Image_Test [Image]   <- deeper, must lose to the direct child below
  //     Content
  //   Image_Test [Image]
  //   Buttons
  //     Ok [Button]
  //   Transform_Test
  auto* panel = GameObject::Create("panel");
  auto* test = panel->AddComponent<SetRefTest>();
  // Created before the direct Image_Test child, so a depth-first search would meet the deeper
  // image first and fail the check below.
  auto* group = Child(panel, "Group");
  auto* deepImage = Child(group, "Image_Test")->AddComponent<Image>();
  auto* content = Child(group, "Content");
  auto* image = Child(panel, "Image_Test")->AddComponent<Image>();
  auto* button = Child(Child(panel, "Buttons"), "Ok")->AddComponent<Button>();
  auto* transformTest = Child(panel, "Transform_Test");
  // Content lies inside this group, so the search has to enter inactive objects to fill all four
  // fields.
  group->SetActive(false);

  SetRefResult result = ResolveSetRefs(*panel);
  EXPECT_EQ(result.filled, 4);
  EXPECT_EQ(result.missing, 0);
  EXPECT_EQ(test->_testImage.Get(), image);
  EXPECT_NE(test->_testImage.Get(), deepImage);
  EXPECT_EQ(test->_testButton, button);
  EXPECT_EQ(test->_testTransform.Get(), transformTest->GetTransform());
  EXPECT_EQ(test->_content, content);

  // A second pass keeps what is there.
  result = ResolveSetRefs(*panel);
  // Fields that already hold a reference count as kept and are not searched again.
  EXPECT_EQ(result.kept, 4);
  EXPECT_EQ(result.filled, 0);
}

TEST_F(SetRefResolve, StartsRootOffsetLevelsUpAndReportsWhatIsMissing) {
  // car / Body / Mesh [SetRefTest2 + derived], car / Target; the search starts two levels up.
  auto* car = GameObject::Create("car");
  auto* target = Child(car, "Target");
  auto* mesh = Child(Child(car, "Body"), "Mesh");
  auto* a = mesh->AddComponent<SetRefTest2>();
  // Only the base class is registered; the derived component is still filled through the
  // declaration it inherits.
  auto* b = mesh->AddComponent<DerivedSetRefTest2>();
  auto* lonely = Child(car, "Lonely")->AddComponent<SetRefTest>();

  SetRefResult result = ResolveSetRefs(*car);
  // Two levels up from Mesh is Body, then car, and Target is a direct child of car.
  EXPECT_EQ(a->_targetTransform.Get(), target->GetTransform());
  EXPECT_EQ(b->_targetTransform.Get(), target->GetTransform());
  EXPECT_EQ(result.filled, 2);
  // Lonely has no children and its search starts at itself, so none of its four fields finds a
  // match.
  EXPECT_EQ(result.missing, 4);  // every field of the lonely component
  EXPECT_EQ(lonely->_content, nullptr);
  EXPECT_TRUE(
      log.Contains(LogType::Warning, "[SetRef] SetRefTest._content on 'Lonely': found no object named 'Content'"));

  // Resolving a subtree never climbs above the given root.
  a->_targetTransform.Reset();
  auto* body = mesh->GetTransform()->Parent()->GetGameObject();
  // The climb from Mesh wants to reach car but stops at Body, the given root. Target is outside
  // that subtree, so the cleared field stays empty.
  result = ResolveSetRefs(*body);
  EXPECT_EQ(a->_targetTransform.Get(), nullptr);
}

}  // namespace
