#pragma once

namespace traffic::spawner {

// Registers the traffic spawner component; safe to call more than once.
void RegisterSpawnerTypes();

}  // namespace traffic::spawner
