// Mirroring the scene into Bullet: links to game objects, shapes, bodies, colliders and moves.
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
namespace {

// Turns a drag rate into Bullet's damping, the share of velocity lost per second. Bullet scales
// velocity by (1 - damping)^dt, so this gives a decay of exp(-drag * dt): a drag of 1 becomes
// 0.632 and leaves 0.368 of the speed after one second. Zero and negative drag mean no damping.
float DampingOf(float drag) { return drag <= 0 ? 0.0f : 1.0f - std::exp(-drag); }

// Shapes need positive sizes, so the sign of a scale is dropped: -2 and 2 build the same shape.
Vector3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

// Both limits are on squared lengths, so poses count as equal within 1e-5. The quaternions q and
// -q are the same turn but count as different here, which costs no more than an extra update.
bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f && (a.getRotation() - b.getRotation()).length2() < 1e-10f;
}

}  // namespace

// ---- objects in the Bullet world ----

// An object is in the world exactly while it has a broadphase handle.
void WorldImpl::AddObject(btRigidBody& o) {
  if (!o.getBroadphaseHandle()) dynamics->addRigidBody(&o);
}

// Does nothing for an object that is already out, so callers need not check first.
void WorldImpl::RemoveObject(btRigidBody& o) {
  if (o.getBroadphaseHandle()) dynamics->removeRigidBody(&o);
}

// Refreshes the object's broadphase bounds at once, so that a query made before the next step
// finds it at its new place. An object out of the world has no bounds to refresh.
void WorldImpl::UpdateAabb(btCollisionObject& o) {
  if (o.getBroadphaseHandle()) dynamics->updateSingleAabb(&o);
}

// ---- links: physics' listeners on game objects ----

namespace {
// The user pointer is the ObjectLink registered in LinkFor. It stays valid because ReleaseLink
// clears both listeners before it frees the link.
void TransformListener(void* user, Transform&) {
  auto* link = static_cast<ObjectLink*>(user);
  link->world->OnTransformChanged(*link);
}
void LayerListener(void* user, GameObject&) {
  auto* link = static_cast<ObjectLink*>(user);
  link->world->OnLayerChanged(*link);
}
}  // namespace

// Returns the one link that an object's body and colliders share, and makes it on first use. The
// map holds links by unique_ptr, so the address given to the listeners stays the same when the map
// grows.
ObjectLink& WorldImpl::LinkFor(GameObject& go) {
  auto it = links.find(&go);
  if (it != links.end()) return *it->second;
  auto link = std::make_unique<ObjectLink>();
  link->world = this;
  link->gameObject = &go;
  ObjectLink& ref = *link;
  links.emplace(&go, std::move(link));
  go.GetTransform()->SetChangeListener(TransformListener, &ref);
  go.SetLayerListener(LayerListener, &ref);
  return ref;
}

// Frees the link once neither a body nor a collider uses it. Callers first take out their own
// entry, and must not touch the link afterwards, as it may be gone.
void WorldImpl::ReleaseLink(ObjectLink& link) {
  if (link.body || !link.colliders.empty()) return;
  GameObject* go = link.gameObject;
  go->GetTransform()->SetChangeListener(nullptr, nullptr);
  go->SetLayerListener(nullptr, nullptr);
  links.erase(go);
}

// ---- shapes ----

