#pragma once
#include <optional>

namespace ui::hud {

// What the race screens read of the running race and the one call they make. The race sets it
// while it runs; without one the screens show nothing but their static texts.
class IRaceHud {
 public:
  virtual ~IRaceHud() = default;
  // The race timer's limit minus its elapsed time, in seconds.
  [[nodiscard]] virtual float RemainingTime() const = 0;
  // False until the player's car stands; the per-frame work waits for it.
  [[nodiscard]] virtual bool HasPlayerVehicle() const = 0;
  // The player's race progress in percent, or none while the car has no tracker.
  [[nodiscard]] virtual std::optional<float> PlayerProgressPercent() const = 0;
  // The player's place (1 = leading) and the number of racing cars.
  [[nodiscard]] virtual int PlayerPosition() const = 0;
  [[nodiscard]] virtual int RacerCount() const = 0;
  [[nodiscard]] virtual float DistanceLeftToFinish() const = 0;
  [[nodiscard]] virtual int PassedCheckpointCount() const = 0;
  [[nodiscard]] virtual float TotalScoreGained() const = 0;
  // The player's speed in km/h (absolute).
  [[nodiscard]] virtual float PlayerSpeedKmh() const = 0;
  // The player's gear: below 0 reverse, 0 neutral, above 0 forward.
  [[nodiscard]] virtual int PlayerGear() const { return 0; }
  // The settings button: pauses the race (the pause state opens the pause screen).
  virtual void PauseRace() = 0;

  // The race now running, or none.
  [[nodiscard]] static IRaceHud* Current() { return _current; }
  static void SetCurrent(IRaceHud* hud) { _current = hud; }

 private:
  static inline IRaceHud* _current = nullptr;
};

}  // namespace ui::hud
