#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/serialization/json.h"

namespace engine::serialization {

// How to make, read and write one registered class (a component or a data asset).
struct TypeEntry {
  std::string fullName;
  std::string shortName;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Object>()> create;
  std::function<void(Object&, const Json&)> read;   // populate, then the after-load hook
  std::function<void(const Object&, Json&)> write;  // the before-store hook, then the fields
};

// Classes by short and full dotted name, for content files that name the class of each object.
// Each library registers its classes in one function, Register<Name>Types() in its types.h,
// which start-up calls (a class's names come from ENGINE_TYPE_NAME). Registering a class again
// replaces its entry, so those functions may run more than once.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <class T>
  bool Register() {
    TypeEntry e;
    e.fullName = std::string(FullTypeName<T>());
    e.shortName = std::string(ShortTypeName<T>());
    e.type = typeid(T);
    e.create = [] { return std::unique_ptr<Object>(new T()); };
    e.read = [](Object& o, const Json& j) {
      if constexpr (Visitable<T>) Populate(j, static_cast<T&>(o));
      else if constexpr (HasAfterLoad<T>) static_cast<T&>(o).OnAfterDeserialize();
    };
    e.write = [](const Object& o, Json& j) {
      if constexpr (Visitable<T>) j = ToJson(static_cast<const T&>(o));
      else j = Json::object();
    };
    Add(std::move(e));
    return true;
  }
  template <class... T>
  void RegisterAll() {
    (Register<T>(), ...);
  }

  // By full name, else by short name; null when unknown.
  [[nodiscard]] const TypeEntry* Find(std::string_view name) const;
  [[nodiscard]] const TypeEntry* FindFor(const Object& object) const;
  template <class T>
  [[nodiscard]] const TypeEntry* FindOf() const {
    auto it = _byType.find(typeid(T));
    return it == _byType.end() ? nullptr : &_entries[it->second];
  }
  [[nodiscard]] const std::vector<TypeEntry>& Entries() const { return _entries; }

 private:
  void Add(TypeEntry e);
  std::vector<TypeEntry> _entries;
  std::unordered_map<std::string, std::size_t> _byFull;
  std::unordered_map<std::string, std::size_t> _byShort;
  std::unordered_map<std::type_index, std::size_t> _byType;
};

}  // namespace engine::serialization
