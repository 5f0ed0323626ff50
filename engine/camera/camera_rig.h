#pragma once
#include <cstdint>
#include <vector>

namespace engine {
class World;
}

namespace engine::camera {

class Camera;
class CameraBrain;
class VirtualCamera;

// The world's camera bookkeeping: the enabled engine cameras, virtual cameras and brains,
// and the post-late-update step in which every brain picks and shows its camera. Made on
// first use in the current world (world.GetExtension<CameraRig>()); lives as long as the world.
class CameraRig {
 public:
  explicit CameraRig(World& world);
  CameraRig(const CameraRig&) = delete;
  CameraRig& operator=(const CameraRig&) = delete;

  void Add(Camera* camera);
  void Remove(Camera* camera);
  void Add(VirtualCamera* vcam);
  void Remove(VirtualCamera* vcam);
  void Add(CameraBrain* brain);
  void Remove(CameraBrain* brain);

  // In the order they were enabled.
  [[nodiscard]] const std::vector<Camera*>& Cameras() const { return _cameras; }
  [[nodiscard]] const std::vector<VirtualCamera*>& VirtualCameras() const { return _vcams; }
  [[nodiscard]] const std::vector<CameraBrain*>& Brains() const { return _brains; }

  // The enabled virtual camera with the highest priority; ties go to the latest enabled.
  [[nodiscard]] VirtualCamera* HighestPriorityCamera() const;

  [[nodiscard]] std::uint64_t NextActivationSequence() { return ++_sequence; }

  // Every enabled brain, once; the world's loop calls it after late update.
  void UpdateBrains();

 private:
  std::vector<Camera*> _cameras;
  std::vector<VirtualCamera*> _vcams;
  std::vector<CameraBrain*> _brains;
  std::uint64_t _sequence = 0;
};

}  // namespace engine::camera
