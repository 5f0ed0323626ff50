/*
 * Holds one process-wide list of component classes with their declared reference fields, and fills
 * those fields in a loaded object tree. Registration adds to the list; ResolveSetRefs then gathers
 * the tree's components, matches each against the list and lets the field's own callbacks test,
 * search and assign. A class has to be registered before the tree is resolved, because an unlisted
 * class is passed over silently.
 */
#include "foundation/utilities/set_ref_attribute.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "foundation/utilities/component_extensions.h"

namespace foundation::utilities {

SetRefAttribute::SetRefAttribute(std::string objectName, float fieldWidthOffset)
    : _objectName(std::move(objectName)), _fieldWidthOffset(fieldWidthOffset < 0.0f ? 0.0f : fieldWidthOffset) {}

SetRefAttribute::SetRefAttribute(std::string objectName, ComponentType componentType, float fieldWidthOffset)
    : _objectName(std::move(objectName)),
      _componentType(std::move(componentType)),
      _fieldWidthOffset(fieldWidthOffset < 0.0f ? 0.0f : fieldWidthOffset) {}

SetRefAttribute::SetRefAttribute(ComponentType componentType, float fieldWidthOffset)
    : _componentType(std::move(componentType)), _fieldWidthOffset(fieldWidthOffset < 0.0f ? 0.0f : fieldWidthOffset) {}

// The offset is forced into 0..100: -3 becomes 0 and 250 becomes 100.
SetRefAttribute::SetRefAttribute(int rootOffset, std::string objectName, float fieldWidthOffset)
    : _objectName(std::move(objectName)),
      _fieldWidthOffset(fieldWidthOffset < 0.0f ? 0.0f : fieldWidthOffset),
      _rootOffset(std::clamp(rootOffset, 0, 100)) {}

namespace {

struct Declared {
  std::type_index owner;
  std::string ownerName;
  std::function<engine::Component*(engine::Component&)> cast;
  std::vector<SetRefField> fields;
};

// The list is built on the first call, so registrations that run during static initialisation find
// it ready in whatever order they come.
std::vector<Declared>& Declarations() {
  static std::vector<Declared> declared;
  return declared;
}

// The first object at or below start that the field's type can be taken from.
engine::GameObject* FindByType(engine::GameObject* start, const SetRefField& field) {
  // The start object itself counts, then each child's whole subtree is searched before the next
  // child's.
  if (field.matches(*start)) return start;
  for (engine::Transform* child : start->GetTransform()->Children())
    if (engine::GameObject* hit = FindByType(child->GetGameObject(), field)) return hit;
  return nullptr;
}

void Collect(engine::GameObject* go, std::vector<engine::Component*>& out) {
  for (const auto& c : go->Components()) out.push_back(c.get());
  for (engine::Transform* child : go->GetTransform()->Children()) Collect(child->GetGameObject(), out);
}

}  // namespace

namespace detail {

void RegisterSetRefs(std::type_index owner, std::string ownerName,
                     std::function<engine::Component*(engine::Component&)> cast, std::vector<SetRefField> fields) {
  // Only the last part of a qualified name is kept for the warnings: "game::ui::Panel" becomes
  // "Panel".
  if (auto colons = ownerName.rfind("::"); colons != std::string::npos) ownerName.erase(0, colons + 2);
  auto& declared = Declarations();
  for (auto& d : declared)
    if (d.owner == owner) {
      // Registering a class again replaces its fields and keeps its place, name and cast, so no
      // field is resolved twice.
      d.fields = std::move(fields);
      return;
    }
  declared.push_back({owner, std::move(ownerName), std::move(cast), std::move(fields)});
}

}  // namespace detail

SetRefResult ResolveSetRefs(engine::GameObject& root) {
  SetRefResult result;
  std::vector<engine::Component*> components;
  Collect(&root, components);
  const engine::Transform* top = root.GetTransform();
  for (engine::Component* component : components) {
    for (const Declared& d : Declarations()) {
      // The cast gives null for a component of another class. A derived component also passes its
      // base's cast, so fields declared for the base are filled too.
      engine::Component* owner = d.cast(*component);
      if (!owner) continue;
      for (const SetRefField& field : d.fields) {
        if (field.isSet(*owner)) {
          ++result.kept;
          continue;
        }
        engine::Transform* start = owner->GetTransform();
        // The climb ends early at the tree's root: an offset of 5 on a component one level below
        // it takes a single step.
        for (int i = 0; i < field.attribute.RootOffset() && start != top && start->Parent(); ++i)
          start = start->Parent();
        const std::string& name = field.attribute.ObjectName();
        engine::GameObject* found = nullptr;
        if (name.empty()) {
          found = FindByType(start->GetGameObject(), field);
        } else if (engine::Transform* child = FindDeepChild(start, name)) {
          found = child->GetGameObject();
        }
        // An object that was found but lacks the wanted component makes assign return false, so it
        // counts as missing; found then selects the wording of the warning.
        if (found && field.assign(*owner, *found)) {
          ++result.filled;
          continue;
        }
        ++result.missing;
        const std::string what = name.empty()
                                     ? std::string("object of the field's type")
                                     : (found ? "fitting component on '" + name + "'" : "object named '" + name + "'");
        engine::Debug::LogWarning(engine::LogTag{"SetRef"},
                                  "" + d.ownerName + "." + field.fieldName + " on '" + owner->GetGameObject()->Name() +
                                      "': found no " + what + " under '" + start->GetGameObject()->Name() + "'",
                                  owner);
      }
    }
  }
  return result;
}

}  // namespace foundation::utilities
