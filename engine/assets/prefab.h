#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/game_object.h"
#include "engine/serialization/json.h"

namespace engine::assets {

// Prefab and scene files: JSON trees of game objects with their components and field values.
//
// An object:
//   { "name": "Car",                      text; default "GameObject"
//     "active": true,                     its own active flag; default true
//     "layer": 8 | "PlayerVehicle",       number 0..31 or a layer name; default 0
//     "tag": "Player",                    default "Untagged"
//     "position": {"x":0,"y":0,"z":0},    local pose; default zero, identity, one
//     "rotation": {"x":0,"y":0,"z":0,"w":1} or {"euler":{"x":0,"y":90,"z":0}},
//     "scale": {"x":1,"y":1,"z":1},
//     "components": [                     in order of addition
//       { "$type": "Game.Vehicle.CarBody",   a registered component class (full or short name)
//         "$enabled": true,                  default true
//         "_mass": 1200, ... } ],            the class's visited fields; missing ones keep defaults
//     "children": [ <object>, ... ] }
// A component field of type Ref<T> is written {"$ref": "Car/Body"}: the path of names from a
// root object of the file (the root's own name first), see object_ref_json.h.
//
// A prefab file is one root object. A scene file is { "name": "Map_0", "objects": [...] }
// with the scene's root objects; its name defaults to the file name without extension.
//
// Files are checked completely when loaded (every class known and a component, every field of
// the right kind, every reference path present), so building never stops half way.
// Objects are built inside a World::LifecycleBatch: every component's OnCreated and OnEnable
// run once the whole tree exists with its field values.

// Checks one object tree (a prefab root); false with a reason when it cannot be built.
bool ValidateObjectTree(const serialization::Json& root, std::string* error);
// Checks a scene file; false with a reason when it cannot be built.
bool ValidateSceneFile(const serialization::Json& scene, std::string* error);

// Builds the given root objects (already checked) under the parent, or as roots of the scene
// being built or the active scene. Returns the roots in order.
std::vector<GameObject*> BuildObjectTrees(const std::vector<const serialization::Json*>& roots,
                                          Transform* parent = nullptr);

// Called on every root built from content, after its fields are read and before any
// OnCreated runs (the game fills declared child references here). Register at start-up.
using ObjectTreeHook = std::function<void(GameObject& root)>;
void AddObjectTreeHook(ObjectTreeHook hook);
std::vector<ObjectTreeHook>& ObjectTreeHooks();

// A loaded prefab: the checked tree, from which copies are built.
class Prefab final : public Object {
 public:
  // Null with a reason when the tree cannot be built.
  static std::unique_ptr<Prefab> FromJson(serialization::Json root, std::string* error);
  // The same from a file; the reason names the file.
  static std::unique_ptr<Prefab> LoadFile(const std::string& path, std::string* error);

  // A new copy named "<name>(Clone)", in the active scene or under the parent (local pose as
  // authored). Its components start once the whole copy exists.
  GameObject* Instantiate(Transform* parent = nullptr) const;
  // The same, placed at a world pose.
  GameObject* Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const;

  // A live template: the tree built once, inactive (none of its components has started), named
  // as the prefab, for pools and spawners to copy with GameObject::Instantiate. The copies
  // come out inactive too; activate them when placed. The caller owns the template object.
  GameObject* InstantiateTemplate(Transform* parent = nullptr) const;

  [[nodiscard]] const serialization::Json& Tree() const { return _tree; }

 private:
  explicit Prefab(serialization::Json tree);
  serialization::Json _tree;
};

}  // namespace engine::assets
