#pragma once
// The simulation's inner state over Bullet. Only engine libraries built over the simulation
// (engine/physics itself and the vehicle kit) include this header; game code never does, so no
// Bullet type shows in the physics API.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics::detail {

// The mask bit of a layer; none for a number outside 0 ... 31.
inline std::uint32_t Bit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

struct WorldImpl;
struct BodyNode;
struct ColliderNode;

// Every collision object's user pointer: who it is and what it may touch.
struct ObjectInfo {
  BodyNode* body = nullptr;          // the body it is, or the body a trigger follows
  ColliderNode* collider = nullptr;  // set for a collider's own object (static or trigger)
  std::uint32_t layerBits = 0;       // layers of its colliders
  std::uint32_t acceptBits = 0;      // layers its colliders accept (union over them)
  bool trigger = false;
  bool dynamic = false;  // a simulated (non-kinematic) body
};

// Physics' listener target on one game object (transform moves and layer changes).
struct ObjectLink {
  WorldImpl* world = nullptr;
  GameObject* gameObject = nullptr;
  BodyNode* body = nullptr;
  std::vector<ColliderNode*> colliders;
};

// Triangles a mesh shape points into; they live as long as the shape.
struct MeshData {
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btTriangleInfoMap> edgeInfo;
};

struct ColliderNode {
  Collider* collider = nullptr;
  WorldImpl* world = nullptr;
  ObjectLink* link = nullptr;
  std::unique_ptr<MeshData> mesh;
  std::unique_ptr<btCollisionShape> shape;         // user pointer: this node
  Vector3 scale{1};                                // the lossy scale the shape was built with
  BodyNode* body = nullptr;                        // the body it moves with
  bool solidChild = false;                         // part of the body's compound
  btTransform local = btTransform::getIdentity();  // pose in the body's simulated frame
  std::unique_ptr<btRigidBody> object;             // own object (static or trigger); user pointer: info
  ObjectInfo info;
  int layer = 0;
  std::uint32_t accept = 0;  // layers this collider touches (matrix row minus exclusions)
  bool parked = false;       // disabled with its deactivated body; kept to come back
};

struct BodyNode {
  Rigidbody* rb = nullptr;
  WorldImpl* world = nullptr;
  ObjectLink* link = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;  // user pointer: info
  ObjectInfo info;
  std::vector<ColliderNode*> solids;
  std::vector<ColliderNode*> triggers;
  // Drawn-pose interpolation: the pose before and after the last step.
  Vector3 prevPosition{0}, currPosition{0};
  Quaternion prevRotation{1, 0, 0, 0}, currRotation{1, 0, 0, 0};
  bool hasMovePosition = false, hasMoveRotation = false;
  Vector3 movePosition{0};
  Quaternion moveRotation{1, 0, 0, 0};
  Vector3 preStepVelocity{0};
  bool inWorld = false;
  // Its object went inactive: out of the Bullet world, shapes and colliders kept, so that
  // activating it again (pooled objects) allocates nothing.
  bool parked = false;
  std::uint64_t order = 0;  // when it was added: its place among the world's bodies
  // Told when the body leaves the simulation (the vehicle kit drops its action then).
  struct RemovalListener {
    void* user;
    void (*fn)(void* user);
  };
  std::vector<RemovalListener> removalListeners;
};

// One touching collider pair of a step, seen from collider a (the lower instance id).
struct PairRecord {
  int idA = 0, idB = 0;
  Ref<Collider> a, b;
  Ref<GameObject> objectA, objectB;
  bool trigger = false;
  Vector3 impulseOnA{0};
  Vector3 relativeVelocity{0};  // a's body minus b's body, before the step
  std::uint32_t firstPoint = 0, pointCount = 0;
};

struct WorldImpl {
  World* world = nullptr;
  PhysicsWorld* owner = nullptr;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::uint32_t matrix[32];  // bit j of matrix[i]: layer i collides with layer j
  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  bool autoSimulation = true;
  int suppressListeners = 0;
  int raisingEvents = 0;
  int physicsHook = 0, interpolationHook = 0;