void WorldImpl::BuildShape(ColliderNode& c) {
  Collider& col = *c.collider;
  const Vector3 s = AbsScale(*col.GetTransform());
  // Kept so that OnTransformChanged can tell a change of scale, which needs a new shape, from a
  // plain move.
  c.scale = s;
  c.mesh.reset();
  std::unique_ptr<btCollisionShape> shape;
  if (auto* box = dynamic_cast<BoxCollider*>(&col)) {
    Vector3 half = glm::abs(box->Size() * s) * 0.5f;
    // No half size goes below 1 mm, so a flat box still has some thickness.
    half = glm::max(half, Vector3(1e-3f));
    auto b = std::make_unique<btBoxShape>(ToBt(half));
    float minHalf = std::min({half.x, half.y, half.z});
    // The margin is at most half the thinnest half size, so that it doesn't swallow a thin box: a
    // half size of 0.01 gets a margin of 0.005.
    b->setMargin(std::min(0.04f, minHalf * 0.5f));
    shape = std::move(b);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&col)) {
    // A sphere can't be stretched, so the largest axis scale sets its radius: scale (1, 3, 2)
    // makes a radius of 0.5 into 1.5.
    float r = std::max(std::abs(sphere->Radius()) * std::max({s.x, s.y, s.z}), 1e-3f);
    shape = std::make_unique<btSphereShape>(r);
  } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&col)) {
    int axis = std::clamp(cap->Direction(), 0, 2);
    float axisScale = s[axis];
    // The two axes across the capsule set its radius, the larger one winning; for axis 1 these are
    // s[2] and s[0].
    float radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(std::abs(cap->Radius()) * radiusScale, 1e-3f);
    // Bullet's height is the distance between the cap centres, while the collider's includes the
    // caps: radius 0.5 and height 3 give 3 - 1 = 2. A height below two radii gives 0, which is a
    // sphere.
    float h = std::max(std::abs(cap->Height()) * axisScale - 2.0f * r, 0.0f);
    if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, h);
    else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, h);
    else shape = std::make_unique<btCapsuleShapeZ>(r, h);
  } else if (auto* meshCol = dynamic_cast<MeshCollider*>(&col)) {
    const auto& verts = meshCol->Vertices();
    const auto& idx = meshCol->Indices();
    // A mesh without triangles still gets a shape, an empty one that hits nothing, so the rest of
    // the code can count on c.shape being set.
    if (idx.size() < 3 || verts.empty()) {
      Debug::LogWarning(engine::LogTag{"Physics"},
                        "MeshCollider '" + col.GetGameObject()->Name() + "' has no triangles", &col);
      shape = std::make_unique<btEmptyShape>();
    } else {
      auto mesh = std::make_unique<MeshData>();
      mesh->vertices.reserve(verts.size() * 3);
      // The scale is worked into the vertices, which is why a change of scale rebuilds the mesh.
      for (const Vector3& v : verts) {
        mesh->vertices.push_back(v.x * s.x);
        mesh->vertices.push_back(v.y * s.y);
        mesh->vertices.push_back(v.z * s.z);
      }
      // Indices left over after the last whole triangle are dropped: 7 indices become 6.
      mesh->indices.assign(idx.begin(), idx.begin() + static_cast<std::ptrdiff_t>(idx.size() / 3 * 3));
      // Bullet reads these arrays in place and doesn't copy them. They must stay put as long as
      // the shape is used, so the node keeps the MeshData; moving the unique_ptr doesn't move the
      // arrays.
      mesh->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(verts.size()), mesh->vertices.data(), static_cast<int>(3 * sizeof(float)));
      auto tri = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
      mesh->edgeInfo = std::make_unique<btTriangleInfoMap>();
      // Records which triangles share edges, so that contacts on inner edges can be corrected and
      // a body sliding over a flat mesh doesn't catch on the seams.
      btGenerateInternalEdgeInfo(tri.get(), mesh->edgeInfo.get());
      shape = std::move(tri);
      c.mesh = std::move(mesh);
    }
  } else {
    shape = std::make_unique<btEmptyShape>();
  }
  // Leads from a shape, such as one child of a body's compound, back to its collider node.
  shape->setUserPointer(&c);
  c.shape = std::move(shape);
}

// The collider's own frame in the world: its transform plus its centre offset.
namespace {
// The centre is scaled first and then turned with the object: centre (0, 1, 0) at scale 2 lies 2 m
// along the object's own up axis. A mesh has no centre and sits at the transform.
btTransform ColliderFrame(const Collider& col, const Vector3& scale) {
  const Transform& t = *col.GetTransform();
  Vector3 center(0);
  if (auto* b = dynamic_cast<const BoxCollider*>(&col)) center = b->Center();
  else if (auto* sp = dynamic_cast<const SphereCollider*>(&col)) center = sp->Center();
  else if (auto* cp = dynamic_cast<const CapsuleCollider*>(&col)) center = cp->Center();
  const Quaternion rot = t.Rotation();
  const Vector3 pos = t.Position() + rot * (center * scale);
  return ToBt(pos, rot);
}
}  // namespace

