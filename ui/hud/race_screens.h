/*
 * Declares the HUD screens that lie over the level screen during a race, one final class for each
 * mode on a shared base. The base owns the life cycle: opening gives it the race data, the
 * race-started event sets it running, and closing ends the run. In between, each frame with a
 * player vehicle goes to the mode through OnRaceTick with the current IRaceHud. A mode fills in
 * only the hooks it needs, reads its numbers from IRaceHud and writes them into labels through
 * buffers it owns. TimeScoreRaceScreen differs: its clock is driven by race events and not by the
 * tick.
 */
#pragma once
#include <array>
#include <string_view>

#include "core/level/level_data.h"
#include "engine/core/event.h"
#include "engine/core/remap_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "engine/text/number_format.h"
#include "services/audio/i_audio_service.h"
#include "ui/panels/level_score_panel.h"
#include "ui/panels/objective_panel.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/race_hud.h"
#include "ui/screens/screen_base.h"

namespace ui::hud {

// A small fixed text buffer: the HUD writes its numbers every frame without allocating.
using HudBuffer = std::array<char, 24>;

// Remaining seconds as a clock, rounded to whole seconds: 75.3 -> "01:15", 9.6 -> "00:10".
void WriteClock(engine::ui::Text* label, float seconds, HudBuffer& buffer);
// A composite text ("{0}/{1}", "{0:F1}s") into the label, without allocating.
void WriteFormat(engine::ui::Text* label, std::string_view pattern, std::initializer_list<engine::text::FormatArg> args,
                 HudBuffer& buffer);
void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

// The race-mode screen over the level screen: bound to the running race when it starts, it
// moves the race-progress slider and hands each frame to the mode's own part.
class RaceScreenBase : public screens::InjectableScreenBase {
 public:
  // In seconds. A check that needs the settled screen has to wait longer than this, such as the 30
  // frames (half a second) in the allocation test.
  static constexpr float kFadeSeconds = 0.2f;

  // Opening the screen twice before the event still leads to a single start, and once the race is
  // unloaded the event no longer reaches the screen.
  void HandleRaceStarted();
  // Moves the slider's handle and fill to a progress of 0 … 1.
  void SetRaceProgress(float progress);
  // Borrowed, not owned: this is the very pointer given to Open, so the level's data has to
  // outlive its use here. Null before the first opening.
  [[nodiscard]] const core::level::LevelRaceData* RaceData() const { return _raceData; }
  [[nodiscard]] bool IsRunning() const { return _isRunning; }

  // The macro takes the same class whose VisitFields is called first below. The mode screens
  // repeat the pattern with RaceScreenBase, so one visit walks the whole chain of bases.
  ENGINE_REMAP_VISITED_FIELDS(ScreenBase)
  template <class V>
  void VisitFields(V& v) {
    // Inherited fields come first. A field missing from these lists is invisible to every visitor,
    // so a new reference needs its own line here.
    ScreenBase::VisitFields(v);
    v("raceCanvasGroup", raceCanvasGroup);
    v("positionSliderFillImage", positionSliderFillImage);
    v("positionSliderHandle", positionSliderHandle);
    v("handleBounds", handleBounds);
  }

  engine::Ref<engine::ui::CanvasGroup> raceCanvasGroup;
  // Takes the progress as a fraction: a race at 25 percent gives a fill of 0.25.
  engine::Ref<engine::ui::Image> positionSliderFillImage;
  // Moves along x inside handleBounds. With bounds 400 wide and the pivot at the left edge, 25
  // percent puts it at 100, and 140 percent stops at 400.
  engine::Ref<engine::ui::RectTransform> positionSliderHandle;
  engine::Ref<engine::ui::RectTransform> handleBounds;

 protected:
  // Data: the level's race data (a pointer).
  void OnOpen(const screens::ScreenData& data) final;
  // OnOpen and OnClose are final so that a mode cannot skip the shared set-up and teardown; its
  // own work goes into OnScreenOpened and OnScreenClosed.
  void OnClose() final;
  // An override replaces the base's per-frame work, so it would have to call this one to keep the
  // slider and the ticks going.
  void Update() override;

