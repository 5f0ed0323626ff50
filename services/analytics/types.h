#pragma once

namespace services::analytics {

// Registers the analytics classes that content names (idempotent).
void RegisterAnalyticsTypes();

}  // namespace services::analytics