// Bullet puts a body's origin at its centre of mass, so the object's position is shifted by the
// turned offset. With a centre of mass of (0, -0.5, 0), an upright object at y = 2 has its Bullet
// body at y = 1.5.
btTransform WorldImpl::BodyFrame(const BodyNode& b, const Vector3& position, const Quaternion& rotation) const {
  return ToBt(position + rotation * b.rb->CenterOfMass(), rotation);
}

// The inverse of BodyFrame. The rotation is read first because the offset has to be turned by it
// before it is taken off.
void WorldImpl::BodyPose(const BodyNode& b, Vector3& position, Quaternion& rotation) const {
  const btTransform& t = b.body->getWorldTransform();
  rotation = FromBt(t.getRotation());
  position = FromBt(t.getOrigin()) - rotation * b.rb->CenterOfMass();
}

// ---- bodies ----

BodyNode* WorldImpl::FindBodyFor(const Collider& c) const {
  // The search starts at the collider's own object and ends at the nearest Rigidbody, even when
  // that one has no node; the result is then null, and bodies further up are not tried.
  for (const Transform* t = c.GetTransform(); t; t = t->Parent()) {
    if (auto* rb = t->GetGameObject()->GetComponent<Rigidbody>()) return rb->_node;
  }
  return nullptr;
}

// Joins the layers of the solid colliders into one set for the whole body, since they share one
// Bullet object: solids on layers 8 and 10 set both bits. Triggers carry their own info and are
// left out.
void WorldImpl::UpdateBodyInfo(BodyNode& b) {
  b.info.body = &b;
  b.info.collider = nullptr;
  b.info.dynamic = !b.rb->IsKinematic();
  b.info.trigger = false;
  b.info.layerBits = 0;
  b.info.acceptBits = 0;
  for (ColliderNode* c : b.solids) {
    b.info.layerBits |= Bit(c->layer);
    b.info.acceptBits |= c->accept;
  }
  // Taken off last, so a layer excluded by the body stays out even if one of its colliders accepts
  // it.
  b.info.acceptBits &= ~b.rb->ExcludeLayers().value;
}

