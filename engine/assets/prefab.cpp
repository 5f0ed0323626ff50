/*
 * Checks JSON object trees and builds live game objects from them, for prefabs and scene files
 * alike. Checking and building follow the same plan: flatten the trees into a depth-first node
 * list, make the components, then read their fields while a thread-local resolver turns "$ref"
 * paths into objects. The check works on loose components and stops at the first error with a
 * reason; the build logs an error and carries on. Building relies on the shape checks having
 * passed, and a lifecycle batch holds component callbacks back until the tree is complete.
 */
#include "engine/assets/prefab.h"

#include "engine/assets/data_asset.h"

#include <unordered_map>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialization/content_file.h"
#include "engine/serialization/type_registry.h"

namespace engine::assets {

using serialization::Json;
using serialization::SerializationError;
using serialization::TypeEntry;
using serialization::TypeRegistry;

namespace detail {
namespace {
// Read by JsonTraits<Ref<T>>, whose signature has no room for a resolver. Being per thread, a tree
// read on one thread does not affect references read on another; null makes references read as
// null.
thread_local TreePathResolver* g_resolver = nullptr;
}

TreePathResolver* CurrentTreeResolver() { return g_resolver; }

// Keeps the resolver it replaces, so scopes can nest as long as they end in reverse order, which
// block scope ensures.
ScopedTreeResolver::ScopedTreeResolver(TreePathResolver* resolver) : _previous(g_resolver) { g_resolver = resolver; }
ScopedTreeResolver::~ScopedTreeResolver() { g_resolver = _previous; }

std::string TreePathOf(const GameObject* go) {
  std::string path;
  // Walks from the object up to its root and puts each name in front: "Wheel", then "Body/Wheel",
  // then "Car/Body/Wheel".
  for (const Transform* t = go->GetTransform(); t; t = t->Parent())
    path = path.empty() ? t->GetGameObject()->Name() : t->GetGameObject()->Name() + "/" + path;
  return path;
}
}  // namespace detail

namespace {

const std::string kDefaultName = "GameObject";

// One object of a file, in depth-first order (parents before children).
struct Node {
  // Points into the caller's JSON, which must outlive the node list.
  const Json* json = nullptr;
  // Index of the parent in the same list, smaller than the node's own index; -1 for a root.
  int parent = -1;
  std::string path;
};

// Returns a reference into obj or to kDefaultName, so obj must outlive the result. A name that is
// not a text counts as missing here; CheckShape is what rejects it.
const std::string& NameOf(const Json& obj) {
  auto it = obj.find("name");
  return it != obj.end() && it->is_string() ? it->get_ref<const std::string&>() : kDefaultName;
}

const Json* Member(const Json& obj, const char* name) {
  auto it = obj.find(name);
  return it == obj.end() ? nullptr : &*it;
}

// Adds the object, then its children recursively. A root "Car" with child "Body" gives node 0
// {parent -1, "Car"} and node 1 {parent 0, "Car/Body"}.
void Flatten(const Json& obj, int parent, const std::string& parentPath, std::vector<Node>& out) {
  Node n;
  n.json = &obj;
  n.parent = parent;
  // Must come before the push_back: parentPath can refer to a path inside out, and growing the
  // vector would move it. For the same reason the child loop looks up out[self] afresh for each
  // child.
  n.path = parentPath.empty() ? NameOf(obj) : parentPath + "/" + NameOf(obj);
  const int self = static_cast<int>(out.size());
  out.push_back(n);
  if (const Json* children = Member(obj, "children"))
    for (const Json& c : *children) Flatten(c, self, out[static_cast<std::size_t>(self)].path, out);
}

// Paths to nodes; the first object with a path keeps it, as a lookup by name finds the first.
std::unordered_map<std::string, int> PathIndex(const std::vector<Node>& nodes) {
  std::unordered_map<std::string, int> index;
  // emplace leaves an existing key alone. If nodes 0 and 2 are both roots named "Lamp", "Lamp"
  // stays at 0, yet a "Bulb" found only under the second is still reached as "Lamp/Bulb".
  for (std::size_t i = 0; i < nodes.size(); ++i) index.emplace(nodes[i].path, static_cast<int>(i));
  return index;
}

// Takes a layer name or a number and does no range check itself; CheckShape accepts 0 to 31 only.
// A value ReadValue cannot take throws, so callers keep the call inside a try.
int LayerOf(const Json& value) {
  if (value.is_string()) return Layers::NameToLayer(value.get<std::string>());
  int layer = -1;
  serialization::ReadValue(value, layer);
  return layer;
}

// Shape of one object and its children, without components' fields.
bool CheckShape(const Json& obj, const std::string& where, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "object '" + where + "': " + why;
    return false;
  };
  if (!obj.is_object()) return fail("not a JSON object");
  if (const Json* v = Member(obj, "name"); v && !v->is_string()) return fail("\"name\" must be a text");
  if (const Json* v = Member(obj, "active"); v && !v->is_boolean()) return fail("\"active\" must be true or false");
  if (const Json* v = Member(obj, "tag"); v && !v->is_string()) return fail("\"tag\" must be a text");
  try {
    if (const Json* v = Member(obj, "layer")) {
      const int layer = LayerOf(*v);
      if (layer < 0 || layer > 31) return fail("unknown layer " + v->dump());
    }
    // Throwaway targets: what matters is whether ReadValue throws, which becomes the failure
    // reason below.
    Vector3 v3;
    Quaternion q;
    if (const Json* v = Member(obj, "position")) serialization::ReadValue(*v, v3);
    if (const Json* v = Member(obj, "rotation")) serialization::ReadValue(*v, q);
    if (const Json* v = Member(obj, "scale")) serialization::ReadValue(*v, v3);
  } catch (const SerializationError& e) {
    return fail(e.what());
  }
  if (const Json* comps = Member(obj, "components")) {
    if (!comps->is_array()) return fail("\"components\" must be a list");
    for (const Json& c : *comps) {
      if (!c.is_object()) return fail("a component is not a JSON object");
      const Json* type = Member(c, "$type");
      if (!type || !type->is_string()) return fail("a component has no \"$type\"");
      if (const Json* en = Member(c, "$enabled"); en && !en->is_boolean())
        return fail("\"$enabled\" must be true or false");
    }
  }
  if (const Json* children = Member(obj, "children")) {
    if (!children->is_array()) return fail("\"children\" must be a list");
    for (const Json& child : *children) {
      // The path grows on the way down so that the reason names the exact object, such as
      // "Car/Body". A child that is no object has no name to show and appears as "?".
      const std::string childWhere = where + "/" + (child.is_object() ? NameOf(child) : std::string("?"));
      if (!CheckShape(child, childWhere, error)) return false;
    }
  }
  return true;
}

// Stands in for the built tree while a file is checked: components are made but belong to
// no game object, so nothing of them runs.
class CheckResolver final : public detail::TreePathResolver {
 public:
  CheckResolver(const std::vector<Node>& nodes, std::vector<std::vector<std::unique_ptr<Component>>>& probes)
      : _nodes(nodes), _probes(probes), _index(PathIndex(nodes)) {}

