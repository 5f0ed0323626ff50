/*
 * Turns Bullet's contact points into enter, stay and exit events for pairs of colliders.
 * CollectContacts reads the manifolds after a step and groups their points into one record per
 * pair, sorted by instance ids, keeping the previous step's records beside the new ones.
 * RaiseContactEvents then walks both sorted lists together and derives the phase from where a pair
 * appears. Dispatch delivers each event from both sides, first to the collider with the lower id.
 * Collecting must come before raising, and the records must not change while handlers run.
 */
#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/internal/bullet_bridge.h"

namespace engine::physics::detail {
namespace {

// The solver has already changed the velocities by the time contacts are read, so the value saved
// before the step is used. A collider without a body counts as standing still.
Vector3 PreStepVelocity(const ColliderNode& c) { return c.body ? c.body->preStepVelocity : Vector3(0); }

// Must order pairs exactly as the sort in CollectContacts does, or the merge in RaiseContactEvents
// would report false enters and exits.
bool PairLess(const PairRecord& p, int a, int b) { return p.idA < a || (p.idA == a && p.idB < b); }

enum class Phase { Enter, Stay, Exit };

}  // namespace

void WorldImpl::CollectContacts() {
  // Room for a busy scene up front: growing to a new high mid-race would allocate in a frame.
  if (rawPoints.capacity() == 0) {
    for (auto* pairs : {&previousPairs, &currentPairs}) pairs->reserve(256);
    for (auto* points : {&previousPoints, &currentPoints}) points->reserve(1024);
    rawPoints.reserve(1024);
    flippedPoints.reserve(1024);
  }
  // The last step's results become the previous ones, and the older buffers are cleared for reuse.
  // Swapping and clearing keep their capacity, so a steady scene does not allocate.
  std::swap(previousPairs, currentPairs);
  std::swap(previousPoints, currentPoints);
  currentPairs.clear();
  currentPoints.clear();
  rawPoints.clear();

  const int manifolds = dispatcher->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    const int n = manifold->getNumContacts();
    // Bullet keeps a manifold while two bounding boxes overlap, even with no point in contact, so
    // an empty one does not count as touching.
    if (n == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& cp = manifold->getContactPoint(j);
      ColliderNode* c0 = ColliderAt(o0, cp.m_index0);
      ColliderNode* c1 = ColliderAt(o1, cp.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const int id0 = c0->collider->GetInstanceID();
      const int id1 = c1->collider->GetInstanceID();
      // The collider with the lower id becomes A, whatever order Bullet used: ids 12 and 7 are
      // stored as A = 7, B = 12. This gives a pair the same key in every step.
      const bool swap = id0 > id1;
      // Bullet's normal points from object 1 towards object 0.
      const btVector3 normalTowards0 = cp.m_normalWorldOnB;
      ContactPoint p;
      p.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
      // After this the normal points towards A in both cases, which the impulse sum below relies
      // on.
      p.normal = FromBt(swap ? -normalTowards0 : normalTowards0);
      // Negative when the shapes overlap.
      p.separation = cp.getDistance();
      p.impulse = cp.getAppliedImpulse();
      p.thisCollider = swap ? c1->collider : c0->collider;
      p.otherCollider = swap ? c0->collider : c1->collider;
      rawPoints.push_back({swap ? id1 : id0, swap ? id0 : id1, swap ? c1 : c0, swap ? c0 : c1, p,
                           static_cast<std::uint32_t>(rawPoints.size())});
    }
  }
  // A stable sort would take a heap buffer every step; the sequence number keeps it stable.
  std::sort(rawPoints.begin(), rawPoints.end(), [](const RawPoint& x, const RawPoint& y) {
    if (x.idA != y.idA) return x.idA < y.idA;
    if (x.idB != y.idB) return x.idB < y.idB;
    return x.seq < y.seq;
  });
  // Sorting put the points of a pair side by side, even those from different manifolds, so each
  // run becomes one record. Points keyed (3,7), (3,7), (5,9) give pair (3,7) with firstPoint 0 and
  // pointCount 2, then pair (5,9) with firstPoint 2 and pointCount 1.
  for (std::size_t i = 0; i < rawPoints.size();) {
    const RawPoint& first = rawPoints[i];
    PairRecord rec;
    rec.idA = first.idA;
    rec.idB = first.idB;
    rec.a = first.a->collider;
    rec.b = first.b->collider;
    rec.objectA = first.a->collider->GetGameObject();
    rec.objectB = first.b->collider->GetGameObject();
    rec.trigger = first.a->collider->IsTrigger() || first.b->collider->IsTrigger();
    rec.relativeVelocity = PreStepVelocity(*first.a) - PreStepVelocity(*first.b);
    rec.firstPoint = static_cast<std::uint32_t>(currentPoints.size());
    std::size_t j = i;
    for (; j < rawPoints.size() && rawPoints[j].idA == first.idA && rawPoints[j].idB == first.idB; ++j) {
      const ContactPoint& p = rawPoints[j].point;
      // The normal points towards A, so the sum is the push A received. Two points with normal
      // (0,1,0) and impulses 2 and 3 add up to (0,5,0). Triggers get no impulse.
      if (!rec.trigger) rec.impulseOnA += p.normal * p.impulse;
      currentPoints.push_back(p);
    }
    rec.pointCount = static_cast<std::uint32_t>(j - i);
    currentPairs.push_back(rec);
    i = j;
  }
}

namespace {

struct Dispatch {
  WorldImpl& world;

