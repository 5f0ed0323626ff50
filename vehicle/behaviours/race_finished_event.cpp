#include "vehicle/behaviours/race_finished_event.h"

namespace vehicle::behaviours {

engine::Event<>& RaceFinishedEvent() {
  static engine::Event<> event;
  return event;
}

}  // namespace vehicle::behaviours