// Writes the component's settings to the Bullet body. With readd, a body in the world is taken out
// and put back, so that Bullet sorts it and its pairs anew. A body that isn't in the world is
// added either way unless it is parked, which is how new and returning bodies get in.
void WorldImpl::ApplyBodySettings(BodyNode& b, bool readd) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const bool wasIn = b.inWorld;
  if (readd && wasIn) {
    RemoveObject(body);
    b.inWorld = false;
  }
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.IsKinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // Setting a mass of zero marks the body static, so the flags are written after it and leave it
    // kinematic only.
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // Bullet takes zero mass to mean immovable, so a dynamic body keeps at least a tiny one.
    const float mass = std::max(rb.Mass(), 1e-4f);
    // A compound without children has no extent to work out an inertia from; a tenth of the mass
    // on each axis stands in, so 10 kg gives 1.
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * mass);
    body.setCollisionFlags(flags);
    body.setMassProps(mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  }
  body.setDamping(DampingOf(rb.Drag()), DampingOf(rb.AngularDrag()));
  body.setFlags(rb.UseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
  const RigidbodyConstraints k = rb.Constraints();
  // A factor of 0 keeps forces and impulses from changing the velocity on that axis; 1 leaves it
  // free.
  body.setLinearFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                 HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                 HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
  body.setAngularFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                  HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                  HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
  // The world-space inertia depends on the local inertia and the angular factor set above, so it
  // is worked out again here.
  body.updateInertiaTensor();
  // Bodies moving more than their smallest half size in one step sweep their motion, so they stop
  // at what they hit instead of passing into it.
  if (!rb.IsKinematic() && b.compound->getNumChildShapes() > 0) {
    // A body of 2 x 1 x 4 m has half sizes 1, 0.5 and 2, so it sweeps a sphere of radius 0.4 once
    // it moves more than 0.5 m in a step, which at 0.02 s is above 25 m/s.
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    const float r = std::max(0.02f, std::min({half.x(), half.y(), half.z()}));
    body.setCcdMotionThreshold(r);
    body.setCcdSweptSphereRadius(r * 0.8f);
  } else {
    // A threshold of zero turns the sweep off.
    body.setCcdMotionThreshold(0);
  }
  // The layer bits must be current before the body is added, as adding it starts the search for
  // pairs.
  UpdateBodyInfo(b);
  if ((readd || !wasIn) && !b.parked) {
    AddObject(body);
    b.inWorld = true;
  }
  // Comes after the add, because Bullet may give a body the world's gravity on adding, and after
  // the mass, because Bullet stores gravity as a force worked out from it.
  body.setGravity(rb.UseGravity() && !rb.IsKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
  body.activate(true);
}

void WorldImpl::AddBody(Rigidbody& rb) {
  if (rb._node) return;
  auto node = std::make_unique<BodyNode>();
  BodyNode& b = *node;
  b.rb = &rb;
  b.world = this;
  b.compound = std::make_unique<btCompoundShape>(false);
  const Transform& t = *rb.GetTransform();
  const Vector3 pos = t.Position();
  const Quaternion rot = t.Rotation();
  // The mass and inertia here are provisional; ApplyBodySettings sets the real ones at the end.
  btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, b.compound.get(), btVector3(1, 1, 1));
  ci.m_startWorldTransform = BodyFrame(b, pos, rot);
  ci.m_friction = 0.6f;
  ci.m_restitution = 0.0f;
  b.body = std::make_unique<btRigidBody>(ci);
  b.body->setUserPointer(&b.info);
  b.body->setSleepingThresholds(0.1f, 0.1f);
  // Both poses start equal, so interpolation has nothing to blend until the body has moved.
  b.prevPosition = b.currPosition = pos;
  b.prevRotation = b.currRotation = rot;
  b.link = &LinkFor(*rb.GetGameObject());
  b.link->body = &b;
  // Has to be set before colliders are claimed, since FindBodyFor returns this pointer.
  rb._node = &b;
  b.order = nextBodyOrder++;
  bodies.push_back(std::move(node));
  // Order numbers only grow, so adding at the end keeps the list sorted, as the binary searches in
  // Parked and Unparked need.
  if (!b.parked) unparked.push_back(&b);

  // Claim the colliders that now belong to this body.
  std::vector<Collider*> found;
  rb.GetGameObject()->GetComponentsInChildren<Collider>(found);
  for (Collider* c : found) {
    // A collider without a node isn't in the simulation; it finds this body itself when
    // AddCollider runs. One below a nearer Rigidbody fails the next check and stays with that
    // body.
    if (!c->_node) continue;
    if (FindBodyFor(*c) != &b) continue;
    DetachCollider(*c->_node);
    AttachCollider(*c->_node);
  }
  // Attaching a solid collider has already put the body in the world; this call covers a body that
  // has none.
  ApplyBodySettings(b, false);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  BodyNode* b = rb._node;
  if (!b) return;
  // The list is moved out first, so a listener that changes the body's list doesn't disturb this
  // loop. The listeners run while the body is still whole.
  auto listeners = std::move(b->removalListeners);
  for (auto& l : listeners) l.fn(l.user);
  // Its colliders fall back to static (or to a body further up).
  std::vector<ColliderNode*> owned = b->solids;
  owned.insert(owned.end(), b->triggers.begin(), b->triggers.end());
  // With the body out of the world and inWorld false, detaching its colliders one by one doesn't
  // add it back each time. Clearing _node keeps AttachCollider from finding this body again.
  if (b->inWorld) RemoveObject(*b->body);
  b->inWorld = false;
  rb._node = nullptr;
  for (ColliderNode* c : owned) {
    // Colliders parked with the body are disabled: they leave with it.
    if (c->parked) {
      DropCollider(*c);
      continue;
    }
    DetachCollider(*c);
    AttachCollider(*c);
  }
  // Its object's colliders follow its moves again.
  if (b->parked) b->link->gameObject->GetTransform()->SetChangeListener(TransformListener, b->link);
  // Cleared only now: while it was set, ReleaseLink could not free the link in the loop above when
  // a collider of the same object was dropped. From here the link lives on only if the object
  // still has colliders.
  b->link->body = nullptr;
  ReleaseLink(*b->link);
  if (!b->parked) Parked(*b);
  // Frees the node, so b must not be used after this.
  std::erase_if(bodies, [b](const std::unique_ptr<BodyNode>& p) { return p.get() == b; });
}

