#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "engine/net/cookie_container.h"
#include "engine/net/http.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace engine::net {

struct WebClientOptions {
  std::chrono::milliseconds connectTimeout{10000};
  // The whole exchange, connection included.
  std::chrono::milliseconds timeout{30000};
  int maxRedirects = 10;
  // Empty: "<product>/<version>" from Application.
  std::string userAgent;
};

// An HTTP(S) client whose requests and responses share one cookie container. Certificates and
// host names are always verified; only http and https are spoken. Nothing it sends or receives
// is logged: failures come back in the response for the caller to report.
class WebClientEx {
 public:
  // `container` is shared with the caller (and with other clients given the same one).
  explicit WebClientEx(std::shared_ptr<CookieContainer> container = std::make_shared<CookieContainer>(),
                       WebClientOptions options = {});

  // Blocking forms: call from a worker, or where blocking the frame is fine (tools, tests).
  [[nodiscard]] HttpResponse Send(const HttpRequest& request) const;
  [[nodiscard]] HttpResponse Get(std::string url) const;

  // Task forms: the exchange runs on a worker thread and the task resumes on the main thread.
  // The task does not depend on this client staying alive. Cancelling gives HttpError::Canceled.
  [[nodiscard]] Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken token = {}) const;
  [[nodiscard]] Task<HttpResponse> GetAsync(std::string url, CancellationToken token = {}) const;

  [[nodiscard]] const std::shared_ptr<CookieContainer>& Container() const { return _container; }
  [[nodiscard]] const WebClientOptions& Options() const { return _options; }

 private:
  std::shared_ptr<CookieContainer> _container;
  WebClientOptions _options;
};

}  // namespace engine::net
