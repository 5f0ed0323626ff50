/*
 * Builds the garage screen's object tree in code and returns its selector with the references to
 * the parts filled in. Small helpers stack on each other: Rect places an object, Box and Label add
 * a graphic to it, MakeButton joins a box and a label, and StatRow lays out one line of the
 * statistics panel. BuildGarageScreen makes the canvas first, then an inset content object, then
 * the controls inside it. Parents have to exist before their children, since each helper takes the
 * parent's transform.
 */
#include "ui/garage/garage_layout.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "ui/common/safe_area.h"
#include "ui/garage/garage_vehicle_selector_screen.h"
#include "ui/widgets/settings_widgets.h"

namespace ui::garage {

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

const Color kPanel{0.08f, 0.09f, 0.12f, 0.82f};
const Color kButton{0.93f, 0.55f, 0.12f, 1};
const Color kSelect{0.2f, 0.62f, 0.3f, 1};
const Color kPlay{0.16f, 0.45f, 0.85f, 1};
const Color kBar{0.25f, 0.27f, 0.32f, 1};
const Color kFill{0.98f, 0.78f, 0.2f, 1};
const Color kWhite{1, 1, 1, 1};

// A rectangle anchored at `anchor` of its parent, its centre `pos` units from there.
RectTransform* Rect(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  auto* rect = go->AddComponent<RectTransform>();
  // Both anchors are the same point, so the rectangle does not stretch with its parent and the
  // size delta set below is its real size. With the pivot in the middle, a button 120 wide at x
  // 110 from the left edge covers 50 to 170.
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition(pos);
  rect->SetSizeDelta(size);
  return rect;
}

Image* Box(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color) {
  auto* image = Rect(name, parent, anchor, pos, size)->GetGameObject()->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Text* Label(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            float fontSize, engine::ui::TextAlignment alignment = engine::ui::TextAlignment::Center) {
  auto* text = Rect(name, parent, anchor, pos, size)->GetGameObject()->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetColor(kWhite);
  text->SetAlignment(alignment);
  return text;
}

engine::ui::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                               Vector2 size, Color color, const std::string& caption) {
  Image* back = Box(name, parent, anchor, pos, size, color);
  auto* button = back->GetGameObject()->AddComponent<engine::ui::Button>();
  // The caption gets the button's own size and sits at its centre, so the text is centred on the
  // whole face.
  Text* text = Label("Text", back->GetTransform(), {0.5f, 0.5f}, {0, 0}, size, 40);
  text->SetText(caption);
  // The text lies over the button's image; without this it would be a pointer target itself, in
  // front of the image.
  text->SetRaycastTarget(false);
  return button;
}

// One statistic: its name, a bar filled by the value and the value.
void StatRow(const std::string& name, engine::Transform* panel, float y, engine::Ref<Text>& value,
             engine::Ref<Image>& fill) {
  // Rows are measured from the panel's top left corner, so y is negative going down. Across the
  // row the caption covers 20 to 200, the bar 255 to 475 and the value 485 to 575, which fits the
  // panel's 600.
  Text* caption = Label(name + "Label", panel, {0, 1}, {110, y}, {180, 44}, 30, engine::ui::TextAlignment::Left);
  caption->SetText(name);
  Box(name + "Bar", panel, {0, 1}, {365, y}, {220, 18}, kBar);
  // Same place and size as the bar behind it, and created after it so that it draws on top.
  // Swapping the two would hide the fill.
  Image* bar = Box(name + "Fill", panel, {0, 1}, {365, y}, {220, 18}, kFill);
  bar->SetType(Image::Type::Filled);
  bar->SetFillMethod(Image::FillMethod::Horizontal);
  // Empty until a value is set through the reference handed back in fill.
  bar->SetFillAmount(0);
  fill = engine::Ref<Image>(bar);
  value = engine::Ref<Text>(Label(name + "Value", panel, {0, 1}, {530, y}, {90, 44}, 30));
}

}  // namespace