  std::vector<std::unique_ptr<BodyNode>> bodies;
  // The bodies that are not parked, in the order of `bodies`: the step's passes walk these, so
  // a world of mostly parked bodies (far traffic) costs only what moves.
  std::vector<BodyNode*> unparked;
  std::uint64_t nextBodyOrder = 0;
  void Unparked(BodyNode& b);
  void Parked(BodyNode& b);
  std::vector<std::unique_ptr<ColliderNode>> colliders;
  std::unordered_map<GameObject*, std::unique_ptr<ObjectLink>> links;

  std::vector<PairRecord> previousPairs, currentPairs;
  std::vector<ContactPoint> previousPoints, currentPoints;  // a's view
  struct RawPoint {
    int idA, idB;
    ColliderNode* a;
    ColliderNode* b;
    ContactPoint point;
    std::uint32_t seq;  // order found, so a plain sort keeps each pair's points in order
  };
  std::vector<RawPoint> rawPoints;
  std::vector<ContactPoint> flippedPoints;

  // The collider a collision object (and child index, for bodies) stands for, or none.
  ColliderNode* ColliderAt(const btCollisionObject* object, int childIndex) const;
  // Whether two colliders may touch (layers, exclusions, same body).
  static bool CollidersMayTouch(const ColliderNode& a, const ColliderNode& b);
  static bool ObjectsMayTouch(const ObjectInfo& a, const ObjectInfo& b);
  [[nodiscard]] bool QueryAccepts(const ColliderNode& c, std::uint32_t mask, QueryTriggerInteraction q) const;
  [[nodiscard]] bool HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }

  // Registration, called by the components.
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  // The collider's shape, filter or attachment changed: rebuild what depends on it.
  void RebuildCollider(ColliderNode& c);
  void RefilterCollider(ColliderNode& c);
  void RefilterAll();
  // Body settings changed (mass, kinematic flag, drag, gravity, constraints, centre of mass).
  void ApplyBodySettings(BodyNode& b, bool readd);
  // Teleports a body so that its transform frame is at the pose.
  void TeleportBody(BodyNode& b, const Vector3& position, const Quaternion& rotation);
  // The pose of the body's transform frame as simulated.
  void BodyPose(const BodyNode& b, Vector3& position, Quaternion& rotation) const;
  btTransform BodyFrame(const BodyNode& b, const Vector3& position, const Quaternion& rotation) const;

  void OnTransformChanged(ObjectLink& link);
  void OnLayerChanged(ObjectLink& link);
  void Step(float dt);
  void WriteInterpolatedPoses();
  void CollectContacts();
  void RaiseContactEvents();

  static BodyNode* Node(const Rigidbody& rb) { return rb._node; }
  static ColliderNode* Node(const Collider& c) { return c._node; }

  ObjectLink& LinkFor(GameObject& go);
  void ReleaseLink(ObjectLink& link);
  BodyNode* FindBodyFor(const Collider& c) const;
  void AttachCollider(ColliderNode& c);
  void DetachCollider(ColliderNode& c);
  void BuildShape(ColliderNode& c);
  void UpdateBodyInfo(BodyNode& b);
  void UpdateFollowers(BodyNode& b);
  void AddObject(btRigidBody& o);
  void RemoveObject(btRigidBody& o);
  void UpdateAabb(btCollisionObject& o);
  // A body whose object goes inactive leaves the world but keeps its nodes; Unpark brings it
  // back as a fresh body at its transform's pose.
  void ParkBody(BodyNode& b);
  void UnparkBody(BodyNode& b);
  // The collider was disabled with its body and is enabled again.
  void UnparkCollider(ColliderNode& c);
  void DropCollider(ColliderNode& c);
};

// The Bullet body of an enabled Rigidbody, or none.
btRigidBody* BulletBody(const Rigidbody& rb);
// The collider node of an enabled collider, or none.
ColliderNode* NodeOf(const Collider& c);
// Tells the listener when the body leaves the simulation; the listener is dropped then.
void AddRemovalListener(Rigidbody& rb, void* user, void (*fn)(void* user));
void RemoveRemovalListener(Rigidbody& rb, void* user);

}  // namespace engine::physics::detail
