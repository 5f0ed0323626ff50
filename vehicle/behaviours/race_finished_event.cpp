/*
 * Returns the race module's own event by reference, so subscribing here subscribes there.
 */
#include "vehicle/behaviours/race_finished_event.h"

#include "race/contracts/race_events.h"

namespace vehicle::behaviours {

engine::Event<>& RaceFinishedEvent() { return race::contracts::RaceEvents::OnRaceFinished; }

}  // namespace vehicle::behaviours
