#pragma once
// One include for game code that awaits.
#include "engine/tasks/awaiters.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/scheduler.h"
#include "engine/tasks/task.h"
#include "engine/tasks/when_all.h"
