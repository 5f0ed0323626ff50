#pragma once
#include <optional>

#include "foundation/utilities/state_enum.h"

namespace foundation::fsm {

using utilities::StateEnum;

// One completed change: the state left (missing on the first change) and the state entered.
struct ChangeStateArgs {
  std::optional<StateEnum> fromState;
  StateEnum toState;
};

}  // namespace foundation::fsm