  // Only proves that the path exists. Ref<Transform> also comes through here and accepts the null,
  // so no transform is needed among the probes.
  GameObject* FindObject(const std::string& path) override {
    Require(path);
    return nullptr;
  }
  Component* FindComponent(const std::string& path, bool (*matches)(const Component*)) override {
    const int i = Require(path);
    // Node index and probe index are the same, and probes keep file order, so the first match
    // corresponds to the first such component listed on the object.
    for (auto& c : _probes[static_cast<std::size_t>(i)])
      if (matches(c.get())) return c.get();
    throw SerializationError("object '" + path + "' has no component of the referenced type");
  }

 private:
  int Require(const std::string& path) {
    auto it = _index.find(path);
    if (it == _index.end()) throw SerializationError("no object at the path '" + path + "'");
    return it->second;
  }
  const std::vector<Node>& _nodes;
  std::vector<std::vector<std::unique_ptr<Component>>>& _probes;
  std::unordered_map<std::string, int> _index;
};

// Runs from coarse to fine: the shape of every root, then every component type, then every field.
// The later steps use "children" and "$type" without testing them again, so the shape check has to
// come first. All roots share one node list, which lets a reference in one scene root point into
// another.
bool CheckTrees(const std::vector<const Json*>& roots, std::string* error) {
  for (const Json* root : roots)
    if (!CheckShape(*root, root->is_object() ? NameOf(*root) : std::string("?"), error)) return false;
  std::vector<Node> nodes;
  for (const Json* root : roots) Flatten(*root, -1, "", nodes);

  // Make every component first, so references between them can be checked.
  std::vector<std::vector<std::unique_ptr<Component>>> probes(nodes.size());
  // Runs parallel to probes: entries[i][k] holds the type and JSON for the component probes[i][k],
  // so both must be appended together.
  std::vector<std::vector<std::pair<const TypeEntry*, const Json*>>> entries(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Json* comps = Member(*nodes[i].json, "components");
    if (!comps) continue;
    for (const Json& c : *comps) {
      const std::string& typeName = c["$type"].get_ref<const std::string&>();
      auto fail = [&](const std::string& why) {
        if (error) *error = "object '" + nodes[i].path + "': " + why;
        return false;
      };
      const TypeEntry* entry = TypeRegistry::Instance().Find(typeName);
      if (!entry) return fail("unknown component type '" + typeName + "'");
      // Each game object already has its transform when it is created, so one listed as a
      // component is refused.
      if (entry->type == typeid(Transform)) return fail("the transform is given by position, rotation and scale");
      std::unique_ptr<Object> made = entry->create();
      auto* component = dynamic_cast<Component*>(made.get());
      if (!component) return fail("type '" + typeName + "' is not a component");
      // Ownership passes from made to probes; the failing return above still leaves the object
      // with made.
      made.release();
      probes[i].emplace_back(component);
      entries[i].emplace_back(entry, &c);
    }
  }
  CheckResolver resolver(nodes, probes);
  // Declared after probes and resolver so that it ends first, putting the earlier resolver back
  // before either is destroyed.
  detail::ScopedTreeResolver scope(&resolver);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    for (std::size_t k = 0; k < entries[i].size(); ++k) {
      const auto& [entry, json] = entries[i][k];
      try {
        entry->read(*probes[i][k], *json);
      } catch (const std::exception& e) {
        if (error) *error = "object '" + nodes[i].path + "' component '" + entry->fullName + "': " + e.what();
        return false;
      }
    }
  return true;
}

// The counterpart of CheckResolver for the real tree: the same paths and the same first-match
// rule, but answers come from the game objects built so far. It needs objects filled for every
// node.
class BuildResolver final : public detail::TreePathResolver {
 public:
  BuildResolver(const std::vector<Node>& nodes, const std::vector<GameObject*>& objects)
      : _objects(objects), _index(PathIndex(nodes)) {}