  // The hooks are empty rather than pure, so a mode overrides only what it uses; free drive
  // overrides none of them.
  virtual void OnScreenOpened() {}
  virtual void OnRaceStarted() {}
  // Runs once a frame while the race runs, but not in frames where IRaceHud reports no player
  // vehicle. The cast only quiets the unused-parameter warning.
  virtual void OnRaceTick(IRaceHud& race) { (void)race; }
  virtual void OnScreenClosed() {}

 private:
  const core::level::LevelRaceData* _raceData = nullptr;
  bool _isRunning = false;
  float _handleBoundsCornerX = 0.0f;
  engine::tween::Tween _fade;
  // Members, because they must last beyond OnOpen: the start may come many frames later, and the
  // unload event is what closes the screen.
  engine::Subscription _raceStarted;
  engine::Subscription _raceUnloaded;
};

// Beat the time: the clock, "hurry up" at 10 s and the warning timer from 6 s.
class BeatTheTimeRaceScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(BeatTheTimeRaceScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::BeatTheTimeRaceScreen;
  }
  ENGINE_REMAP_VISITED_FIELDS(RaceScreenBase)
  template <class V>
  void VisitFields(V& v) {
    RaceScreenBase::VisitFields(v);
    v("timeCounterText", timeCounterText);
    v("hurryUpInfoPopup", hurryUpInfoPopup);
    v("warningTimerPopup", warningTimerPopup);
    v("warningTimerText", warningTimerText);
  }
  engine::Ref<engine::ui::Text> timeCounterText;
  engine::Ref<engine::GameObject> hurryUpInfoPopup;
  engine::Ref<engine::GameObject> warningTimerPopup;
  engine::Ref<engine::ui::Text> warningTimerText;

 protected:
  void OnRaceTick(IRaceHud& race) override;
  void OnScreenClosed() override;

 private:
  // The two flags carry the popups' state from one tick to the next, so that a tick can tell a new
  // warning from one already up.
  bool _hurryUpShown = false;
  bool _warningShown = false;
  engine::tween::Tween _hurryUpHide;
  // One buffer for each label, so formatting one text never overwrites the other.
  HudBuffer _time{}, _warning{};
};

// Catch and break: the speed to beat at the finish, the clock, the distance left near the end.
class CatchAndBreakRaceScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(CatchAndBreakRaceScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::CatchAndBreakRaceScreen;
  }
  ENGINE_REMAP_VISITED_FIELDS(RaceScreenBase)
  template <class V>
  void VisitFields(V& v) {
    RaceScreenBase::VisitFields(v);
    v("minSpeedText", minSpeedText);
    v("timeCounterText", timeCounterText);
    v("distanceLeftPopup", distanceLeftPopup);
    v("distanceLeftText", distanceLeftText);
    v("warningTimerPopup", warningTimerPopup);
    v("warningTimerText", warningTimerText);
  }
  engine::Ref<engine::ui::Text> minSpeedText;
  engine::Ref<engine::ui::Text> timeCounterText;
  engine::Ref<engine::GameObject> distanceLeftPopup;
  engine::Ref<engine::ui::Text> distanceLeftText;
  engine::Ref<engine::GameObject> warningTimerPopup;
  engine::Ref<engine::ui::Text> warningTimerText;

 protected:
  // Puts the level's speedTrap into minSpeedText: a trap of 60 reads "60".
  void OnRaceStarted() override;
  // At a distance of 250 the popup opens with "250 METERS"; at 0.1 it stays closed.
  void OnRaceTick(IRaceHud& race) override;
  void OnScreenClosed() override;

 private:
  bool _distanceShown = false;
  bool _warningShown = false;
  // Runs on real time, so the popup also goes away while the game is paused with a time scale of
  // 0.
  engine::tween::Tween _distanceHide;
  HudBuffer _time{}, _distance{}, _warning{};
};

// Checkpoint chase: the clock and the time each checkpoint adds.
class CheckpointChaseRaceScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(CheckpointChaseRaceScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::CheckpointChaseRaceScreen;
  }
  ENGINE_REMAP_VISITED_FIELDS(RaceScreenBase)
  template <class V>
  void VisitFields(V& v) {
    RaceScreenBase::VisitFields(v);
    v("timeCounterText", timeCounterText);
    v("durationGainedPopup", durationGainedPopup);
    v("durationGainedText", durationGainedText);
  }
  engine::Ref<engine::ui::Text> timeCounterText;
  engine::Ref<engine::GameObject> durationGainedPopup;
  engine::Ref<engine::ui::Text> durationGainedText;

 protected:
  void OnRaceTick(IRaceHud& race) override;
  void OnScreenClosed() override;

 private:
  // Compared with the race's passed count to notice a new checkpoint: going from 0 to 1 opens the
  // popup, which reads "+00:15" for a level with a time limit of 15.
  int _lastCheckpointCount = 0;
  // Real time as well, and shorter than the distance popup's: it is over within 2.1 seconds.
  engine::tween::Tween _gainedHide;
  HudBuffer _time{}, _gained{};
};

