/*
 * Owns a libcurl share handle that keeps cookies for the requests attached to it, and supplies the
 * locking libcurl asks for, with one mutex per kind of shared data.
 */
#include "engine/net/cookie_container.h"

#include <stdexcept>

#include "engine/net/curl_global.h"

namespace engine::net {
namespace {

void Lock(CURL*, curl_lock_data data, curl_lock_access, void* shared) {
  static_cast<CookieContainer::Shared*>(shared)->locks[static_cast<std::size_t>(data)].lock();
}

void Unlock(CURL*, curl_lock_data data, void* shared) {
  static_cast<CookieContainer::Shared*>(shared)->locks[static_cast<std::size_t>(data)].unlock();
}

}  // namespace

CookieContainer::CookieContainer() : _shared(std::make_unique<Shared>()) {
  EnsureCurlInitialised();
  CURLSH* share = curl_share_init();
  if (!share) throw std::runtime_error("curl_share_init failed");
  _shared->handle = share;
  curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Lock);
  curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Unlock);
  // libcurl passes this pointer back to Lock and Unlock; Shared is on the heap, so its address
  // stays fixed.
  curl_share_setopt(share, CURLSHOPT_USERDATA, _shared.get());
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

// This body runs before _shared is destroyed, so the mutexes still exist if cleanup calls the lock
// functions.
CookieContainer::~CookieContainer() { curl_share_cleanup(_shared->handle); }

}  // namespace engine::net
