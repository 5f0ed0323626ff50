#pragma once
#include <cstdint>

namespace engine {

// The clock of one world. Scaled time stops at time scale 0; unscaled time does not.
struct TimeState {
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtimeSinceStartup = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
};

// Static access to the current world's clock, shaped as game code reads it.
class Time {
 public:
  static float DeltaTime();  // the fixed step inside FixedUpdate
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float v);
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float v);
  static float TimeSinceLevelStart();
  static double TimeAsDouble();
  static float GetTime() { return static_cast<float>(TimeAsDouble()); }
  static float UnscaledTime();
  static float FixedTime();
  static float RealtimeSinceStartup();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static std::int64_t FrameCount();
  static bool InFixedTimeStep();
};

}  // namespace engine
