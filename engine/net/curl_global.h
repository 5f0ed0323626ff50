#pragma once

namespace engine::net {

// libcurl's process-wide set-up, done once before the first handle.
void EnsureCurlInitialised();

}  // namespace engine::net
