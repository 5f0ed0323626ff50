/*
 * Keeps the entries in a vector searched linearly by type, with the indices of freed places on a
 * stack. Removal empties a slot instead of erasing it, so the other entries keep their indices and
 * the enumeration order holds.
 */
#include "foundation/injection/active_scope_table.h"

namespace foundation::injection {

std::ptrdiff_t ActiveScopeTable::IndexOf(const ScopeTypeId& type) const {
  for (std::size_t i = 0; i < _slots.size(); ++i)
    if (_slots[i].type && *_slots[i].type == type) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

engine::di::LifetimeScope* ActiveScopeTable::Find(const ScopeTypeId& type) const {
  const std::ptrdiff_t i = IndexOf(type);
  // Null has two causes, no entry or an entry whose scope is gone; Contains tells them apart.
  return i < 0 ? nullptr : _slots[static_cast<std::size_t>(i)].scope.Get();
}

bool ActiveScopeTable::Contains(const ScopeTypeId& type) const { return IndexOf(type) >= 0; }

void ActiveScopeTable::Set(const ScopeTypeId& type, engine::di::LifetimeScope* scope) {
  if (const std::ptrdiff_t i = IndexOf(type); i >= 0) {
    _slots[static_cast<std::size_t>(i)].scope = scope;
    return;
  }
  if (!_free.empty()) {
    Slot& s = _slots[_free.back()];
    _free.pop_back();
    s.type = type;
    s.scope = scope;
    return;
  }
  _slots.push_back({type, scope});
}

bool ActiveScopeTable::Remove(const ScopeTypeId& type) {
  const std::ptrdiff_t i = IndexOf(type);
  if (i < 0) return false;
  Slot& s = _slots[static_cast<std::size_t>(i)];
  s.type.reset();
  s.scope.Reset();
  _free.push_back(static_cast<std::size_t>(i));
  return true;
}

}  // namespace foundation::injection
