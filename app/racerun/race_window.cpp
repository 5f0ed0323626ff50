/*
 * Gives a race in a window its keyboard help and its Escape key. Once made, the view prints the
 * keys line each time the game enters play and checks the keyboard on every update. Escape is
 * turned into a press on a button of the open level screen, so it takes the same path as a click.
 */
#include "app/racerun/race_window.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "foundation/fsm/base_fsm.h"
#include "game/mainfsm/game_state.h"
#include "ui/hud/level_screen.h"
#include "ui/screens/level_pause_screen.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"

namespace app::racerun {

namespace {

ui::screens::ScreenBase* OpenLevelScreen(const ui::screens::ScreenType& type) {
  ui::screens::ScreenProvider* provider = ui::screens::ScreenNavigator::FindProvider("LevelScreenType");
  ui::screens::ScreenBase* screen = provider ? provider->FindScreen(type) : nullptr;
  return screen && screen->IsOpen() ? screen : nullptr;
}

// As a click would: only a button the player could press now.
bool Press(engine::ui::Button* button) {
  if (!button || !button->IsInteractable() || !button->GetGameObject()->ActiveInHierarchy()) return false;
  button->onClick.Invoke();
  return true;
}

}  // namespace

RaceWindowView::RaceWindowView() {
  using game::mainfsm::GameState;
  _states = foundation::fsm::BaseFSM<GameState>::OnAnyStateEntered.SubscribeScoped([](const GameState& state) {
    if (state == GameState::GamePlay) std::printf("%s\n", kRaceKeysLine);
  });
  // The hook captures this view, so the destructor has to remove it before the view is gone.
  _keysHook = engine::World::Current().AddHook(engine::LoopHook::Update, [this] { OnKeys(); });
}

RaceWindowView::~RaceWindowView() {
  if (_keysHook >= 0) engine::World::Current().RemoveHook(_keysHook);
}

void RaceWindowView::OnKeys() {
  using engine::input::Input;
  using engine::input::KeyCode;
  using ui::screens::LevelScreenType;
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // The pause screen is asked first and ends the call, so one press cannot resume the race and
  // then press the settings button too.
  if (auto* pause = dynamic_cast<ui::screens::LevelPauseScreen*>(OpenLevelScreen(LevelScreenType::LevelPauseScreen))) {
    Press(pause->resumeButton.Get());
    return;
  }
  if (auto* level = dynamic_cast<ui::hud::LevelScreen*>(OpenLevelScreen(LevelScreenType::LevelScreen)))
    Press(level->settingsButton.Get());
}

}  // namespace app::racerun
