#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class Space : std::uint8_t { World, Self };

// Position, rotation and scale in the hierarchy. Every game object has exactly one.
class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  // Hierarchy
  [[nodiscard]] Transform* Parent() const { return _parent; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] int ChildCount() const { return static_cast<int>(_children.size()); }
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
  // A direct child by name, or a path of names separated by '/'.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] Transform* Root();
  [[nodiscard]] bool IsChildOf(const Transform* other) const;
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Local pose
  [[nodiscard]] const Vector3& LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p);
  [[nodiscard]] const Quaternion& LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& q);
  [[nodiscard]] const Vector3& LocalScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s);
  [[nodiscard]] Vector3 LocalEulerAngles() const { return Quat::EulerAngles(_localRotation); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // World pose
  [[nodiscard]] Vector3 Position() const;
  void SetPosition(const Vector3& p);
  [[nodiscard]] Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  [[nodiscard]] Vector3 EulerAngles() const { return Quat::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
  [[nodiscard]] Vector3 LossyScale() const;

  [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
  [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
  [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
  void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f, Vector3(0, 1, 0))); }

  [[nodiscard]] Vector3 TransformPoint(const Vector3& p) const;
  [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& p) const;
  [[nodiscard]] Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
  [[nodiscard]] Vector3 TransformVector(const Vector3& v) const;
  [[nodiscard]] Vector3 InverseTransformVector(const Vector3& v) const;
  [[nodiscard]] Matrix4x4 LocalToWorldMatrix() const;
  [[nodiscard]] Matrix4x4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));
  void LookAt(const Transform& target, const Vector3& up = Vector3(0, 1, 0)) { LookAt(target.Position(), up); }

  // Set whenever the pose changes (its own or a parent's); cleared by whoever reads it.
  [[nodiscard]] bool HasChanged() const;
  void SetHasChanged(bool v);

  // Called when the world pose of this transform changes (by itself or through a parent),
  // so that physics sees moves made by game code at once.
  using ChangeCallback = void (*)(void* user, Transform& transform);
  void SetChangeListener(ChangeCallback callback, void* user);

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  friend class GameObject;
  friend class World;
  void NotifyChanged();
  // Calls the listeners of this transform and of the children below it that have one.
  void NotifyListeners();
  // Marks this transform and its parents as having a listener at or below them.
  void MarkListened();
  void RemoveChild(Transform* child);

  Vector3 _localPosition{0, 0, 0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1, 1, 1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  ChangeCallback _onChanged = nullptr;
  void* _onChangedUser = nullptr;
  // A move reaches the children only where a listener waits: a car's wheels, lights and levels
  // of detail are not visited each time the car moves. Their change marks are read through the
  // parents instead: a transform has changed when it or a parent was moved after it was last
  // cleared (times from one counter of moves).
  std::uint64_t _changedAt = 1;
  std::uint64_t _clearedAt = 0;
  bool _markedChanged = false;  // set by SetHasChanged(true), for this transform alone
  // A listener at or below this transform; may stay set after one goes, until the next move
  // passes by and finds none.
  bool _listened = false;
};

}  // namespace engine
