// One simulation step: kinematic moves, Bullet's step, poses written back, contact events.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/bullet_bridge.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics::detail {
// ---- stepping ----

void WorldImpl::Step(float dt) {
  // Checked before dt, so even a zero-length step throws while contact events are being raised.
  if (raisingEvents > 0) throw InvalidOperationError("the simulation can't step from inside a contact handler");
  if (dt <= 0) return;
  for (std::size_t i = 0; i < unparked.size(); ++i) {
    BodyNode& b = *unparked[i];
    if (b.parked) continue;
    if (b.hasMovePosition || b.hasMoveRotation) {
      Vector3 p;
      Quaternion q;
      BodyPose(b, p, q);
      // Only the requested half is replaced; a position move alone keeps the current rotation.
      if (b.hasMovePosition) p = b.movePosition;
      if (b.hasMoveRotation) q = b.moveRotation;
      if (b.rb->IsKinematic()) {
        // The step derives the sweep velocity from the old pose to this one.
        b.body->setWorldTransform(BodyFrame(b, p, q));
        b.body->activate(true);
      } else {
        TeleportBody(b, p, q);
      }
    }
    // Read after the moves and before the solver runs, so it holds the velocity each body brings
    // into the step.
    b.preStepVelocity = FromBt(b.body->getLinearVelocity());
    BodyPose(b, b.prevPosition, b.prevRotation);
  }
  // With zero substeps Bullet takes one step of the whole dt and saves no leftover time for a
  // later call.
  dynamics->stepSimulation(dt, 0, dt);

  ++suppressListeners;
  for (std::size_t i = 0; i < unparked.size(); ++i) {
    BodyNode& b = *unparked[i];
    if (b.parked) continue;
    // Saved before the flags are cleared: a request lasts for one step, and the test below still
    // needs it.
    const bool moved = b.hasMovePosition || b.hasMoveRotation;
    b.hasMovePosition = b.hasMoveRotation = false;
    // A kinematic body without a request, or a sleeping dynamic one, gets no Transform write here;
    // equal poses make later interpolation stand still.
    if (b.rb->IsKinematic() ? !moved : !b.body->isActive()) {
      b.currPosition = b.prevPosition;
      b.currRotation = b.prevRotation;
      continue;
    }
    BodyPose(b, b.currPosition, b.currRotation);
    b.rb->GetTransform()->SetPositionAndRotation(b.currPosition, b.currRotation);
    UpdateFollowers(b);
  }
  --suppressListeners;

  // Comes after the pose loop, so handlers find the Transforms where the step left them.
  CollectContacts();
  RaiseContactEvents();
}

void WorldImpl::WriteInterpolatedPoses() {
  const float fixedDt = world->GetTime().fixedDeltaTime;
  if (fixedDt <= 0) return;
  // The share of a fixed step already accumulated: 0.005 s of 0.02 s gives 0.25. The early return
  // above keeps the division off zero.
  const float alpha = std::clamp(static_cast<float>(world->GetTime().fixedAccumulator / fixedDt), 0.0f, 1.0f);
  ++suppressListeners;
  for (std::size_t i = 0; i < unparked.size(); ++i) {
    BodyNode& b = *unparked[i];
    if (b.parked) continue;
    const RigidbodyInterpolation mode = b.rb->Interpolation();
    if (mode == RigidbodyInterpolation::None || b.rb->IsKinematic()) continue;
    Vector3 p;
    Quaternion q;
    if (mode == RigidbodyInterpolation::Interpolate) {
      // Blends the last two steps: x going from 2 to 4 shows 2.5 at alpha 0.25.
      p = b.prevPosition + (b.currPosition - b.prevPosition) * alpha;
      q = Quat::Slerp(b.prevRotation, b.currRotation, alpha);
    } else {
      // Runs ahead of the newest pose: 10 units per second at alpha 0.25 of 0.02 s adds 0.05.
      // Rotation is not carried forward.
      p = b.currPosition + FromBt(b.body->getLinearVelocity()) * (alpha * fixedDt);
      q = b.currRotation;
    }
    b.rb->GetTransform()->SetPositionAndRotation(p, q);
  }
  --suppressListeners;
}

}  // namespace engine::physics::detail
