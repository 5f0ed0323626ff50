/*
 * Runs the tutorial popups from the "Screens/TutorialPopups" prefab in a simulated world and
 * checks what a player would see and touch. The fixture registers the types, sets the resolution,
 * instantiates the prefab and runs one frame; the tests then pick a popup from
 * TutorialPopupReferences::Popups(), show it, advance frames or seconds, and read its labels,
 * colours, canvas group and character track. Buttons are driven in two ways: by invoking their
 * click event directly, or by scripted taps that go through the event system. The time scale is
 * shared by the whole process, so the fixture puts it back after a test that froze it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/types.h"
#include "ui/common/resource_prefab.h"
#include "ui/common/types.h"
#include "ui/popups/types.h"
#include "ui/tutorial_popups/tutorial_character.h"
#include "ui/tutorial_popups/tutorial_popup_references.h"
#include "ui/tutorial_popups/tutorial_popups.h"
#include "ui/tutorial_popups/types.h"

namespace ui::tutorial_popups {
namespace {

namespace golden = engine::render::testing;
using popups::PopupType;

// The shipped tutorial popups, from content, on a 1280x720 screen.
class TutorialPopupsTest : public engine::testing::WorldFixture {
 protected:
  // Registration comes before Instantiate because the prefab's components are made from registered
  // types. The resolution is also set first, so the canvas is built for the screen that the tap
  // positions and golden images assume.
  TutorialPopupsTest() {
    engine::render::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    ui::common::RegisterCommonTypes();
    popups::RegisterPopupsTypes();
    RegisterTutorialPopupsTypes();
    engine::Screen::SetResolution(1280, 720);
    engine::GameObject* root = ui::common::ResourcePrefabs::Instantiate("Screens/TutorialPopups");
    // If the prefab does not load, references stays null, and the first test reports that with its
    // ASSERT_NE. Find() and the loops over Popups() dereference it without a check of their own.
    if (root) references = root->GetComponent<TutorialPopupReferences>();
    // One frame lets TutorialPopupReferences::Start run, which fills the step tables and logs the
    // warning that the first test looks for.
    Frames(1);
  }
  // Some tests leave the time scale at 0, and a failed ASSERT returns early from the test body.
  // Resetting it here rather than at the end of a test covers both cases, so the next test does
  // not start frozen.
  ~TutorialPopupsTest() override { engine::Time::SetTimeScale(1); }

  // Returns the first held popup whose dynamic type is T or derives from it, or null when there is
  // none, so callers assert on the result before they use it.
  template <class T>
  T* Find() {
    for (popups::BasePopup* p : references->Popups())
      if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
  }
  // A popup without a canvas group counts as not blocking, so a true result proves both that the
  // group is wired and that it takes touches.
  static bool Blocks(const popups::BasePopup* popup) {
    const engine::ui::CanvasGroup* group = popup->canvasGroup.Get();
    return group && group->BlocksRaycasts();
  }

  TutorialPopupReferences* references = nullptr;
};

TEST_F(TutorialPopupsTest, TheTemplateHoldsEveryTutorialPopupHiddenAndItsStepReferences) {
  ASSERT_NE(references, nullptr);
  std::vector<PopupType> types;
  for (popups::BasePopup* p : references->Popups()) {
    types.push_back(p->GetPopupType());
    EXPECT_FALSE(p->IsShown());
    EXPECT_FALSE(Blocks(p));
  }
  // Popups() walks its fields in a fixed order, so this comparison pins the order of the steps as
  // well as the set of popups. A reference left empty in the prefab would shorten the list and
  // fail here.
  EXPECT_EQ(types,
            (std::vector<PopupType>{PopupType::WelcomePopup, PopupType::ControllerSelectPopup,
                                    PopupType::AutoGasArrowExplanationPopup, PopupType::AutoGasArrow2ExplanationPopup,
                                    PopupType::AutoGasArrow3ExplanationPopup, PopupType::AutoGasSwerveExplanationPopup,
                                    PopupType::ManualArrowExplanationPopup, PopupType::OvertakeExplanationPopup}));
  // Without a tutorial service the steps get nothing, and it says so.
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no tutorial service"));
  // The ids are present even without a service, because InitializeReferences fills its tables
  // before it tries to attach anything. The ids are kept in a set, so a count of 8 also proves
  // that no two steps share one.
  EXPECT_EQ(references->StepIds().size(), 8u);
}

TEST_F(TutorialPopupsTest, RichTextTypesLetterByLetterWithItsTagsWhole) {
  struct Case {
    const char* text;
    int visible;
    const char* prefix;
  };
  // The count is of visible letters, and tags cost nothing: 6 letters of the tagged text are "Tap
  // " (4) plus "le" (2), and the open colour tag is closed early so the label never holds half a
  // tag. At 8 the real closing tag is included. A count past the end, 9 for "Hello", gives the
  // whole text. In "Größe" the count goes by letters and not by bytes, since ö and ß take two
  // bytes each in UTF-8.
  const Case cases[] = {{"Hello", 0, ""},
                        {"Hello", 3, "Hel"},
                        {"Hello", 9, "Hello"},
                        {"Tap <color=#FFD133>left</color> now", 6, "Tap <color=#FFD133>le</color>"},
                        {"Tap <color=#FFD133>left</color> now", 8, "Tap <color=#FFD133>left</color>"},
                        {"Größe", 3, "Grö"}};
  for (const Case& c : cases) EXPECT_EQ(TutorialCharacterBasePopup::TypedPrefix(c.text, c.visible), c.prefix) << c.text;
  // "Tap ", "left" and " now" are 4 letters each, which makes 12 without the tags.
  EXPECT_EQ(TutorialCharacterBasePopup::VisibleLength("Tap <color=#FFD133>left</color> now"), 12);
  EXPECT_EQ(TutorialCharacterBasePopup::VisibleLength("Größe"), 5);
}

// The race behind is frozen at time scale 0: the name fades in, the text types over 3 s and the
// character moves all the same. A second show types the whole authored text again (the target
// is never read back from the half-typed label).
TEST_F(TutorialPopupsTest, TheDescriptionTypesOverThreeSecondsAtTimeScaleZeroAndAgainInFullOnTheNextShow) {
  auto* welcome = Find<WelcomePopUp>();
  ASSERT_NE(welcome, nullptr);
  engine::Time::SetTimeScale(0);
  welcome->ShowTutorialPopup();
  EXPECT_TRUE(Blocks(welcome));
  EXPECT_EQ(welcome->characterNameText->GetText(), "Anna");
  // Both lengths are taken with VisibleLength, so any tags in the description or in the half-typed
  // label do not distort the comparison.
  const int total = TutorialCharacterBasePopup::VisibleLength(welcome->description);
  Seconds(1.5);
  const int typed = TutorialCharacterBasePopup::VisibleLength(welcome->descriptionText->GetText());
  // After 1.5 of 3 seconds about half the letters are out. The margin of 2 absorbs the rounding of
  // total / 2 and the size of a frame step.
  EXPECT_NEAR(typed, total / 2, 2);
  EXPECT_FLOAT_EQ(welcome->characterNameText->GetColor().a, 1.0f);
  EXPECT_TRUE(welcome->skipButton->GetGameObject()->ActiveSelf());
  // "Wave" lasts 1.2 s, so after 1.5 s the track is past 1.0 whether it stands at its end or is
  // close to it. At time scale 0 this holds only because the character runs on unscaled time.
  EXPECT_GT(welcome->skeletonGraphic->TrackTime(), 1.0f);
  EXPECT_EQ(welcome->skeletonGraphic->CurrentAnimation(), "Wave");

  welcome->HideTutorialPopup();  // halfway through the typing
  EXPECT_FALSE(Blocks(welcome));
  EXPECT_FALSE(welcome->IsShown());
  welcome->ShowTutorialPopup();
  EXPECT_EQ(welcome->descriptionText->GetText(), "");
  EXPECT_FLOAT_EQ(welcome->skeletonGraphic->TrackTime(), 0.0f);  // her entrance plays again
  // Slightly more than the 3 s of typing, so a frame step that falls just short of the end does
  // not fail the test.
  Seconds(3.1);
  EXPECT_EQ(welcome->descriptionText->GetText(), welcome->description);
  EXPECT_FALSE(welcome->skipButton->GetGameObject()->ActiveSelf());
  // IsComplete is true only for an animation that does not loop, so this also proves that the
  // entrance is played once.
  EXPECT_TRUE(welcome->skeletonGraphic->IsComplete());
}

TEST_F(TutorialPopupsTest, SkipShowsTheWholeTextAndTheNameAtOnce) {
  auto* overtake = Find<OvertakeExplanationPopup>();
  ASSERT_NE(overtake, nullptr);
  overtake->ShowTutorialPopup();
  // Short enough that the name is still fading in. The check below confirms it, so the full alpha
  // after the click is the work of the skip and not of time passed.
  Seconds(0.2);
  EXPECT_LT(overtake->characterNameText->GetColor().a, 1.0f);
  // No frame runs between the click and the checks, so the skip has to finish the text and the
  // fades within the call itself.
  overtake->skipButton->onClick.Invoke();
  EXPECT_EQ(overtake->descriptionText->GetText(), overtake->description);
  EXPECT_FLOAT_EQ(overtake->characterNameText->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(overtake->descriptionText->GetColor().a, 1.0f);
  EXPECT_FALSE(overtake->skipButton->GetGameObject()->ActiveSelf());
}

TEST_F(TutorialPopupsTest, TheCharactersAnimationsHaveFixedLengthsAndAnUnknownOneIsSaid) {
  const std::vector<std::pair<const char*, float>> table = {
      {"Idle", 2.0f}, {"Wave", 1.2f}, {"Point", 1.0f}, {"Cheer", 1.4f}, {"Explain", 1.6f}};
  auto* character = Find<WelcomePopUp>()->skeletonGraphic.Get();
  ASSERT_NE(character, nullptr);
  for (const auto& [name, length] : table) {
    EXPECT_EQ(TutorialCharacter::AnimationLength(name), length) << name;
    ASSERT_TRUE(character->SetAnimation(name, false));
    // 100 s lies past the end of each animation in the table, so the track must stop at the
    // animation's own length.
    character->SetTrackTime(100);
    EXPECT_FLOAT_EQ(character->TrackTime(), length);
    EXPECT_TRUE(character->IsComplete());
  }
  character->SetAnimation("Wave", true);
  character->SetTrackTime(1.5f);
  EXPECT_NEAR(character->TrackTime(), 0.3f, 1e-4f);  // a loop wraps
  // Before this call the arm is raised: "Wave" at 0.3 of 1.2 s is a share of 0.25, which gives
  // about 130 degrees. The angle of 0 below therefore shows that the unknown name really reset the
  // pose.
  EXPECT_FALSE(character->SetAnimation("Dance", false));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "no animation named Dance"));
  EXPECT_EQ(character->RightArmAngle(), 0.0f);  // the setup pose
}

// A second show is seen and answers touches again; hidden, the popup takes none. It always opens
// with the auto-gas arrows picked.
TEST_F(TutorialPopupsTest, TheControllerChoiceShowsAgainInFullAndHiddenLetsTouchesThrough) {
  auto* select = Find<ControllerSelectPopup>();
  ASSERT_NE(select, nullptr);
  select->ShowTutorialPopup();
  // Option 1 is the auto-gas arrows and option 0 the manual arrows.
  EXPECT_EQ(select->SelectedOption(), 1);
  EXPECT_EQ(select->autoGasTexts[0]->GetColor(), select->selectedColor);
  select->manualArrowButton->onClick.Invoke();
  EXPECT_EQ(select->SelectedOption(), 0);
  EXPECT_EQ(select->manualArrowTexts[0]->GetColor(), select->selectedColor);
  EXPECT_EQ(select->autoGasTexts[0]->GetColor(), select->unselectedColor);
  select->HideTutorialPopup();
  EXPECT_FALSE(Blocks(select));
  EXPECT_FALSE(select->IsShown());
  select->manualArrowButton->onClick.Invoke();  // no listener while hidden

  // Option 0 was picked before the popup was hidden. The second show must go back to option 1
  // instead of remembering that choice.
  select->ShowTutorialPopup();
  EXPECT_TRUE(select->IsShown());
  EXPECT_TRUE(Blocks(select));
  EXPECT_FLOAT_EQ(select->canvasGroup->Alpha(), 1.0f);
  EXPECT_EQ(select->SelectedOption(), 1);
}

// A person with a pointer: the skip button, the screen behind the text (continue) and the
// controller cards answer taps; a hidden popup lets a tap through to what is under it.
TEST_F(TutorialPopupsTest, TapsReachTheSkipContinueAndControllerButtons) {
  // The popups' buttons get pointer taps through an event system, and this test makes its own; the
  // tests that invoke onClick directly do not need one.
  engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
  auto tap = [&](engine::Component* target) {
    auto* rect = target->GetComponent<engine::ui::RectTransform>();
    const float scale = rect->GetCanvas()->ScaleFactor();
    // CanvasRect is in canvas units while the scripted pointer works in screen pixels, hence the
    // scale factor. Without it, taps would miss on a canvas whose scale is not 1.
    const engine::Vector2 at = rect->CanvasRect().center() * scale;
    auto& script = engine::input::ScriptedInputBackend::Current();
    // The tap is queued for the next frame, so frames have to run before its effect can be
    // checked.
    script.Tap(engine::input::ScriptedInputBackend::NextFrame(), 0, {at.x, at.y});
    Frames(3);
  };
  engine::Time::SetTimeScale(0);  // as the race's tutorial pause leaves it
  auto* welcome = Find<WelcomePopUp>();
  ASSERT_NE(welcome, nullptr);
  int continued = 0;
  // The subscription ends with its handle. The handle is declared after the counter it captures by
  // reference, so it is destroyed first and no late event can write to a dead counter.
  engine::Subscription heard = welcome->GeneralButtonClicked().SubscribeScoped([&continued] { ++continued; });
  welcome->ShowTutorialPopup();
  Frames(2);
  tap(welcome->skipButton.Get());
  // Only a few frames have passed, far less than the 3 s of typing, so the text is complete
  // because of the tap.
  EXPECT_TRUE(welcome->IsTyped());
  EXPECT_EQ(welcome->descriptionText->GetText(), welcome->description);
  EXPECT_EQ(continued, 0);                // the skip is not a continue
  tap(welcome->characterNameText.Get());  // anywhere on the popup
  EXPECT_EQ(continued, 1);
  welcome->HideTutorialPopup();

  auto* select = Find<ControllerSelectPopup>();
  int confirmed = 0;
  engine::Subscription chosen = select->GeneralButtonClicked().SubscribeScoped([&confirmed] { ++confirmed; });
  select->ShowTutorialPopup();
  Frames(2);
  tap(select->manualArrowButton.Get());
  EXPECT_EQ(select->SelectedOption(), 0);
  tap(select->SelectButton.Get());
  EXPECT_EQ(confirmed, 1);
  select->HideTutorialPopup();
  tap(select->autoGasArrows2.Get());  // hidden: nothing answers
  // Hiding does not change the choice, so option 0 from the earlier tap is still there. An answer
  // from the auto-gas card would have changed it.
  EXPECT_EQ(select->SelectedOption(), 0);
  EXPECT_EQ(confirmed, 1);
}

// Each popup as the player sees it once the text is typed (and the controller choice as it opens).
TEST_F(TutorialPopupsTest, GoldenImagesOfEachTutorialPopup) {
  SKIP_WITHOUT_GL();
  const std::vector<std::pair<PopupType, const char*>> files = {
      {PopupType::WelcomePopup, "welcome"},
      {PopupType::ControllerSelectPopup, "controller_select"},
      {PopupType::AutoGasArrowExplanationPopup, "auto_gas_arrow"},
      {PopupType::AutoGasArrow2ExplanationPopup, "auto_gas_arrow2"},
      {PopupType::AutoGasArrow3ExplanationPopup, "auto_gas_arrow3"},
      {PopupType::AutoGasSwerveExplanationPopup, "auto_gas_swerve"},
      {PopupType::ManualArrowExplanationPopup, "manual_arrow"},
      {PopupType::OvertakeExplanationPopup, "overtake"}};
  // The popups are looked up by PopupType and not by class, so one loop can serve them all. The
  // name in the table is also the file name of the golden image.
  for (const auto& [type, name] : files) {
    SCOPED_TRACE(name);
    popups::BasePopup* popup = nullptr;
    for (popups::BasePopup* p : references->Popups())
      if (p->GetPopupType() == type) popup = p;
    ASSERT_NE(popup, nullptr);
    // Showing and hiding belong to the step view interface and not to BasePopup, so the popup is
    // cast to it.
    dynamic_cast<tutorial::steps::ITutorialPopupView*>(popup)->ShowTutorialPopup();
    // Longer than the 3 s of typing, so the image holds the finished text.
    Seconds(3.5);
    auto image = golden::RenderFrame(*world, 1280, 720);
    ASSERT_TRUE(image);
    // EXPECT rather than ASSERT: one image that differs does not keep the remaining popups from
    // being compared.
    EXPECT_TRUE(golden::MatchesGolden(*image, std::string("ui/tutorial_popups/tests/golden/") + name + ".png"));
    // Hidden again before the next turn, or this popup would also appear in the next image.
    dynamic_cast<tutorial::steps::ITutorialPopupView*>(popup)->HideTutorialPopup();
  }
}

}  // namespace
}  // namespace ui::tutorial_popups