  static Rigidbody* BodyOf(Collider& c) {
    ColliderNode* n = WorldImpl::Node(c);
    return (n && n->body) ? n->body->rb : nullptr;
  }

  // Raises one side of a pair's event, on the collider and then on its body. The record is stored
  // from A's view; `asB` swaps the roles and reverses the signed values.
  void Deliver(Phase phase, const PairRecord& pair, std::span<const ContactPoint> pointsA, bool asB) {
    Collider* self = asB ? pair.b.Get() : pair.a.Get();
    // Looked up again for each delivery, because an earlier handler may have removed or destroyed
    // this collider.
    if (!self || !WorldImpl::Node(*self)) return;  // gone from the simulation
    Collider* other = asB ? pair.a.Get() : pair.b.Get();
    GameObject* otherObject = asB ? pair.objectA.Get() : pair.objectB.Get();
    Rigidbody* selfBody = BodyOf(*self);

    if (pair.trigger) {
      if (!other) return;
      auto raise = [&](Event<Collider&>& e) { e.Invoke(*other); };
      switch (phase) {
        case Phase::Enter:
          raise(self->OnTriggerEnter);
          if (selfBody) raise(selfBody->OnTriggerEnter);
          break;
        case Phase::Stay:
          raise(self->OnTriggerStay);
          if (selfBody) raise(selfBody->OnTriggerStay);
          break;
        case Phase::Exit:
          raise(self->OnTriggerExit);
          if (selfBody) raise(selfBody->OnTriggerExit);
          break;
      }
      return;
    }

    Collision c;
    c.thisCollider = self;
    c.thisRigidbody = selfBody;
    c.collider = other;
    c.gameObject = otherObject;
    // The other collider may be gone by now, typically on an exit. Its object, if it still exists,
    // then supplies the transform and layer.
    if (other) {
      c.rigidbody = other->AttachedRigidbody();
      c.transform = c.rigidbody ? c.rigidbody->GetTransform() : other->GetTransform();
      c.otherVelocity = c.rigidbody ? c.rigidbody->Velocity() : Vector3(0);
    } else if (otherObject) {
      c.transform = otherObject->GetTransform();
    }
    c.layer = otherObject ? otherObject->Layer() : 0;
    // An ended pair has no contact in this step, so the velocity is taken from the bodies as they
    // are now, and impulse and contacts are left unset.
    if (phase == Phase::Exit) {
      Vector3 mine = selfBody ? selfBody->Velocity() : Vector3(0);
      c.relativeVelocity = mine - c.otherVelocity;
    } else {
      // The record holds A's velocity minus B's. If A falls at (0,-4,0) onto a static B, A is told
      // (0,-4,0) and B (0,4,0).
      c.relativeVelocity = asB ? -pair.relativeVelocity : pair.relativeVelocity;
      c.impulse = asB ? -pair.impulseOnA : pair.impulseOnA;
      if (asB) {
        // One shared buffer saves an allocation per event. The next delivery to a B side
        // overwrites it, so a handler that wants to keep the contacts has to copy them.
        auto& flipped = world.flippedPoints;
        flipped.assign(pointsA.begin(), pointsA.end());
        for (ContactPoint& p : flipped) {
          p.normal = -p.normal;
          std::swap(p.thisCollider, p.otherCollider);
        }
        c.contacts = flipped;
      } else {
        c.contacts = pointsA;
      }
    }
    switch (phase) {
      case Phase::Enter:
        self->OnCollisionEnter.Invoke(c);
        if (selfBody && selfBody->IsAlive()) selfBody->OnCollisionEnter.Invoke(c);
        break;
      case Phase::Stay:
        self->OnCollisionStay.Invoke(c);
        if (selfBody && selfBody->IsAlive()) selfBody->OnCollisionStay.Invoke(c);
        break;
      case Phase::Exit:
        self->OnCollisionExit.Invoke(c);
        if (selfBody && selfBody->IsAlive()) selfBody->OnCollisionExit.Invoke(c);
        break;
    }
  }

