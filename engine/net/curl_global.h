#pragma once
// libcurl's types stay inside engine/net: only its own .cpp files include this.
#include <curl/curl.h>

#include <array>
#include <mutex>

#include "engine/net/cookie_container.h"

namespace engine::net {

// libcurl's process-wide set-up, done once before the first handle.
void EnsureCurlInitialised();

// A cookie container's libcurl share handle and the locks it asks for.
struct CookieContainer::Shared {
  CURLSH* handle = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
};

}  // namespace engine::net
