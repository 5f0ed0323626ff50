#pragma once

namespace traffic::ai {

// What the computer driver's states read of the car's computer-driver behaviour, which sits
// above them: where the car stands against the player, and the body's rotation lock (kept by
// the car's collision behaviour, which the driver behaviour reaches).
class IVehicleAIHost {
 public:
  virtual ~IVehicleAIHost() = default;
  // Level with or behind the player along the main road.
  [[nodiscard]] virtual bool IsBehindPlayer() const = 0;
  // The last gap while behind, metres.
  [[nodiscard]] virtual float DistanceBehindPlayer() const = 0;
  // True freezes the body's rotation, false removes every constraint.
  virtual void SetRotationFrozen(bool frozen) = 0;
};

}  // namespace traffic::ai