  void Pair(Phase phase, const PairRecord& pair, const std::vector<ContactPoint>& points) {
    std::span<const ContactPoint> pts(points.data() + pair.firstPoint, pair.pointCount);
    // The offsets of an ended pair count into the previous step's points, not the list passed
    // here, so an exit carries none.
    if (phase == Phase::Exit) pts = {};
    Deliver(phase, pair, pts, false);
    Deliver(phase, pair, pts, true);
  }
};

}  // namespace

void WorldImpl::RaiseContactEvents() {
  if (previousPairs.empty() && currentPairs.empty()) return;
  // Handlers may add, remove and move things, but never step: these records stay put.
  const std::vector<PairRecord>& prev = previousPairs;
  const std::vector<PairRecord>& cur = currentPairs;
  const std::vector<ContactPoint>& points = currentPoints;
  // Marks that handlers are running. The guard's destructor lowers the count again even if a
  // handler throws.
  ++raisingEvents;
  struct Done {
    int& n;
    ~Done() { --n; }
  } done{raisingEvents};
  Dispatch d{*this};
  // Merges two sorted lists. With previous pairs (1,2), (3,4) and current pairs (3,4), (5,6), the
  // result is exit (1,2), stay (3,4), enter (5,6). The order depends only on the ids, not on
  // Bullet's manifold order.
  std::size_t i = 0, j = 0;
  while (i < prev.size() || j < cur.size()) {
    if (j >= cur.size() || (i < prev.size() && PairLess(prev[i], cur[j].idA, cur[j].idB))) {
      d.Pair(Phase::Exit, prev[i], points);
      ++i;
    } else if (i >= prev.size() || PairLess(cur[j], prev[i].idA, prev[i].idB)) {
      d.Pair(Phase::Enter, cur[j], points);
      ++j;
    } else {
      // A pair that turned from trigger to solid (or back) starts over.
      if (prev[i].trigger != cur[j].trigger) {
        // The exit uses the old record and the enter the new one, so a trigger turned solid raises
        // OnTriggerExit and then OnCollisionEnter.
        d.Pair(Phase::Exit, prev[i], points);
        d.Pair(Phase::Enter, cur[j], points);
      } else {
        d.Pair(Phase::Stay, cur[j], points);
      }
      ++i;
      ++j;
    }
  }
}

}  // namespace engine::physics::detail