// ---- colliders ----

void WorldImpl::AttachCollider(ColliderNode& c) {
  // Expects a built shape and a detached node. A solid collider below a body becomes a child of
  // its compound; a static collider or a trigger gets a Bullet object of its own.
  Collider& col = *c.collider;
  c.layer = col.GetGameObject()->Layer();
  c.accept = matrix[c.layer] & ~col.ExcludeLayers().value;
  BodyNode* body = FindBodyFor(col);
  const bool isMesh = dynamic_cast<MeshCollider*>(&col) != nullptr;
  if (body && isMesh) {
    Debug::LogError(
        engine::LogTag{"Physics"},
        "MeshCollider '" + col.GetGameObject()->Name() + "' can't be part of a Rigidbody; it is kept static", &col);
    body = nullptr;
  }
  c.body = body;
  const btTransform frame = ColliderFrame(col, c.scale);
  // The pose relative to the Bullet body, whose origin is the centre of mass, so that offset is
  // already contained in it.
  if (body) c.local = body->body->getWorldTransform().inverse() * frame;
  if (body && !col.IsTrigger()) {
    c.solidChild = true;
    body->compound->addChildShape(c.local, c.shape.get());
    body->solids.push_back(&c);
    // A new child changes the inertia, the sweep radius and the layer bits, so the body is set up
    // again and re-added.
    ApplyBodySettings(*body, true);
    return;
  }
  // Own object: a static collider, or a trigger (following its body when it has one).
  c.solidChild = false;
  btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, c.shape.get(), btVector3(0, 0, 0));
  ci.m_startWorldTransform = frame;
  ci.m_friction = 0.6f;
  c.object = std::make_unique<btRigidBody>(ci);
  int flags = c.object->getCollisionFlags();
  if (col.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Asks Bullet to run the contact callback for this object, where the edge data made in
  // BuildShape can be put to use.
  if (isMesh) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (body) {
    // A trigger on a body is moved from code as the body moves, so it is kinematic and not static.
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    body->triggers.push_back(&c);
  }
  c.object->setCollisionFlags(flags);
  c.info = ObjectInfo{};
  c.info.body = body;
  c.info.collider = &c;
  c.info.layerBits = Bit(c.layer);
  c.info.acceptBits = c.accept;
  c.info.trigger = col.IsTrigger();
  c.info.dynamic = false;
  c.object->setUserPointer(&c.info);
  // The trigger of a parked body stays out of the world until UnparkBody adds it.
  if (!body || !body->parked) AddObject(*c.object);
  if (body) c.object->setActivationState(DISABLE_DEACTIVATION);
}

// Undoes AttachCollider but keeps the shape and the link, so the node can be attached again. The
// shape must still be the one that was attached, because the compound finds its child by that
// pointer.
void WorldImpl::DetachCollider(ColliderNode& c) {
  if (c.object) {
    RemoveObject(*c.object);
    c.object.reset();
  }
  if (BodyNode* b = c.body) {
    if (c.solidChild) {
      b->compound->removeChildShape(c.shape.get());
      std::erase(b->solids, &c);
      // The body has lost a part, so its inertia and layer bits are worked out again. A body out
      // of the world gets this when it comes back.
      if (b->inWorld) ApplyBodySettings(*b, true);
    } else {
      std::erase(b->triggers, &c);
    }
  }
  c.body = nullptr;
  c.solidChild = false;
}