  GameObject* FindObject(const std::string& path) override { return _objects[Require(path)]; }
  Component* FindComponent(const std::string& path, bool (*matches)(const Component*)) override {
    GameObject* go = _objects[Require(path)];
    for (const auto& c : go->Components())
      if (matches(c.get())) return c.get();
    throw SerializationError("object '" + path + "' has no component of the referenced type");
  }

 private:
  std::size_t Require(const std::string& path) {
    auto it = _index.find(path);
    if (it == _index.end()) throw SerializationError("no object at the path '" + path + "'");
    return static_cast<std::size_t>(it->second);
  }
  const std::vector<GameObject*>& _objects;
  std::unordered_map<std::string, int> _index;
};

}  // namespace

bool ValidateObjectTree(const Json& root, std::string* error) { return CheckTrees({&root}, error); }

bool ValidateSceneFile(const Json& scene, std::string* error) {
  if (!scene.is_object()) {
    if (error) *error = "a scene file is a JSON object";
    return false;
  }
  if (const Json* name = Member(scene, "name"); name && !name->is_string()) {
    if (error) *error = "\"name\" must be a text";
    return false;
  }
  const Json* objects = Member(scene, "objects");
  if (objects && !objects->is_array()) {
    if (error) *error = "\"objects\" must be a list";
    return false;
  }
  std::vector<const Json*> roots;
  // A scene without "objects" has no roots and passes as an empty scene.
  if (objects)
    for (const Json& o : *objects) roots.push_back(&o);
  return CheckTrees(roots, error);
}

