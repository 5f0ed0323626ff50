#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "vehicle/behaviours/vehicle_behaviour.h"
#include "vehicle/behaviours/vehicle_collision_data.h"

namespace engine::physics {
struct Collision;
}
namespace services::audio {
class IAudioService;
class IHapticFeedbackService;
}  // namespace services::audio

namespace vehicle::behaviours {

// Records every contact of its car, tells moving ("dynamic") from still ("static") ones,
// decides which dynamic ones are crashes and tells the game: three class-wide events for the
// player's car, crash sounds and haptics, and the last contacts for other behaviours.
class VehicleCrashBehaviour final : public VehicleBehaviour {
 public:
  VehicleCrashBehaviour() = default;
  VehicleCrashBehaviour(const VehicleCrashBehaviour& other) : VehicleBehaviour(other) {}
  ENGINE_CLONEABLE(VehicleCrashBehaviour)
  template <class V>
  void VisitFields(V& v) {
    (void)v;
  }

  // Class-wide: raised for the player's car (the end event for every car).
  static inline engine::Event<const VehicleCollisionData&> OnDynamicCollision;
  static inline engine::Event<const VehicleCollisionData&> OnStaticCollisionStarted;
  static inline engine::Event<const VehicleCollisionData&> OnStaticCollisionEnded;

  // Raised by a new dynamic contact, lowered at the start of this behaviour's next update.
  [[nodiscard]] bool HasNewDynamicCollision() const { return _hasNewDynamicCollision; }
  [[nodiscard]] bool IsInStaticCollision() const { return _isInStaticCollision; }
  VehicleCollisionData CurrentStaticCollision;
  VehicleCollisionData CurrentDynamicCollision;
  VehicleCollisionData LatestCollision;

  // The stored record of the dynamic contact with that object.
  bool TryGetCollisionData(const engine::GameObject* other, VehicleCollisionData& out) const;

  void Inject(engine::di::IObjectResolver& resolver) override;
  void SetServices(std::shared_ptr<services::audio::IAudioService> audio,
                   std::shared_ptr<services::audio::IHapticFeedbackService> haptics) {
    _audioService = std::move(audio);
    _hapticFeedbackService = std::move(haptics);
  }

  // The engine's contact callbacks (public for drivers that feed contacts by hand).
  void HandleCollisionEnter(const engine::physics::Collision& collision);
  void HandleCollisionExit(const engine::physics::Collision& collision);

 protected:
  void OnInitialized() override;
  void OnRemoved() override;
  void Update() override;

 private:
  void HandleDynamic(const engine::physics::Collision& collision, const engine::Transform& car);
  void HandleStatic(const engine::physics::Collision& collision, const engine::Transform& car);
  void ProbeStaticSide();
  VehicleCollisionData* Find(const engine::GameObject* other);
  const VehicleCollisionData* Find(const engine::GameObject* other) const;

  // Insertion order: the expiry pass walks it.
  std::vector<std::pair<engine::Ref<engine::GameObject>, VehicleCollisionData>> _collisions;
  int _staticProbeInterval = 3;
  engine::Ref<engine::GameObject> _expiredCollisionObject;
  int _staticProbeCountdown = 0;
  std::shared_ptr<services::audio::IHapticFeedbackService> _hapticFeedbackService;
  std::shared_ptr<services::audio::IAudioService> _audioService;
  std::vector<std::string> _crashHornKeys{"sfx_crashHorn", "sfx_crashHornMedium", "sfx_crashHornHard"};
  bool _hasNewDynamicCollision = false;
  bool _isInStaticCollision = false;
  engine::Subscription _enterSub;
  engine::Subscription _exitSub;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleCrashBehaviour, "Vehicle.Behaviours.VehicleCrashBehaviour");
