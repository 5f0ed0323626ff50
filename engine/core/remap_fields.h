#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// Points every reference a class lists in its VisitFields at the copy of its target, so a
// component's copy needs no second list of its fields for Instantiate (a field added to one
// list and forgotten in the other left the copy pointing into the prefab). Follows references
// inside lists, optional values, map values and nested visitable records; other fields are
// left as they are.
class FieldRemapper {
 public:
  explicit FieldRemapper(const ObjectMap& map) : _map(map) {}

  template <class F>
  void operator()(const char* /*name*/, F& field) {
    Visit(field);
  }

 private:
  template <class T>
  void Visit(Ref<T>& ref) {
    _map.Remap(ref);
  }
  template <class T>
  requires std::is_base_of_v<Object, T>
  void Visit(T*& ptr) { _map.Remap(ptr); }
  template <class T, class A>
  void Visit(std::vector<T, A>& list) {
    if constexpr (!std::is_same_v<T, bool>)
      for (auto& e : list) Visit(e);
  }
  template <class T, std::size_t N>
  void Visit(std::array<T, N>& list) {
    for (auto& e : list) Visit(e);
  }
  template <class T>
  void Visit(std::optional<T>& value) {
    if (value) Visit(*value);
  }
  template <class K, class V, class C, class A>
  void Visit(std::map<K, V, C, A>& m) {
    for (auto& [k, v] : m) Visit(v);
  }
  template <class K, class V, class H, class E, class A>
  void Visit(std::unordered_map<K, V, H, E, A>& m) {
    for (auto& [k, v] : m) Visit(v);
  }
  template <class T>
  void Visit(T& value) {
    if constexpr (requires(FieldRemapper & r) { value.VisitFields(r); }) value.VisitFields(*this);
  }

  const ObjectMap& _map;
};

template <class T>
void RemapVisitedFields(T& object, const ObjectMap& map) {
  FieldRemapper remapper(map);
  object.VisitFields(remapper);
}

}  // namespace engine

// A component's RemapReferences from its VisitFields: the named base's own remapping first (it
// may keep references it does not list), then every listed field. Remapping a field twice is
// harmless: a copy is never an original in the map.
#define ENGINE_REMAP_VISITED_FIELDS(...)                          \
  void RemapReferences(const ::engine::ObjectMap& map) override { \
    __VA_OPT__(__VA_ARGS__::RemapReferences(map);)                \
    ::engine::RemapVisitedFields(*this, map);                     \
  }
