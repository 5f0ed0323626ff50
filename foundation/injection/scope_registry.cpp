/*
 * Holds one process-wide state, the components announced per scope class and the table of active
 * scopes, and joins the two from both sides. An announced component is listed first and then
 * injected if its scope is active; a scope being activated injects its whole list first and then
 * enters the table. Injection leaves the list as it is, so the next scope of the class reaches the
 * same components again.
 */
#include "foundation/injection/scope_registry.h"

#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace foundation::injection {
namespace {

// Both members refer to the same object. The raw pointer may be used only after component has
// proved that the object still lives.
struct Waiting {
  engine::Ref<engine::Component> component;
  IScopeInjectable* injectable;
};

struct State {
  bool verbose = false;
  // Per scope class, every announced component in announcement order; lists are never removed.
  std::unordered_map<std::type_index, std::vector<Waiting>> pending;
  ActiveScopeTable active;
};

State& Registry() {
  static State state;
  return state;
}

// Casts across from the interface to the component base, so the class must derive from both;
// otherwise it throws.
engine::Component& AsComponent(IScopeInjectable& injectable) {
  auto* component = dynamic_cast<engine::Component*>(&injectable);
  if (!component) throw engine::ArgumentError("ScopeRegistry: an injectable must be a scene component");
  return *component;
}

std::string ObjectName(const engine::Component& c) { return c.GetGameObject() ? c.GetGameObject()->Name() : c.Name(); }

std::string ShortName(const IScopeInjectable& injectable) {
  return std::string(engine::detail::ShortOf(injectable.InjectableTypeName()));
}

}  // namespace

bool ScopeRegistry::IsVerboseLogging() { return Registry().verbose; }
void ScopeRegistry::SetVerboseLogging(bool verbose) { Registry().verbose = verbose; }

const ActiveScopeTable& ScopeRegistry::ActiveLifetimeScopes() { return Registry().active; }

std::size_t ScopeRegistry::PendingCount(const ScopeTypeId& type) {
  auto& pending = Registry().pending;
  auto it = pending.find(type.Index());
  return it == pending.end() ? 0 : it->second.size();
}

void ScopeRegistry::RegisterForInjection(IScopeInjectable& injectable) {
  State& state = Registry();
  engine::Component& component = AsComponent(injectable);
  if (state.verbose)
    engine::Debug::Log("Injecting this behaviour: (" + ShortName(injectable) + ") - " + ObjectName(component));
  const std::optional<ScopeTypeId> type = injectable.ScopeType();
  if (!type) return;
  // Listed before the check for an active scope, and also when injected right away, so that later
  // scopes of the class find it.
  state.pending[type->Index()].push_back({&component, &injectable});
  if (!state.active.Contains(*type)) return;
  engine::di::LifetimeScope* scope = state.active.Find(*type);
  // An entry can outlast its scope or container; the component then just waits for the next
  // activation.
  if (!scope || !scope->GetContainer()) return;
  if (state.verbose)
    engine::Debug::Log("Injecting to " + std::string(type->ShortName()) + " scope: (" + ShortName(injectable) + ") - " +
                       ObjectName(component));
  scope->GetContainer()->Inject(injectable);
}

void ScopeRegistry::UnregisterFromInjection(IScopeInjectable& injectable) {
  State& state = Registry();
  if (state.verbose) {
    engine::Component& component = AsComponent(injectable);
    engine::Debug::Log("De-Injecting this behaviour: (" + ShortName(injectable) + ") - " + ObjectName(component));
  }
  if (!injectable.ScopeType()) return;
  // Searches the lists of all classes, taking at most one entry from each. The break is needed
  // because erase invalidates the iterator.
  for (auto& [type, list] : state.pending) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->injectable == &injectable) {
        list.erase(it);
        break;
      }
    }
  }
}

void ScopeRegistry::ActivateScope(const ScopeTypeId& type, engine::di::LifetimeScope& scope) {
  State& state = Registry();
  // This copy keeps the container alive through the loop, whatever the injections do to the scope.
  const std::shared_ptr<engine::di::Container> container = scope.GetContainer();
  if (!container) throw engine::InvalidOperationError("ActivateScope: the scope has no container");
  if (auto it = state.pending.find(type.Index()); it != state.pending.end()) {
    // By index and by copy: an injection may announce further components into this list.
    std::vector<Waiting>& list = it->second;
    // The size is read again on each pass, so components announced during the loop get their turn
    // too. The list reference stays valid if the map grows, as unordered_map does not move its
    // elements.
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Waiting waiting = list[i];
      engine::Component* component = waiting.component.Get();
      if (!component) continue;
      if (state.verbose)
        engine::Debug::Log("Container inject for behaviour " + std::string(waiting.injectable->InjectableTypeName()) +
                           "(Object name: " + ObjectName(*component) +
                           ") on this lifetime scope: " + std::string(type.ShortName()));
      container->Inject(*waiting.injectable);
    }
  }
  if (state.verbose)
    engine::Debug::Log("LifetimeScopeWrapper adding to ActiveLifetimeScopes for this type: " +
                       std::string(type.ShortName()));
  // Comes last: an injection that throws leaves the table untouched, and components injected above
  // cannot yet find this scope there.
  state.active.Set(type, &scope);
}

void ScopeRegistry::DeactivateScope(const ScopeTypeId& type, engine::di::LifetimeScope& scope) {
  State& state = Registry();
  if (!state.active.Contains(type)) return;
  // A newer scope of the same class may have taken the entry: leave it to that scope.
  engine::di::LifetimeScope* current = state.active.Find(type);
  // A null current does not stop the removal, so the entry of a scope already gone is cleared.
  if (current && current != &scope) return;
  if (state.verbose)
    engine::Debug::Log("LifetimeScopeWrapper removing from ActiveLifetimeScopes for this type: " +
                       std::string(type.ShortName()));
  state.active.Remove(type);
}

}  // namespace foundation::injection
