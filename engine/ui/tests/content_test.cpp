/*
 * Checks that interface components read their stored fields by name, repair values out of range,
 * and that text set from a character buffer respects its bounds. Load takes the path of stored
 * content: it finds the type in the registry, creates an object, reads the JSON into it and
 * attaches it to a new game object. The tests then look at the getters and the captured log.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/tests/ui_test_helpers.h"

namespace engine::ui {
namespace {

using engine::serialization::Json;
using engine::serialization::TypeRegistry;

class ContentTest : public engine::testing::WorldFixture {
 protected:
  template <class T>
  T* Load(const char* typeName, const char* json) {
    const auto* entry = TypeRegistry::Instance().Find(typeName);
    if (!entry) {
      ADD_FAILURE() << typeName << " is not registered";
      return nullptr;
    }
    // The object is filled while obj still owns it and before it joins a game object.
    auto obj = entry->create();
    entry->read(*obj, Json::parse(json));
    auto* raw = dynamic_cast<T*>(obj.get());
    // On a type mismatch obj has not been released yet, so it still frees the object.
    if (!raw) return nullptr;
    // Ownership passes to the unique_ptr built on the next line; without the release there would
    // be two owners.
    obj.release();
    return static_cast<T*>(GameObject::Create("Loaded")->AddComponent(std::unique_ptr<Component>(raw)));
  }
};

TEST_F(ContentTest, InterfaceComponentsLoadTheirFieldsByName) {
  auto* rt = Load<RectTransform>("Engine.UI.RectTransform",
                                 R"({"_anchorMin":{"x":0,"y":0},"_anchorMax":{"x":1,"y":0},"_pivot":{"x":0.5,"y":0},)"
                                 R"("_anchoredPosition":{"x":0,"y":12},"_sizeDelta":{"x":-40,"y":80}})");
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->AnchorMax(), Vector2(1, 0));
  EXPECT_EQ(rt->SizeDelta(), Vector2(-40, 80));

  auto* image =
      Load<Image>("Image", R"({"_color":{"r":1,"g":0,"b":0,"a":0.5},"_raycastTarget":false,"_fillAmount":4})");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0.5f));
  EXPECT_FALSE(image->RaycastTarget());
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);  // out of range in the file: brought into 0 … 1

  auto* slider = Load<Slider>("Engine.UI.Slider",
                              R"({"_interactable":false,"_minValue":1,"_maxValue":5,"_value":9,"_wholeNumbers":true})");
  ASSERT_NE(slider, nullptr);
  EXPECT_FALSE(slider->Interactable());
  // The stored 9 lies above the stored maximum of 5 and ends at 5.
  EXPECT_FLOAT_EQ(slider->Value(), 5.0f);

  auto* text = Load<Text>("Engine.UI.Text", R"({"_text":"GO!","_fontSize":48,"_richText":false})");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "GO!");
  EXPECT_FALSE(text->RaycastTarget());  // labels let the pointer through unless told otherwise
}

// Each bad field falls back and warns on its own.
TEST_F(ContentTest, ABrokenScalerFallsBackWithAWarning) {
  auto* scaler = Load<CanvasScaler>("Engine.UI.CanvasScaler",
                                    R"({"_uiScaleMode":1,"_scaleFactor":0,"_referenceResolution":{"x":0,"y":1080}})");
  ASSERT_NE(scaler, nullptr);
  // One zero component replaces the whole resolution; the valid 1080 is not kept.
  EXPECT_EQ(scaler->ReferenceResolution(), Vector2(800, 600));
  EXPECT_FLOAT_EQ(scaler->ConstantScaleFactor(), 1.0f);
  EXPECT_TRUE(log.Contains(LogType::Warning, "reference resolution"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "scale factor"));
  // Screen points are divided by the canvas scale, so it has to stay above zero.
  EXPECT_GT(scaler->ScaleFactorFor({1920, 1080}), 0.0f);
}

TEST_F(ContentTest, SetCharArrayTakesARangeAndRejectsOneOutside) {
  auto* text = GameObject::Create("Label")->AddComponent<Text>();
  const char buffer[] = {'1', '2', '3', '4', '5', 'x'};
  // The last two arguments are start and length: three characters from index 1.
  text->SetCharArray(buffer, 6, 1, 3);
  EXPECT_EQ(text->GetText(), "234");
  text->SetCharArray(buffer, 6, 0, 0);
  EXPECT_EQ(text->GetText(), "");
  // Start 4 is inside the buffer, but 4 + 3 = 7 runs past its 6 characters.
  EXPECT_THROW(text->SetCharArray(buffer, 6, 4, 3), ArgumentError);
  EXPECT_THROW(text->SetCharArray(buffer, 6, -1, 2), ArgumentError);
  EXPECT_THROW(text->SetCharArray(nullptr, 0, 0, 1), ArgumentError);
}

}  // namespace
}  // namespace engine::ui