// Works in passes over the node list: create all objects with their poses, add all components,
// read all fields, apply inactive flags, then run the hooks. Objects and components must all exist
// before the first field is read, because a reference may point to something later in the file.
// The result holds one object per root, in the given order.
std::vector<GameObject*> BuildObjectTrees(const std::vector<const Json*>& roots, Transform* parent) {
  World& world = World::Current();
  World::LifecycleBatch batch(world);
  std::vector<Node> nodes;
  for (const Json* root : roots) Flatten(*root, -1, "", nodes);

  std::vector<GameObject*> objects(nodes.size(), nullptr);
  std::vector<GameObject*> built;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Json& obj = *nodes[i].json;
    // Depth-first order means the parent's entry in objects is already filled. Roots go under the
    // caller's parent, which may be null.
    Transform* under =
        nodes[i].parent >= 0 ? objects[static_cast<std::size_t>(nodes[i].parent)]->GetTransform() : parent;
    GameObject* go = GameObject::Create(NameOf(obj), under);
    objects[i] = go;
    if (nodes[i].parent < 0) built.push_back(go);
    // The first throw skips the rest of this block: a bad "layer" also leaves tag and pose
    // unapplied. The object itself stays, since its children and references still need it.
    try {
      if (const Json* v = Member(obj, "layer")) go->SetLayer(LayerOf(*v));
      if (const Json* v = Member(obj, "tag")) go->SetTag(v->get<std::string>());
      Vector3 p{0, 0, 0};
      Quaternion q{1, 0, 0, 0};
      Vector3 s{1, 1, 1};
      if (const Json* v = Member(obj, "position")) serialization::ReadValue(*v, p);
      if (const Json* v = Member(obj, "rotation")) serialization::ReadValue(*v, q);
      if (const Json* v = Member(obj, "scale")) serialization::ReadValue(*v, s);
      go->GetTransform()->SetLocalPositionAndRotation(p, q);
      go->GetTransform()->SetLocalScale(s);
    } catch (const std::exception& e) {
      Debug::LogError(engine::LogTag{"Prefab"}, "object '" + nodes[i].path + "': " + e.what());
    }
  }

  // Remembers which JSON belongs to which live component, so that fields can be read in a later
  // pass. The JSON pointer leads into roots, which must stay alive and unchanged during the call.
  struct Made {
    std::size_t node;
    const TypeEntry* entry;
    const Json* json;
    Component* component;
  };
  std::vector<Made> made;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Json* comps = Member(*nodes[i].json, "components");
    if (!comps) continue;
    for (const Json& c : *comps) {
      const TypeEntry* entry = TypeRegistry::Instance().Find(c["$type"].get_ref<const std::string&>());
      std::unique_ptr<Object> obj = entry ? entry->create() : nullptr;
      auto* component = dynamic_cast<Component*>(obj.get());
      if (!component) {
        Debug::LogError(engine::LogTag{"Prefab"},
                        "object '" + nodes[i].path + "': component type " + c["$type"].dump() + " cannot be made");
        continue;
      }
      // From here the game object owns the component; raw only borrows it for the field pass.
      obj.release();
      Component* raw = objects[i]->AddComponent(std::unique_ptr<Component>(component));
      made.push_back({i, entry, &c, raw});
    }
  }

  {
    // The resolver covers the field pass alone. Once this block ends, references read by hooks no
    // longer resolve against this tree.
    BuildResolver resolver(nodes, objects);
    detail::ScopedTreeResolver scope(&resolver);
    for (const Made& m : made) {
      try {
        // A failed read is logged and the component stays on the object, so the other components
        // still get their fields.
        m.entry->read(*m.component, *m.json);
      } catch (const std::exception& e) {
        Debug::LogError(engine::LogTag{"Prefab"},
                        "object '" + nodes[m.node].path + "' component '" + m.entry->fullName + "': " + e.what());
      }
      if (const Json* en = Member(*m.json, "$enabled"); en && en->is_boolean() && !en->get<bool>())
        m.component->SetEnabled(false);
    }
  }
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (const Json* v = Member(*nodes[i].json, "active"); v && v->is_boolean() && !v->get<bool>())
      objects[i]->SetActive(false);
  // Still inside the batch: hooks fill what the tree's components expect before OnCreated.
  for (const auto& hook : ObjectTreeHooks())
    for (GameObject* root : built) hook(*root);
  return built;
}

