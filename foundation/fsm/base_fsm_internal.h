#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/event.h"
#include "foundation/fsm/change_state_args.h"
#include "foundation/fsm/update_type.h"

namespace foundation::fsm {

// The part of a state machine that does not depend on its key type.
class BaseFSM_Internal {
 public:
  BaseFSM_Internal() = default;
  BaseFSM_Internal(const BaseFSM_Internal&) = delete;
  BaseFSM_Internal& operator=(const BaseFSM_Internal&) = delete;
  virtual ~BaseFSM_Internal() = default;

  // When set, state changes and refusals are written to the log.
  bool isDebugEnabled = false;
  // Raised on every completed change.
  engine::Event<const ChangeStateArgs&> OnStateChanged;

  // Set by StartFSM, cleared by StopFSM.
  [[nodiscard]] bool IsRunning() const { return _isFSMRunning; }
  // When the current state is ticked.
  [[nodiscard]] virtual UpdateType GetUpdateType() const { return UpdateType::Update; }
  // The current state object's class name, or "null".
  [[nodiscard]] virtual std::string CurrentStateName() const = 0;

 protected:
  bool _isFSMRunning = false;
  bool _isFSMInitialized = false;
  bool _destroyed = false;
};

namespace detail {
// A class's own name without its namespaces ("LoadGameSceneState").
[[nodiscard]] std::string ClassNameOf(const std::type_info& type);
}  // namespace detail

}  // namespace foundation::fsm
