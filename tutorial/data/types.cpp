/*
 * Registers the four tutorial asset types, from step up to container, one by one with the shared
 * type registry.
 */
#include "tutorial/data/types.h"

#include "engine/serialization/type_registry.h"
#include "tutorial/data/tutorial_data.h"

namespace tutorial::data {

void RegisterTutorialDataTypes() {
  auto& registry = engine::serialization::TypeRegistry::Instance();
  registry.Register<TutorialStepData>();
  registry.Register<TutorialCheckpointData>();
  registry.Register<TutorialData>();
  registry.Register<TutorialContainer>();
}

}  // namespace tutorial::data
