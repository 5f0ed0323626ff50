/*
 * Holds the tuning numbers for overtakes, crashes and speed scores as plain data with built-in
 * defaults. Readers go through the static accessor, which returns the loaded asset seen as its
 * values base, or the defaults, so they get a reference and have no null to check. The asset type
 * inherits the values and passes its field visit on to them, so one field list serves both.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/type_name.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace vehicle::behaviours {

// The tuning of overtakes, crashes and speed scores.
struct GameplayDynamicsValues {
  engine::LayerMask trafficLayerMask{};
  engine::LayerMask staticCrashLayer{};
  float minSpeedForOvertake = 100;  // km/h
  float regularOvertakeDistance = 4;
  float closeOvertakeDistance = 1.5f;
  float veryCloseOvertakeDistance = 1;
  float minTrafficSpeedForOvertake = 50;  // km/h
  float chainOvertakeResetDuration = 0;   // seconds: the combo window
  float minOvertakeDot = 0.8f;
  std::vector<int> minMaxCrashAngles{0, 0};
  float minSpeedForCrash = 80;
  float minCrashMagnitude = 5;
  float minHorizontalCrashMagnitude = 1;
  std::int32_t bonusScorePerCombo = 20;
  std::int32_t regularOvertakeScore = 100;
  std::int32_t veryCloseOvertakeScore = 200;
  float highSpeedScoreMultiplier = 0.4f;
  float baseSpeedScoreMultiplier = 0.2f;

  // The strings are the keys a visitor sees, so renaming one changes what stored data must
  // contain. A new field needs its own line here, or visitors never meet it and it keeps its
  // default.
  template <class V>
  void VisitFields(V& v) {
    // Hands over the mask's inner value, so the visitor does not have to know the mask type.
    v("trafficLayerMask", trafficLayerMask.value);
    v("staticCrashLayer", staticCrashLayer.value);
    v("minSpeedForOvertake", minSpeedForOvertake);
    v("regularOvertakeDistance", regularOvertakeDistance);
    v("closeOvertakeDistance", closeOvertakeDistance);
    v("veryCloseOvertakeDistance", veryCloseOvertakeDistance);
    v("minTrafficSpeedForOvertake", minTrafficSpeedForOvertake);
    v("chainOvertakeResetDuration", chainOvertakeResetDuration);
    v("minOvertakeDot", minOvertakeDot);
    v("minMaxCrashAngles", minMaxCrashAngles);
    v("minSpeedForCrash", minSpeedForCrash);
    v("minCrashMagnitude", minCrashMagnitude);
    v("minHorizontalCrashMagnitude", minHorizontalCrashMagnitude);
    v("bonusScorePerCombo", bonusScorePerCombo);
    v("regularOvertakeScore", regularOvertakeScore);
    v("veryCloseOvertakeScore", veryCloseOvertakeScore);
    v("highSpeedScoreMultiplier", highSpeedScoreMultiplier);
    v("baseSpeedScoreMultiplier", baseSpeedScoreMultiplier);
  }
};

// The single-instance asset (resource "GameplayDynamicsSettings").
class GameplayDynamicsSettings final : public foundation::utilities::SingletonDataAsset<GameplayDynamicsSettings>,
                                       public GameplayDynamicsValues {
 public:
  // Hides the inherited visit and forwards to it, since the asset adds no fields of its own.
  template <class V>
  void VisitFields(V& v) {
    GameplayDynamicsValues::VisitFields(v);
  }
  // The asset's values, or the defaults when the game has no such resource.
  [[nodiscard]] static const GameplayDynamicsValues& Values();
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::GameplayDynamicsSettings, "Vehicle.Behaviours.GameplayDynamicsSettings");
