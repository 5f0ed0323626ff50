#pragma once
#include "engine/core/event.h"

namespace vehicle::behaviours {

// The race's "finished" notification as the car behaviours listen to it.
engine::Event<>& RaceFinishedEvent();

}  // namespace vehicle::behaviours
