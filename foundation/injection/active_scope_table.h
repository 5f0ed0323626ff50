#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/di/lifetime_scope.h"
#include "foundation/injection/scope_type_id.h"

namespace foundation::injection {

// The active scope of each scope class, enumerated in a fixed order: an entry keeps the place
// its type first took; replacing the scope of a type keeps that place; a type added after
// removals takes the place of the most recently removed entry, else it goes to the end.
class ActiveScopeTable {
 public:
  struct Slot {
    std::optional<ScopeTypeId> type;  // none: a free place
    engine::Ref<engine::di::LifetimeScope> scope;
  };

  // The live scope of the type, or null.
  [[nodiscard]] engine::di::LifetimeScope* Find(const ScopeTypeId& type) const;
  [[nodiscard]] bool Contains(const ScopeTypeId& type) const;
  void Set(const ScopeTypeId& type, engine::di::LifetimeScope* scope);
  bool Remove(const ScopeTypeId& type);
  // In enumeration order, free places included (their type is none).
  [[nodiscard]] const std::vector<Slot>& Slots() const { return _slots; }
  [[nodiscard]] std::size_t Count() const { return _slots.size() - _free.size(); }

 private:
  // The place of the type, or -1.
  [[nodiscard]] std::ptrdiff_t IndexOf(const ScopeTypeId& type) const;
  std::vector<Slot> _slots;
  std::vector<std::size_t> _free;  // most recently freed last
};

}  // namespace foundation::injection