// Against opponents: the player's place and the number of cars.
class ClassicAIRaceScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(ClassicAIRaceScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::ClassicAIRaceScreen;
  }
  ENGINE_REMAP_VISITED_FIELDS(RaceScreenBase)
  template <class V>
  void VisitFields(V& v) {
    RaceScreenBase::VisitFields(v);
    v("positionOrderIndicatorText", positionOrderIndicatorText);
    v("playerCountText", playerCountText);
  }
  // The place alone, such as "3"; the number of cars has its own label, unlike the knockout
  // screen's "3/4".
  engine::Ref<engine::ui::Text> positionOrderIndicatorText;
  engine::Ref<engine::ui::Text> playerCountText;

 protected:
  void OnRaceTick(IRaceHud& race) override;

 private:
  HudBuffer _position{}, _count{};
};

// Free drive: the progress slider only.
class FreeDriveRaceScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(FreeDriveRaceScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::FreeDriveRaceScreen;
  }
  ENGINE_REMAP_VISITED_FIELDS(RaceScreenBase)
  template <class V>
  void VisitFields(V& v) {
    RaceScreenBase::VisitFields(v);
  }
};

// Knockout: "place/cars".
class KnockoutRaceScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(KnockoutRaceScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::KnockoutRaceScreen;
  }
  ENGINE_REMAP_VISITED_FIELDS(RaceScreenBase)
  template <class V>
  void VisitFields(V& v) {
    RaceScreenBase::VisitFields(v);
    v("positionOrderIndicatorText", positionOrderIndicatorText);
  }
  engine::Ref<engine::ui::Text> positionOrderIndicatorText;

 protected:
  void OnRaceTick(IRaceHud& race) override;

 private:
  HudBuffer _position{};
};

// Pace keeper: the speed to hold; below it "speed up", then the cooldown's clock.
class PaceKeeperRaceScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(PaceKeeperRaceScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::PaceKeeperRaceScreen;
  }
  // How long the "speed up" sign stands before the warning timer takes its place. One second under
  // the limit shows the sign only; after 1.6 seconds the sign is gone and the timer is up.
  static constexpr float kSpeedUpSeconds = 1.5f;
  ENGINE_REMAP_VISITED_FIELDS(RaceScreenBase)
  template <class V>
  void VisitFields(V& v) {
    RaceScreenBase::VisitFields(v);
    v("minSpeedText", minSpeedText);
    v("speedUpPopup", speedUpPopup);
    v("warningTimer", warningTimer);
    v("warningTimerText", warningTimerText);
  }
  engine::Ref<engine::ui::Text> minSpeedText;
  engine::Ref<engine::GameObject> speedUpPopup;
  engine::Ref<engine::GameObject> warningTimer;
  engine::Ref<engine::ui::Text> warningTimerText;

 protected:
  void OnRaceStarted() override;
  // Compares the player's speed with the level's minimumSpeedLimit. Reversing at -60 counts as
  // below a limit of 80.
  void OnRaceTick(IRaceHud& race) override;
  void OnScreenClosed() override;

 private:
  bool _below = false;
  // The pending change from sign to timer. Getting back above the limit must cancel it, or the
  // timer would appear over a car that is fast enough.
  engine::tween::Tween _switch;
  HudBuffer _warning{};
};

// Risk it all: the seconds left.
class RiskItAllRaceScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(RiskItAllRaceScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::RiskItAllRaceScreen;
  }
  ENGINE_REMAP_VISITED_FIELDS(RaceScreenBase)
  template <class V>
  void VisitFields(V& v) {
    RaceScreenBase::VisitFields(v);
    v("timeCounterText", timeCounterText);
  }
  engine::Ref<engine::ui::Text> timeCounterText;

 protected:
  void OnRaceTick(IRaceHud& race) override;

 private:
  HudBuffer _time{};
};