void WorldImpl::AddCollider(Collider& col) {
  if (col._node) return;
  auto node = std::make_unique<ColliderNode>();
  ColliderNode& c = *node;
  c.collider = &col;
  c.world = this;
  BuildShape(c);
  c.link = &LinkFor(*col.GetGameObject());
  c.link->colliders.push_back(&c);
  col._node = &c;
  colliders.push_back(std::move(node));
  AttachCollider(c);
}

void WorldImpl::RemoveCollider(Collider& col) {
  if (ColliderNode* c = col._node) DropCollider(*c);
}

// Takes a collider out for good. The node is freed at the end, so callers must not use the
// reference afterwards and must expect the body's lists to be one shorter.
void WorldImpl::DropCollider(ColliderNode& node) {
  ColliderNode* c = &node;
  DetachCollider(*c);
  c->collider->_node = nullptr;
  std::erase(c->link->colliders, c);
  ReleaseLink(*c->link);
  std::erase_if(colliders, [c](const std::unique_ptr<ColliderNode>& p) { return p.get() == c; });
}

void WorldImpl::RebuildCollider(ColliderNode& c) {
  // Detaching comes first: BuildShape frees the old shape, which the compound may still hold.
  DetachCollider(c);
  BuildShape(c);
  AttachCollider(c);
}

void WorldImpl::RefilterCollider(ColliderNode& c) {
  Collider& col = *c.collider;
  c.layer = col.GetGameObject()->Layer();
  c.accept = matrix[c.layer] & ~col.ExcludeLayers().value;
  if (c.object) {
    c.info.layerBits = Bit(c.layer);
    c.info.acceptBits = c.accept;
    // Re-adding drops the pairs that no longer pass and finds the ones that now do.
    RemoveObject(*c.object);
    if (!c.body || !c.body->parked) AddObject(*c.object);
    if (c.body) c.object->setActivationState(DISABLE_DEACTIVATION);
  } else if (c.body) {
    // A solid collider has no object of its own. Its bits are part of the body's joined set, so
    // the whole body is filtered again.
    ApplyBodySettings(*c.body, true);
  }
}

void WorldImpl::RefilterAll() {
  // Refiltering neither adds nor removes nodes, so the list can be walked directly. A body with
  // three solid colliders is re-added three times.
  for (auto& c : colliders) RefilterCollider(*c);
}

// ---- transforms ----

void WorldImpl::TeleportBody(BodyNode& b, const Vector3& position, const Quaternion& rotation) {
  const btTransform frame = BodyFrame(b, position, rotation);
  b.body->setWorldTransform(frame);
  // Bullet works out a kinematic body's velocity from the difference between these two poses, so
  // leaving the old one would turn the jump into a great speed.
  b.body->setInterpolationWorldTransform(frame);
  // A dynamic body keeps its velocity when it is moved and goes on from the new place.
  if (b.rb->IsKinematic()) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  b.body->activate(true);
  if (b.inWorld) UpdateAabb(*b.body);
  // Both poses jump together, so interpolation doesn't draw the body sliding across from where it
  // was.
  b.prevPosition = b.currPosition = position;
  b.prevRotation = b.currRotation = rotation;
  UpdateFollowers(b);
}

// Triggers are separate Bullet objects and have to be carried along after each move of the body.
// Solid colliders move with the compound and need nothing.
void WorldImpl::UpdateFollowers(BodyNode& b) {
  if (b.triggers.empty()) return;
  const btTransform& t = b.body->getWorldTransform();
  for (ColliderNode* c : b.triggers) {
    if (!c->object) continue;
    const btTransform w = t * c->local;
    c->object->setWorldTransform(w);
    c->object->setInterpolationWorldTransform(w);
    UpdateAabb(*c->object);
  }
}

