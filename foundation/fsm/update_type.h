#pragma once
#include <cstdint>

namespace foundation::fsm {

// When a machine's current state is ticked.
enum class UpdateType : std::int32_t {
  None = 0,             // never ticked
  Update = 1,           // once per frame, in the normal per-frame phase (the default)
  PhysicsUpdate = 2,    // once per physics step
  LateFrameUpdate = 3,  // once per frame, after the late per-frame phase
  ManualUpdate = 4,     // only when the owner calls Tick; self-driven loops stop
};

// True for the update types whose states are ticked.
[[nodiscard]] constexpr bool IsTickedUpdateType(UpdateType type) {
  return type == UpdateType::Update || type == UpdateType::PhysicsUpdate || type == UpdateType::LateFrameUpdate;
}

}  // namespace foundation::fsm
