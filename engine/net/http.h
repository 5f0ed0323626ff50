#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  // Override the client's time-outs for this request.
  std::optional<std::chrono::milliseconds> connectTimeout;
  std::optional<std::chrono::milliseconds> timeout;
};

// Why a request got no HTTP answer.
enum class HttpError : std::uint8_t {
  None,             // an answer came (whatever its status)
  Timeout,          // no complete answer within the time-out
  CouldNotResolve,  // the host name did not resolve
  CouldNotConnect,  // refused or unreachable
  Tls,              // the TLS handshake or the peer's certificate failed
  Other,
};

struct HttpResponse {
  HttpError error = HttpError::None;
  std::string errorMessage;  // the transport's own words when error != None
  int status = 0;            // the HTTP status of the last answer (after redirects)
  HttpHeaders headers;       // of the last answer
  std::string body;

  // An answer with a 2xx status.
  [[nodiscard]] bool IsSuccess() const { return error == HttpError::None && status >= 200 && status < 300; }
  // The first header of that name (case-insensitive), if any.
  [[nodiscard]] std::optional<std::string_view> Header(std::string_view name) const;
};

[[nodiscard]] std::string_view ToString(HttpError error);

}  // namespace engine::net