// Time score: the clock in seconds and tenths, the warnings as popups, the target's tick.
class TimeScoreRaceScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(TimeScoreRaceScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::TimeScoreRaceScreen;
  }
  // Inclusive: the counter takes the hurry-up colour at exactly 15.0 seconds.
  static constexpr float kHurryUpAt = 15.0f;
  // Below the hurry-up limit, so by now both warnings can be due; the counter then shows the
  // warning colour.
  static constexpr float kWarningAt = 6.0f;

  // Shows one decimal and any length: 125.04 reads "125.0s" and not a clock.
  void OnRemainingTimeChanged(float remaining);
  // A tick of 0, as after a resume, turns the counter white again and re-arms the warnings, so the
  // next time change may show them once more.
  void OnCountdownTick(int value);
  // The wait before the objectives hide is real time, because a race may end in slow motion.
  void OnRaceFinished();

  ENGINE_REMAP_VISITED_FIELDS(RaceScreenBase)
  template <class V>
  void VisitFields(V& v) {
    RaceScreenBase::VisitFields(v);
    v("timeCounterText", timeCounterText);
    // The colours are visited along with the references, so a visitor must accept engine::Color
    // too.
    v("hurryUpTimeColor", hurryUpTimeColor);
    v("warningTimeColor", warningTimeColor);
    v("objectivePanel", objectivePanel);
    v("scorePanel", scorePanel);
  }
  engine::Ref<engine::ui::Text> timeCounterText;
  // The race's objectives on the HUD, hidden a second after the race ends (none: not shown).
  engine::Ref<panels::ObjectivePanel> objectivePanel;
  // The running score against the target (none: the screen shows the clock alone).
  engine::Ref<panels::LevelScorePanel> scorePanel;
  engine::Color hurryUpTimeColor{1.0f, 0.78f, 0.2f, 1.0f};
  engine::Color warningTimeColor{0.945f, 0.302f, 0.302f, 1.0f};

 protected:
  void OnScreenOpened() override;
  void OnRaceStarted() override;
  // Follows the score: reaching the target takes the warnings down.
  void OnRaceTick(IRaceHud& race) override;
  void OnScreenClosed() override;

 private:
  void SetCounterColor(const engine::Color& color);

  bool _warningShown = false;
  bool _targetReached = false;
  bool _hurryUpShown = false;
  bool _targetSoundPlayed = false;
  float _targetScore = 0.0f;
  HudBuffer _timeBuffer{};
  // These must not outlive the open screen: a time change after Close leaves the counter's text as
  // it was.
  engine::Subscription _finished;
  engine::Subscription _countdown;
  engine::Subscription _remaining;
  // Passes the high-speed streak on to the score panel, which adds an arrow to the score while the
  // streak lasts.
  engine::Subscription _highSpeed;
  std::shared_ptr<services::audio::IAudioService> _audio;
};

}  // namespace ui::hud

// These stand outside the namespace and so need full names. The string is spelled apart from the
// class name: renaming a class does not change it.
ENGINE_TYPE_NAME(ui::hud::BeatTheTimeRaceScreen, "UI.Hud.BeatTheTimeRaceScreen");
ENGINE_TYPE_NAME(ui::hud::CatchAndBreakRaceScreen, "UI.Hud.CatchAndBreakRaceScreen");
ENGINE_TYPE_NAME(ui::hud::CheckpointChaseRaceScreen, "UI.Hud.CheckpointChaseRaceScreen");
ENGINE_TYPE_NAME(ui::hud::ClassicAIRaceScreen, "UI.Hud.ClassicAIRaceScreen");
ENGINE_TYPE_NAME(ui::hud::FreeDriveRaceScreen, "UI.Hud.FreeDriveRaceScreen");
ENGINE_TYPE_NAME(ui::hud::KnockoutRaceScreen, "UI.Hud.KnockoutRaceScreen");
ENGINE_TYPE_NAME(ui::hud::PaceKeeperRaceScreen, "UI.Hud.PaceKeeperRaceScreen");
ENGINE_TYPE_NAME(ui::hud::RiskItAllRaceScreen, "UI.Hud.RiskItAllRaceScreen");
ENGINE_TYPE_NAME(ui::hud::TimeScoreRaceScreen, "UI.Hud.TimeScoreRaceScreen");