std::vector<ObjectTreeHook>& ObjectTreeHooks() {
  // Created on first use, so hooks can be registered during static initialisation whatever the
  // order of source files. Hooks run in order of registration, each over all roots before the
  // next; a hook must not register another, as that could move the list being iterated.
  static std::vector<ObjectTreeHook> hooks;
  return hooks;
}

void AddObjectTreeHook(ObjectTreeHook hook) { ObjectTreeHooks().push_back(std::move(hook)); }

// The base is initialised before _tree, so the name is read before the JSON is moved away.
Prefab::Prefab(Json tree) : Object(NameOf(tree)), _tree(std::move(tree)) {}

std::unique_ptr<Prefab> Prefab::FromJson(Json root, std::string* error) {
  if (!ValidateObjectTree(root, error)) return nullptr;
  return std::unique_ptr<Prefab>(new Prefab(std::move(root)));
}

std::unique_ptr<Prefab> Prefab::LoadFile(const std::string& path, std::string* error) {
  Json json;
  if (!serialization::ReadJsonFile(path, json, error)) return nullptr;
  std::string why;
  auto prefab = FromJson(std::move(json), &why);
  if (!prefab && error) *error = "'" + path + "': " + why;
  return prefab;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
  // This outer batch stays open after BuildObjectTrees closes its own, so OnCreated already sees
  // the final name, "Car(Clone)" for a prefab "Car". References were resolved by then under the
  // authored name, so the new one does not disturb them.
  World::LifecycleBatch batch(World::Current());
  GameObject* go = BuildObjectTrees({&_tree}, parent).front();
  go->SetName(Name() + "(Clone)");
  // The transform carries a name of its own, which has to be kept in step.
  go->GetTransform()->SetName(go->Name());
  return go;
}

GameObject* Prefab::InstantiateTemplate(Transform* parent) const {
  World::LifecycleBatch batch(World::Current());
  GameObject* go = BuildObjectTrees({&_tree}, parent).front();
  // Inside the batch: nothing of the tree has been created or enabled yet, and now never is.
  go->SetActive(false);
  return go;
}

GameObject* Prefab::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
  // Holds the callbacks back until the pose is set, so components start at the requested place.
  // The world pose replaces the authored position and rotation; the authored scale stays.
  World::LifecycleBatch batch(World::Current());
  GameObject* go = Instantiate(parent);
  go->GetTransform()->SetPositionAndRotation(position, rotation);
  return go;
}

}  // namespace engine::assets