void WorldImpl::OnTransformChanged(ObjectLink& link) {
  if (suppressListeners > 0) return;
  // A parked body catches up with its transforms when it comes back.
  if (link.body && link.body->parked) return;
  // The body moves before its colliders are looked at, since their local poses below are measured
  // against it.
  if (BodyNode* b = link.body) {
    const Transform& t = *b->rb->GetTransform();
    TeleportBody(*b, t.Position(), t.Rotation());
  }
  // Copy: a rebuild may reorder the list.
  ColliderNode* list[8];
  std::vector<ColliderNode*> big;
  std::span<ColliderNode*> nodes;
  // Up to eight colliders fit on the stack, so an ordinary move allocates nothing for this list.
  if (link.colliders.size() <= 8) {
    std::copy(link.colliders.begin(), link.colliders.end(), list);
    nodes = std::span<ColliderNode*>(list, link.colliders.size());
  } else {
    big = link.colliders;
    nodes = big;
  }
  for (ColliderNode* c : nodes) {
    if (c->body && c->body->parked) continue;
    Collider& col = *c->collider;
    const Vector3 s = AbsScale(*col.GetTransform());
    // Rebuilds when the scale has changed or when the object now hangs below another body, or
    // below none.
    if (glm::any(glm::greaterThan(glm::abs(s - c->scale), Vector3(1e-5f))) || FindBodyFor(col) != c->body) {
      RebuildCollider(*c);
      continue;
    }
    const btTransform frame = ColliderFrame(col, c->scale);
    if (c->body) {
      const btTransform local = c->body->body->getWorldTransform().inverse() * frame;
      // The usual case when an object moves with its body: the collider hasn't shifted relative to
      // it, so the body's mass and bounds need no new work.
      if (SamePose(local, c->local)) continue;
      c->local = local;
      if (c->solidChild) {
        const int n = c->body->compound->getNumChildShapes();
        for (int i = 0; i < n; ++i)
          if (c->body->compound->getChildShape(i) == c->shape.get()) c->body->compound->updateChildTransform(i, local);
        // The inertia and sweep radius depend on where the children sit. The layers are unchanged,
        // so the body need not be re-added.
        ApplyBodySettings(*c->body, false);
      } else {
        UpdateFollowers(*c->body);
      }
    } else if (c->object) {
      c->object->setWorldTransform(frame);
      c->object->setInterpolationWorldTransform(frame);
      UpdateAabb(*c->object);
    }
  }
}

void WorldImpl::OnLayerChanged(ObjectLink& link) {
  std::vector<ColliderNode*> nodes = link.colliders;
  for (ColliderNode* c : nodes) RefilterCollider(*c);
}

}  // namespace engine::physics::detail

