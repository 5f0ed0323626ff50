/*
 * Keeps a tree of local poses and works out world poses on request by walking up the parents, so
 * no world value is stored that could go stale. Pose setters write the local values and end in
 * NotifyChanged, which stamps the move from one shared counter and calls listeners at or below the
 * transform. HasChanged compares such stamps up the chain. A transform is listed either among its
 * parent's children or, without a parent, among its scene's roots, and SetParent keeps these lists
 * in step with the parent pointer.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

// Copies the local pose alone. Parent, children, listener and change stamps start at their
// defaults, so the copy is not linked into the tree until it is given a parent.
Transform::Transform(const Transform& other)
    : Component(other),
      _localPosition(other._localPosition),
      _localRotation(other._localRotation),
      _localScale(other._localScale) {}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) throw ArgumentError("Transform child out of bounds");
  return _children[static_cast<std::size_t>(index)];
}

// Goes down one name per round: "body/wheel" finds the child "body", then "wheel" among its
// children. Among equal names the first sibling wins. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->_children)
      if (c->GetGameObject()->Name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (_parent) {
    auto& c = _parent->_children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
  }
  if (Scene* s = GetGameObject()->GetScene()) {
    auto& r = s->_roots;
    return static_cast<int>(std::find(r.begin(), r.end(), GetGameObject()) - r.begin());
  }
  return 0;
}

// The index counts places after this transform is taken out: with A, B, C, moving A to 2 gives B,
// C, A. Out of range values are clamped, and a root is left where it is.
void Transform::SetSiblingIndex(int index) {
  if (_parent) {
    auto& c = _parent->_children;
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
  }
}

void Transform::SetAsLastSibling() {
  if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

void Transform::DetachChildren() {
  // Iterates over a copy, because SetParent removes each child from _children.
  auto children = _children;
  for (Transform* c : children) c->SetParent(nullptr, true);
}

void Transform::RemoveChild(Transform* child) {
  auto it = std::find(_children.begin(), _children.end(), child);
  if (it != _children.end()) _children.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // IsChildOf counts the transform itself, so this also refuses a transform as its own parent. A
  // loop would make every walk up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    Debug::LogError("Transform::SetParent: cannot parent a transform to itself or to one of its children");
    return;
  }
  GameObject* go = GetGameObject();
  Vector3 worldPos;
  Quaternion worldRot;
  Vector3 worldScale;
  if (worldPositionStays) {
    // Read before the links change; afterwards these would be computed through the new parent.
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  // Read before unlinking, which clears _scene on a root. A detached transform becomes a root of
  // this scene.
  Scene* scene = go->GetScene();
  if (_parent) {
    _parent->RemoveChild(this);
  } else if (go->_scene) {
    auto& roots = go->_scene->_roots;
    std::erase(roots, go);
    go->_scene = nullptr;
  }
  _parent = parent;
  if (parent) {
    parent->_children.push_back(this);
    // The new parents must learn of a listener in the moved subtree, or their moves would stop
    // short of it.
    if (_listened) parent->MarkListened();
  } else {
    go->_scene = scene;
    if (scene) scene->_roots.push_back(go);
  }
  if (worldPositionStays) {
    Transform* p = _parent;
    _localPosition = p ? p->InverseTransformPoint(worldPos) : worldPos;
    _localRotation = p ? glm::normalize(glm::inverse(p->Rotation()) * worldRot) : worldRot;
    if (p) {
      Vector3 ps = p->LossyScale();
      // Divides per axis: world scale 6 under a parent of scale 2 gives local scale 3. An axis the
      // parent scales to 0 gets 0 instead of a division by zero.
      _localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      _localScale = worldScale;
    }
  }
  go->UpdateActiveInHierarchy(_parent ? _parent->GetGameObject()->ActiveInHierarchy() : true);
  NotifyChanged();
}

namespace {
// Main thread only, as every transform.
std::uint64_t g_moveClock = 1;
}  // namespace

// A new transform reads as changed, with _changedAt 1 over _clearedAt 0. Clearing it at clock 1
// sets _clearedAt to 1; a parent moved next is stamped 2, and 2 > 1 makes the child read as
// changed too.
bool Transform::HasChanged() const {
  if (_markedChanged) return true;
  for (const Transform* t = this; t; t = t->_parent)
    if (t->_changedAt > _clearedAt) return true;
  return false;
}

void Transform::SetHasChanged(bool v) {
  // Marked by hand it is this transform's own mark; cleared, every move so far has been seen.
  _markedChanged = v;
  if (!v) _clearedAt = g_moveClock;
}

void Transform::SetChangeListener(ChangeCallback callback, void* user) {
  _onChanged = callback;
  _onChangedUser = user;
  if (callback) MarkListened();
}

void Transform::MarkListened() {
  // Can stop at the first marked transform, because the parents of a marked one are marked
  // already.
  for (Transform* t = this; t && !t->_listened; t = t->_parent) t->_listened = true;
}

void Transform::NotifyChanged() {
  _changedAt = ++g_moveClock;
  if (_listened) NotifyListeners();
}

void Transform::NotifyListeners() {
  if (_onChanged) _onChanged(_onChangedUser, *this);
  for (Transform* c : _children)
    if (c->_listened) c->NotifyListeners();
  // Asked again after the calls: a listener may have added one below.
  bool below = false;
  // Children have refreshed their own marks by now, so a branch whose listeners are gone loses its
  // mark and later moves skip it.
  for (const Transform* c : _children) below = below || c->_listened;
  _listened = below || _onChanged;
}

void Transform::SetLocalPosition(const Vector3& p) {
  _localPosition = p;
  NotifyChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Kept at unit length, so that repeated turns do not build up error and stretch what is rotated.
  _localRotation = glm::normalize(q);
  NotifyChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
  _localScale = s;
  NotifyChanged();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  _localPosition = p;
  _localRotation = glm::normalize(q);
  // One notice for both values; two separate setters would call the listeners twice.
  NotifyChanged();
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  // Applied right to left: scale, then rotation, then translation, and after that the parent's
  // matrix.
  Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(Matrix4x4(1.0f), _localScale);
  return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
  if (!_parent) return _localPosition;
  return _parent->TransformPoint(_localPosition);
}

void Transform::SetPosition(const Vector3& p) {
  _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
  NotifyChanged();
}

Quaternion Transform::Rotation() const {
  if (!_parent) return _localRotation;
  return glm::normalize(_parent->Rotation() * _localRotation);
}

void Transform::SetRotation(const Quaternion& q) {
  _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : glm::normalize(q);
  NotifyChanged();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
  _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : glm::normalize(q);
  NotifyChanged();
}

// A product per axis that leaves rotation out, so under a turned parent with uneven scale it is an
// approximation.
Vector3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

// With position (10, 0, 0), scale 2 and no rotation, the point (1, 0, 0) becomes (12, 0, 0), which
// the parent then maps on.
Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 local = _localPosition + _localRotation * (_localScale * p);
  return _parent ? _parent->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // Undoes the parents first, from the root down, the reverse of TransformPoint.
  Vector3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
  Vector3 v = glm::inverse(_localRotation) * (inParent - _localPosition);
  return Vector3(_localScale.x != 0 ? v.x / _localScale.x : 0, _localScale.y != 0 ? v.y / _localScale.y : 0,
                 _localScale.z != 0 ? v.z / _localScale.z : 0);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  // Scaled and rotated but not moved: a vector has no place.
  Vector3 local = _localRotation * (_localScale * v);
  return _parent ? _parent->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Vector3 inParent = _parent ? _parent->InverseTransformVector(v) : v;
  Vector3 r = glm::inverse(_localRotation) * inParent;
  return Vector3(_localScale.x != 0 ? r.x / _localScale.x : 0, _localScale.y != 0 ? r.y / _localScale.y : 0,
                 _localScale.z != 0 ? r.z / _localScale.z : 0);
}

void Transform::Translate(const Vector3& delta, Space space) {
  // In self space the step is turned by the rotation but not scaled, so its length stays in world
  // units.
  if (space == Space::World) SetPosition(Position() + delta);
  else SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
  Quaternion q = Quat::Euler(euler);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(_localRotation * q);
  else SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  if (space == Space::Self) SetLocalRotation(_localRotation * Quat::AngleAxis(degrees, axis));
  else SetRotation(Quat::AngleAxis(degrees, axis) * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - Position();
  // Within about 1e-6 of the target there is no usable direction, so the rotation is kept.
  if (glm::length2(d) < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

}  // namespace engine
