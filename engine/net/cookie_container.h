#pragma once
#include <curl/curl.h>

#include <array>
#include <mutex>

namespace engine::net {

// Cookies shared by every request made with it, in memory for the life of the container:
// what a response sets is sent on later requests to matching addresses (domain, path, secure
// and expiry rules as browsers apply them). Safe to use from several threads at once.
class CookieContainer {
 public:
  CookieContainer();
  ~CookieContainer();
  CookieContainer(const CookieContainer&) = delete;
  CookieContainer& operator=(const CookieContainer&) = delete;

  // The transport's shared-state handle the requests attach to.
  [[nodiscard]] CURLSH* Handle() const { return _share; }

 private:
  static void Lock(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
  static void Unlock(CURL* handle, curl_lock_data data, void* self);

  CURLSH* _share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> _locks;
};

}  // namespace engine::net
