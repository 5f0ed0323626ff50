/*
 * Runs HTTP requests through libcurl, blocking or as a task. The public calls all end in Perform,
 * which builds a fresh easy handle per request, points curl's callbacks at a Transfer on its own
 * stack, and turns the result into an HttpResponse. The handle is attached to the cookie
 * container's share, which is how requests see each other's cookies. A transport failure is
 * reported in the response, while a malformed header is thrown as ArgumentError. The task forms
 * wrap the same Perform between a switch to the thread pool and a switch back to the main thread.
 */
#include "engine/net/web_client_ex.h"

#include <mutex>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/net/curl_global.h"
#include "engine/tasks/awaiters.h"

namespace engine::net {

// Any number of threads may call this: call_once runs the initialisation a single time and makes
// the other callers wait until it has finished.
void EnsureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

// The state curl's callbacks reach through their user pointer. The token is borrowed and must
// outlive the transfer. OnProgress dereferences it unchecked, so Perform sets it before installing
// that callback.
struct Transfer {
  HttpResponse response;
  const CancellationToken* token = nullptr;
};

// Called repeatedly as data arrives, so it appends. Returning anything but the full byte count
// makes curl abort the transfer with a write error.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<Transfer*>(user)->response.body.append(data, size * count);
  return size * count;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Curl passes one whole header line per call, not null-terminated, hence the explicit length. The
// split is at the first colon, so "X-Time: 10:30\r\n" becomes "X-Time" and "10:30". The blank line
// that ends the headers has no colon and is skipped.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& headers = static_cast<Transfer*>(user)->response.headers;
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    headers.clear();  // a new answer begins (after a redirect or an interim answer)
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
  }
  return size * count;
}

// A non-zero result makes curl abort the transfer. Curl calls this regularly even when no data
// moves, so a stalled transfer can also be stopped.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->token->IsCancellationRequested() ? 1 : 0;
}

HttpError Classify(CURLcode code) {
  switch (code) {
    case CURLE_OK: return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::CouldNotResolve;
    case CURLE_COULDNT_CONNECT: return HttpError::CouldNotConnect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE: return HttpError::Tls;
    default: return HttpError::Other;
  }
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Owns the easy handle and the header list. Curl does not copy the list, so it has to live until
// the transfer is over, and the destructor frees both on every way out of Perform.
struct EasyHandle {
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  ~EasyHandle() {
    curl_slist_free_all(headers);
    if (curl) curl_easy_cleanup(curl);
  }
};

// A line break in a header would let a value smuggle in headers of its own.
void CheckHeaders(const HttpRequest& request) {
  for (const auto& [name, value] : request.headers)
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
      throw ArgumentError("bad HTTP header name or value");
}

HttpResponse Perform(CookieContainer& container, const WebClientOptions& options, const HttpRequest& request,
                     const CancellationToken& token) {
  CheckHeaders(request);

  EnsureCurlInitialised();
  EasyHandle h;
  Transfer transfer;
  transfer.token = &token;
  if (!h.curl) {
    transfer.response.error = HttpError::Other;
    transfer.response.errorMessage = "curl_easy_init failed";
    return transfer.response;
  }
  CURL* c = h.curl;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  // Curl speaks other schemes too, such as file and ftp. The first option limits the request's own
  // URL, the second limits where a redirect may lead.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: safe on worker threads
  // A value in the request wins over the client's options. With the defaults, connecting may use
  // up to 10 of the 30 seconds allowed in total.
  auto connectTimeout = request.connectTimeout.value_or(options.connectTimeout);
  auto timeout = request.timeout.value_or(options.timeout);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  const std::string agent =
      options.userAgent.empty() ? Application::ProductName() + "/" + Application::Version() : options.userAgent;
  curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

  // The shared cookie engine: an empty cookie file turns it on without reading any file.
  curl_easy_setopt(c, CURLOPT_SHARE, container.State().handle);
  curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");

  if (request.method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    // POSTFIELDS already makes the request a POST, so PUT or DELETE is a POST with its verb
    // replaced. The explicit size lets a body contain zero bytes. Curl keeps only the pointer to
    // the body, so the request must stay unchanged until curl_easy_perform returns.
    if (request.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
  }
  for (const auto& [name, value] : request.headers)
    h.headers = curl_slist_append(h.headers, (name + ": " + value).c_str());
  if (h.headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);

  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  if (token.CanBeCanceled()) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // Progress reporting is off by default in curl; without this line OnProgress would never be
    // called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }

  CURLcode code = curl_easy_perform(c);
  HttpResponse& r = transfer.response;
  // Only transport failures land here. An answer such as 404 is still CURLE_OK and goes back with
  // its status, headers and body.
  if (code != CURLE_OK) {
    r.error = Classify(code);
    // The buffer starts zeroed, so a non-empty first character means curl wrote a detailed
    // message; otherwise the generic text for the code is used.
    r.errorMessage = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    r.status = 0;
    r.headers.clear();
    r.body.clear();  // never hand out half a body
    return std::move(r);
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  // The response is a member reached by reference, so without the move the whole body would be
  // copied.
  return std::move(r);
}

// A free coroutine holding its own copies, so it outlives the client that started it.
Task<HttpResponse> SendOnWorker(std::shared_ptr<CookieContainer> container, WebClientOptions options,
                                HttpRequest request, CancellationToken token) {
  // Both checks come before the first switch, so a bad header or an already cancelled token ends
  // the task without occupying a worker.
  CheckHeaders(request);
  token.ThrowIfCancellationRequested();
  co_await SwitchToThreadPool();
  HttpResponse response = Perform(*container, options, request, token);
  co_await SwitchToMainThread();
  token.ThrowIfCancellationRequested();
  co_return response;
}

}  // namespace

WebClientEx::WebClientEx(std::shared_ptr<CookieContainer> container, WebClientOptions options)
    : _container(std::move(container)), _options(std::move(options)) {
  // Tests the member, because the parameter has already been moved from.
  if (!_container) throw ArgumentError("WebClientEx needs a cookie container");
  EnsureCurlInitialised();
}

HttpResponse WebClientEx::Send(const HttpRequest& request) const {
  return Perform(*_container, _options, request, CancellationToken::None());
}

HttpResponse WebClientEx::Get(std::string url) const {
  HttpRequest request;
  request.url = std::move(url);
  return Send(request);
}

Task<HttpResponse> WebClientEx::SendAsync(HttpRequest request, CancellationToken token) const {
  // Not a coroutine itself: it passes copies of the pointer and the options, so the task never
  // refers to `this`.
  return SendOnWorker(_container, _options, std::move(request), std::move(token));
}

Task<HttpResponse> WebClientEx::GetAsync(std::string url, CancellationToken token) const {
  HttpRequest request;
  request.url = std::move(url);
  return SendAsync(std::move(request), std::move(token));
}

}  // namespace engine::net