GarageVehicleSelectorScreen* BuildGarageScreen(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("GarageCanvas", parent);
  auto* rootRect = root->AddComponent<RectTransform>();
  rootRect->SetAnchorMin({0, 0});
  rootRect->SetAnchorMax({1, 1});
  rootRect->SetSizeDelta({0, 0});
  root->AddComponent<engine::ui::Canvas>()->SetSortingOrder(10);
  auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
  scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  // The positions and sizes below are in units of this reference resolution, not in device pixels.
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);

  engine::GameObject* content = engine::GameObject::Create("Content", root->GetTransform());
  auto* contentRect = content->AddComponent<RectTransform>();
  contentRect->SetAnchorMin({0, 0});
  contentRect->SetAnchorMax({1, 1});
  contentRect->SetSizeDelta({0, 0});
  // Arrows and buttons stay clear of a notch, as the main menu screen beside them does.
  content->AddComponent<ui::common::SafeArea>();
  engine::Transform* c = content->GetTransform();

  // The selector sits on the root and the content is a child, so switching the content off leaves
  // the selector's own object active.
  auto* selector = root->AddComponent<GarageVehicleSelectorScreen>();
  selector->_content = engine::Ref<engine::GameObject>(content);

  // The picker: the catalogue's ids, stepped by the arrows (which the selector binds itself).
  auto* picker = content->AddComponent<ui::widgets::HorizontalDomainUpDownWithDropdown>();
  // Drops whatever options a new picker starts with, so none of them mix with the vehicle ids.
  picker->options.clear();
  selector->_vehicleDropdown = engine::Ref<ui::widgets::HorizontalDomainUpDownWithDropdown>(picker);

  selector->_leftButton =
      engine::Ref<engine::ui::Button>(MakeButton("LeftButton", c, {0, 0.5f}, {110, 0}, {120, 200}, kPanel, "<"));
  selector->_rightButton =
      engine::Ref<engine::ui::Button>(MakeButton("RightButton", c, {1, 0.5f}, {-110, 0}, {120, 200}, kPanel, ">"));
  // The badges are children of the arrow buttons, so the buttons must be made first. Each is
  // centred on the upper corner facing the middle of the screen and sticks out 18 units, half its
  // size.
  selector->_leftButtonBadge =
      engine::Ref<Image>(Box("LeftBadge", selector->_leftButton->GetTransform(), {1, 1}, {0, 0}, {36, 36}, kFill));
  selector->_rightButtonBadge =
      engine::Ref<Image>(Box("RightBadge", selector->_rightButton->GetTransform(), {0, 1}, {0, 0}, {36, 36}, kFill));

  // The car's statistics, left.
  Image* panelBack = Box("VehicleInfoPanel", c, {0, 1}, {520, -330}, {600, 420}, kPanel);
  // The panel covers 220 to 820 from the content's left edge, clear of the left arrow, which ends
  // at 170.
  engine::Transform* p = panelBack->GetTransform();
  auto* panel = panelBack->GetGameObject()->AddComponent<VehicleInfoPanel>();
  panel->_nameText = engine::Ref<Text>(Label("Name", p, {0, 1}, {300, -50}, {560, 70}, 54));
  Text* bonusLabel = Label("ScoreBonusLabel", p, {0, 1}, {200, -120}, {360, 44}, 30, engine::ui::TextAlignment::Left);
  bonusLabel->SetText("Score bonus");
  panel->_scoreBonusText = engine::Ref<Text>(Label("ScoreBonus", p, {0, 1}, {480, -120}, {160, 44}, 30));
  // Rows are 60 units apart. The last one is centred at 365 and 44 high, so it ends at 387 of the
  // panel's 420.
  StatRow("Speed", p, -185, panel->_speedText, panel->_speedFillImage);
  StatRow("Acceleration", p, -245, panel->_accelerationText, panel->_accelerationFillImage);
  StatRow("Handling", p, -305, panel->_handlingText, panel->_handlingFillImage);
  StatRow("Braking", p, -365, panel->_brakingText, panel->_brakingFillImage);
  panel->_lockedIcon = engine::Ref<Image>(Box("LockedIcon", p, {1, 1}, {-40, -40}, {44, 44}, {0.85f, 0.2f, 0.2f, 1}));
  selector->_vehicleInfoPanel = engine::Ref<VehicleInfoPanel>(panel);

  // Price or "owned", and the buttons, bottom centre; play bottom right.
  selector->_vehicleCostText = engine::Ref<Text>(Label("CostText", c, {0.5f, 0}, {0, 230}, {600, 70}, 52));
  // Takes the same rectangle as the cost text, just as the select button below shares the purchase
  // button's. Each pair is meant for alternate states, and showing both at once would overlap
  // them.
  Text* owned = Label("OwnedText", c, {0.5f, 0}, {0, 230}, {600, 70}, 52);
  owned->SetText("owned");
  selector->_ownedText = engine::Ref<Text>(owned);
  selector->_purchaseVehicleButton =
      engine::Ref<engine::ui::Button>(MakeButton("PurchaseButton", c, {0.5f, 0}, {0, 110}, {420, 120}, kButton, "BUY"));
  selector->_selectVehicleButton = engine::Ref<engine::ui::Button>(
      MakeButton("SelectButton", c, {0.5f, 0}, {0, 110}, {420, 120}, kSelect, "SELECT"));
  selector->_playButton =
      engine::Ref<engine::ui::Button>(MakeButton("PlayButton", c, {1, 0}, {-230, 110}, {360, 120}, kPlay, "PLAY"));
  return selector;
}

}  // namespace ui::garage
