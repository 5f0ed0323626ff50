/*
 * Keeps lists of the enabled cameras, virtual cameras and brains, and runs the brains once per
 * frame from a world hook. Components add and remove themselves; the lists hold plain pointers and
 * own nothing, so a component must be removed before it is destroyed. Brains call back into
 * HighestPriorityCamera during their update to learn what to show.
 */
#include "engine/camera/camera_rig.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"

namespace engine::camera {

namespace {
// Adding twice keeps one entry at its first place, so a brain cannot run twice in a frame.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

CameraRig::CameraRig(World& world) {
  // The hook lives as long as the world, and so does the rig.
  world.AddHook(LoopHook::PostLateUpdate, HookOrder::Cameras, [this] { UpdateBrains(); });
}

void CameraRig::Add(Camera* camera) { AddOnce(_cameras, camera); }
void CameraRig::Remove(Camera* camera) { std::erase(_cameras, camera); }
void CameraRig::Add(VirtualCamera* vcam) { AddOnce(_vcams, vcam); }
void CameraRig::Remove(VirtualCamera* vcam) { std::erase(_vcams, vcam); }
void CameraRig::Add(CameraBrain* brain) { AddOnce(_brains, brain); }
void CameraRig::Remove(CameraBrain* brain) { std::erase(_brains, brain); }

VirtualCamera* CameraRig::HighestPriorityCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : _vcams) {
    // A camera can still be listed while it is inactive or about to be destroyed, so being listed
    // is not enough to be chosen.
    if (!v->IsActiveAndEnabled() || v->IsDestroyPending()) continue;
    // Of two cameras with priority 10 and sequences 3 and 5, the second wins, whatever their order
    // in the list.
    if (!best || v->Priority() > best->Priority() ||
        (v->Priority() == best->Priority() && v->ActivationSequence() > best->ActivationSequence()))
      best = v;
  }
  return best;
}

void CameraRig::UpdateBrains() {
  // A brain's update may enable or disable cameras or brains; walk a copy.
  const std::vector<CameraBrain*> brains = _brains;
  // The live list is searched by pointer value before each call, so a brain removed by an earlier
  // one is never dereferenced. A brain added meanwhile waits for the next frame.
  for (CameraBrain* b : brains)
    if (std::find(_brains.begin(), _brains.end(), b) != _brains.end()) b->ManualUpdate();
}

}  // namespace engine::camera
