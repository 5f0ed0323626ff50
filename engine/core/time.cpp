/*
 * Answers static clock queries from the TimeState of the current world, so a world must be current
 * when they are called. Nothing is kept here; the setters write to that same state and turn away
 * values the clock cannot run on.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {
namespace {
TimeState& T() { return World::Current().GetTime(); }
}  // namespace

float Time::DeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
// Zero or a negative step is ignored and the old one stays.
void Time::SetFixedDeltaTime(float v) {
  if (v > 0) T().fixedDeltaTime = v;
}
float Time::MaximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float v) {
  if (v > 0) T().maximumDeltaTime = v;
}
float Time::TimeSinceLevelStart() { return static_cast<float>(T().time); }
double Time::TimeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::UnscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::FixedTime() { return static_cast<float>(T().fixedTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::TimeScale() { return T().timeScale; }
// A negative scale is stored as 0, which stops scaled time.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
std::int64_t Time::FrameCount() { return T().frameCount; }
bool Time::InFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine
