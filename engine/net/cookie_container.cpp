#include "engine/net/cookie_container.h"

#include <stdexcept>

#include "engine/net/curl_global.h"

namespace engine::net {

CookieContainer::CookieContainer() {
  EnsureCurlInitialised();
  _share = curl_share_init();
  if (!_share) throw std::runtime_error("curl_share_init failed");
  curl_share_setopt(_share, CURLSHOPT_LOCKFUNC, &CookieContainer::Lock);
  curl_share_setopt(_share, CURLSHOPT_UNLOCKFUNC, &CookieContainer::Unlock);
  curl_share_setopt(_share, CURLSHOPT_USERDATA, this);
  curl_share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CookieContainer::~CookieContainer() { curl_share_cleanup(_share); }

void CookieContainer::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  static_cast<CookieContainer*>(self)->_locks[static_cast<std::size_t>(data)].lock();
}

void CookieContainer::Unlock(CURL*, curl_lock_data data, void* self) {
  static_cast<CookieContainer*>(self)->_locks[static_cast<std::size_t>(data)].unlock();
}

}  // namespace engine::net