namespace engine::physics::detail {

// ---- parking: bodies of inactive objects ----

namespace {
// Lets lower_bound search the body list by order number alone.
bool EarlierBody(const BodyNode* a, std::uint64_t order) { return a->order < order; }
}  // namespace

// Puts the body back at its place by order, so the list stays sorted whichever body returns first:
// 5 goes between 4 and 7. A body already listed isn't added twice.
void WorldImpl::Unparked(BodyNode& b) {
  auto at = std::lower_bound(unparked.begin(), unparked.end(), b.order, EarlierBody);
  if (at == unparked.end() || *at != &b) unparked.insert(at, &b);
}

// Takes the body off the list if it is there and otherwise does nothing.
void WorldImpl::Parked(BodyNode& b) {
  auto at = std::lower_bound(unparked.begin(), unparked.end(), b.order, EarlierBody);
  if (at != unparked.end() && *at == &b) unparked.erase(at);
}

// Takes the body and its triggers out of the world but keeps their nodes, shapes and links, so
// that coming back needs no new ones. Those who listen for the body's removal are told as if it
// had gone.
void WorldImpl::ParkBody(BodyNode& b) {
  if (b.parked) return;
  auto listeners = std::move(b.removalListeners);
  for (auto& l : listeners) l.fn(l.user);
  b.parked = true;
  Parked(b);
  // A parked body ignores its object's moves (it catches up when it comes back), so the object
  // does not call in on every move: parked traffic cars move every step.
  b.link->gameObject->GetTransform()->SetChangeListener(nullptr, nullptr);
  if (b.inWorld) RemoveObject(*b.body);
  b.inWorld = false;
  for (ColliderNode* c : b.triggers)
    if (c->object) RemoveObject(*c->object);
  // A move asked for before parking must not be carried out after the body has come back somewhere
  // else.
  b.hasMovePosition = b.hasMoveRotation = false;
}

namespace {
// Whether the collider's object is active once its body's object is (nothing inactive between).
bool ComesBackWithBody(const ColliderNode& c) {
  if (!c.collider->IsEnabled()) return false;
  const Transform* top = c.body->rb->GetTransform();
  // Stops below the body's own object, whose state is not asked here. One inactive object on the
  // way up is enough to keep the collider out.
  for (const Transform* t = c.collider->GetTransform(); t && t != top; t = t->Parent())
    if (!t->GetGameObject()->ActiveSelf()) return false;
  return true;
}
}  // namespace

void WorldImpl::UnparkBody(BodyNode& b) {
  if (!b.parked) return;
  // Colliders that stay disabled (switched off while parked) leave now; the others come back
  // in this activation.
  for (std::size_t i = b.solids.size(); i-- > 0;)
    if (b.solids[i]->parked && !ComesBackWithBody(*b.solids[i])) DropCollider(*b.solids[i]);
  // Both loops run from the back because DropCollider erases from the list being walked. The body
  // is still out of the world here, so dropping a solid doesn't add it back early.
  for (std::size_t i = b.triggers.size(); i-- > 0;)
    if (b.triggers[i]->parked && !ComesBackWithBody(*b.triggers[i])) DropCollider(*b.triggers[i]);
  // Cleared before the calls below: ApplyBodySettings doesn't add a parked body, and
  // OnTransformChanged ignores one.
  b.parked = false;
  Unparked(b);
  b.link->gameObject->GetTransform()->SetChangeListener(TransformListener, b.link);
  // As a new body would be: at the transform's pose, at rest, no forces.
  btRigidBody& body = *b.body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  body.setDeactivationTime(0);
  body.forceActivationState(ACTIVE_TAG);
  b.preStepVelocity = Vector3(0);
  // The body isn't in the world, so this adds it even without asking for a re-add.
  ApplyBodySettings(b, false);
  for (ColliderNode* c : b.triggers)
    if (c->object) {
      AddObject(*c->object);
      c->object->setActivationState(DISABLE_DEACTIVATION);
    }
  // Catch up with the transforms moved while parked.
  // (A rebuild reorders the body's lists: the links are taken first.)
  ObjectLink* small[16];
  std::vector<ObjectLink*> big;
  std::span<ObjectLink*> links;
  // One link for the body and one for each collider; up to 16 stay on the stack. A car with one
  // box and one trigger needs 3.
  const std::size_t n = b.solids.size() + b.triggers.size() + 1;
  if (n > std::size(small)) {
    big.resize(n);
    links = big;
  } else {
    links = std::span<ObjectLink*>(small, n);
  }
  // The body's link goes first, so the body is moved to its new pose before colliders on child
  // objects are compared with it.
  links[0] = b.link;
  // Solids come first, then triggers: with two solids and one trigger, i = 3 reads triggers[0].
  for (std::size_t i = 1; i < n; ++i)
    links[i] = i <= b.solids.size() ? b.solids[i - 1]->link : b.triggers[i - 1 - b.solids.size()]->link;
  // Colliders on one object share a link, so a link is handled only where it first appears in the
  // list.
  for (std::size_t i = 0; i < n; ++i)
    if (i == 0 || std::find(links.begin(), links.begin() + static_cast<std::ptrdiff_t>(i), links[i]) ==
                      links.begin() + static_cast<std::ptrdiff_t>(i))
      OnTransformChanged(*links[i]);
}

void WorldImpl::UnparkCollider(ColliderNode& c) {
  // Cleared first, so that neither RemoveBody nor UnparkBody below drops this collider as one that
  // stays disabled.
  c.parked = false;
  BodyNode* b = c.body;
  // The first collider to return brings the body back; those after it find it unparked and have
  // nothing more to do. A body set not to be simulated stays parked.
  if (!b || !b->parked) return;
  // The body's component was switched off while parked: it goes, this collider stays.
  if (!b->rb->IsEnabled()) RemoveBody(*b->rb);
  else if (b->rb->IsSimulated()) UnparkBody(*b);
}

}  // namespace engine::physics::detail
