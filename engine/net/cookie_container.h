#pragma once
#include <memory>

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

  // The transport's shared state the requests attach to (defined inside engine/net).
  struct Shared;
  [[nodiscard]] Shared& State() const { return *_shared; }

 private:
  std::unique_ptr<Shared> _shared;
};

}  // namespace engine::net
