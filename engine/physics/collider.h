#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/physics/physics_types.h"

namespace engine::physics {

class PhysicsWorld;
namespace detail {
struct ColliderNode;
struct WorldImpl;
}  // namespace detail

// A shape on a game object. A collider belongs to the nearest Rigidbody on its object or above
// it and moves with that body; without one it is static. Colliders with the trigger flag report
// overlaps instead of colliding.
//
// Contact events: every collider raises OnCollisionEnter / Stay / Exit for each other collider it
// touches and OnTriggerEnter / Stay / Exit for each trigger pair it is part of; its Rigidbody
// raises the same events for all of its colliders. They are raised inside the fixed step, right
// after the simulation, in a fixed order (see PhysicsWorld). Subscribe with SubscribeScoped and
// keep the Subscription as long as the subscriber lives.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  // Layers this collider never touches, on top of the collision matrix. Takes effect at once.
  [[nodiscard]] LayerMask ExcludeLayers() const { return _excludeLayers; }
  void SetExcludeLayers(LayerMask layers);

  // The body this collider moves with, or none for a static collider.
  [[nodiscard]] Rigidbody* AttachedRigidbody() const;
  // The top of the collider's hierarchy.
  [[nodiscard]] GameObject* RootObject() const;

  Event<const Collision&> OnCollisionEnter;
  Event<const Collision&> OnCollisionStay;
  Event<const Collision&> OnCollisionExit;
  Event<Collider&> OnTriggerEnter;  // the argument is the other collider
  Event<Collider&> OnTriggerStay;
  Event<Collider&> OnTriggerExit;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
  // Subclasses call this when their geometry changes.
  void GeometryChanged();
  // The fields every collider shares, for the content forms of the shapes.
  template <class V>
  void VisitColliderFields(V& v) {
    v("_isTrigger", _isTrigger);
    v("_excludeLayers", _excludeLayers.value);
  }

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  detail::ColliderNode* _node = nullptr;
  PhysicsWorld* _world = nullptr;
  LayerMask _excludeLayers{};
  bool _isTrigger = false;
};

// An axis-aligned box in the collider's own space.
class BoxCollider final : public Collider {
 public:
  ENGINE_CLONEABLE(BoxCollider)
  BoxCollider() = default;
  BoxCollider(const Vector3& size, const Vector3& center = Vector3(0)) : _center(center), _size(size) {}
  [[nodiscard]] const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& c);
  [[nodiscard]] const Vector3& Size() const { return _size; }
  void SetSize(const Vector3& s);

  template <class V>
  void VisitFields(V& v) {
    VisitColliderFields(v);
    v("_center", _center);
    v("_size", _size);
  }
  void OnAfterDeserialize();

 private:
  Vector3 _center{0};
  Vector3 _size{1};
};

class SphereCollider final : public Collider {
 public:
  ENGINE_CLONEABLE(SphereCollider)
  SphereCollider() = default;
  explicit SphereCollider(float radius, const Vector3& center = Vector3(0)) : _center(center), _radius(radius) {}
  [[nodiscard]] const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& c);
  [[nodiscard]] float Radius() const { return _radius; }
  void SetRadius(float r);

  template <class V>
  void VisitFields(V& v) {
    VisitColliderFields(v);
    v("_center", _center);
    v("_radius", _radius);
  }
  void OnAfterDeserialize();

 private:
  Vector3 _center{0};
  float _radius = 0.5f;
};

// A capsule along one local axis (0 x, 1 y, 2 z); the height includes both caps.
class CapsuleCollider final : public Collider {
 public:
  ENGINE_CLONEABLE(CapsuleCollider)
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = 1, const Vector3& center = Vector3(0))
      : _center(center), _radius(radius), _height(height), _direction(direction) {}
  [[nodiscard]] const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& c);
  [[nodiscard]] float Radius() const { return _radius; }
  void SetRadius(float r);
  [[nodiscard]] float Height() const { return _height; }
  void SetHeight(float h);
  [[nodiscard]] int Direction() const { return _direction; }
  void SetDirection(int axis);

  template <class V>
  void VisitFields(V& v) {
    VisitColliderFields(v);
    v("_center", _center);
    v("_radius", _radius);
    v("_height", _height);
    v("_direction", _direction);
  }
  void OnAfterDeserialize();

 private:
  Vector3 _center{0};
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

// Triangles in the collider's own space, for roads and other static ground. Front faces wind
// clockwise seen from the side they face (as content is authored); bodies resting on a mesh
// slide across its inner edges without bouncing. Always static: a mesh under a Rigidbody is
// logged and kept static.
class MeshCollider final : public Collider {
 public:
  ENGINE_CLONEABLE(MeshCollider)
  MeshCollider() = default;
  MeshCollider(std::vector<Vector3> vertices, std::vector<int> indices)
      : _vertices(std::move(vertices)), _indices(std::move(indices)) {}
  // Three indices per triangle; an index outside the vertices is a programming error.
  void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
  [[nodiscard]] const std::vector<Vector3>& Vertices() const { return _vertices; }
  [[nodiscard]] const std::vector<int>& Indices() const { return _indices; }

  // Content form (map scenes): "_vertices" and "_indices"; a mesh whose indices name no
  // vertex fails the load.
  template <class V>
  void VisitFields(V& v) {
    VisitColliderFields(v);
    v("_vertices", _vertices);
    v("_indices", _indices);
  }
  void OnAfterDeserialize();

 private:
  std::vector<Vector3> _vertices;
  std::vector<int> _indices;
};

}  // namespace engine::physics

ENGINE_TYPE_NAME(engine::physics::BoxCollider, "Engine.Physics.BoxCollider");
ENGINE_TYPE_NAME(engine::physics::SphereCollider, "Engine.Physics.SphereCollider");
ENGINE_TYPE_NAME(engine::physics::CapsuleCollider, "Engine.Physics.CapsuleCollider");
ENGINE_TYPE_NAME(engine::physics::MeshCollider, "Engine.Physics.MeshCollider");
