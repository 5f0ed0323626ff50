/*
 * Runs the web client against a local HTTP server, and a short-lived TLS server for the
 * certificate case, so that real exchanges exercise cookies, time-outs, failures and headers. The
 * fixture has its routes registered and the server started before a test body begins. Blocking
 * calls give their response directly, while the task tests must keep driving frames until the task
 * ends. Transport failures are expected as values in the response, but a malformed header is
 * expected to throw.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/errors.h"
#include "engine/net/web_client_ex.h"
#include "engine/tasks/tasks.h"
#include "engine/testing/http/local_server.h"
#include "engine/testing/world_fixture.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using engine::testing::ClosedPort;
using engine::testing::LocalServer;

class WebClientExTest : public engine::testing::WorldFixture {
 protected:
  WebClientExTest() {
    auto& r = server.Routes();
    r.Get("/set", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "session=abc123; Path=/");
      res.set_content("set", "text/plain");
    });
    r.Get("/replace", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "session=def456; Path=/");
      res.set_content("replaced", "text/plain");
    });
    r.Get("/echo-cookie", [](const httplib::Request& req, httplib::Response& res) {
      // Gives back the Cookie header as the body, so a test can see exactly what the client sent;
      // with no such header the body is empty.
      res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_header("X-Method", req.method);
      res.set_content(req.get_header_value("X-Game") + "|" + req.body, "text/plain");
    });
    r.Get("/flags.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"enable_assist":true})", "application/json");
    });
    r.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    r.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.Stall();
      res.set_content("late", "text/plain");
    });
    // Started last, so no request can arrive before its route exists.
    server.Start();
  }

  // Drives frames until the task ends; the exchange itself takes real time on a worker.
  template <class T>
  bool DriveUntilDone(Task<T>& task, std::chrono::milliseconds limit = 5s) {
    // A steady clock keeps the limit right if the system time changes; a task that never ends
    // gives false here instead of hanging the test.
    auto end = Clock::now() + limit;
    while (!task.IsCompleted() && Clock::now() < end) {
      Frames(1);
      // The pause leaves the worker real time for the exchange, instead of racing through frames
      // in a busy loop.
      std::this_thread::sleep_for(1ms);
    }
    return task.IsCompleted();
  }

  LocalServer server;
};

TEST_F(WebClientExTest, CookieSetByOneResponseIsSentOnTheNextRequest) {
  WebClientEx client;
  EXPECT_EQ(client.Get(server.Url("/echo-cookie")).body, "") << "a new container holds no cookies";
  ASSERT_TRUE(client.Get(server.Url("/set")).IsSuccess());
  EXPECT_EQ(client.Get(server.Url("/echo-cookie")).body, "session=abc123");

  // Another client given the same container shares the cookies; one with its own does not.
  WebClientEx sharing(client.Container());
  EXPECT_EQ(sharing.Get(server.Url("/echo-cookie")).body, "session=abc123");
  // A default-built client has a container of its own, so nothing set through the shared one is
  // sent.
  EXPECT_EQ(WebClientEx().Get(server.Url("/echo-cookie")).body, "");

  // A later answer replaces the cookie for every client of the container.
  ASSERT_TRUE(sharing.Get(server.Url("/replace")).IsSuccess());
  EXPECT_EQ(client.Get(server.Url("/echo-cookie")).body, "session=def456");

  // Session cookies act as credentials, so their values must not turn up in any log message.
  for (const auto& e : log.Entries()) {
    EXPECT_EQ(e.message.find("abc123"), std::string::npos) << e.message;
    EXPECT_EQ(e.message.find("def456"), std::string::npos) << e.message;
  }
}

TEST_F(WebClientExTest, ServerThatDoesNotAnswerInTimeGivesATimeout) {
  WebClientOptions options;
  options.timeout = 300ms;
  WebClientEx client(std::make_shared<CookieContainer>(), options);
  auto start = Clock::now();
  HttpResponse r = client.Get(server.Url("/slow"));
  auto took = Clock::now() - start;
  EXPECT_EQ(r.error, HttpError::Timeout) << r.errorMessage;
  EXPECT_FALSE(r.IsSuccess());
  EXPECT_TRUE(r.body.empty());
  // The lower bound allows 50 ms of timer slack under the 300 ms time-out and shows that the
  // client did wait; the upper bound leaves room for a slow machine.
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 2s);

  // A request's own time-out wins over the client's.
  HttpRequest request;
  request.url = server.Url("/slow");
  // Set on the request alone; the client below is built with default options, so an end within 2 s
  // shows that this value was used.
  request.timeout = 300ms;
  start = Clock::now();
  EXPECT_EQ(WebClientEx().Send(request).error, HttpError::Timeout);
  EXPECT_LT(Clock::now() - start, 2s);
}

TEST_F(WebClientExTest, FailuresComeBackAsResults) {
  const int closedPort = ClosedPort();
  // Port 0 would mean that no closed port was found, and the refusal below would prove nothing.
  ASSERT_NE(closedPort, 0);
  WebClientEx client;
  HttpResponse refused = client.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
  EXPECT_EQ(refused.error, HttpError::CouldNotConnect) << refused.errorMessage;

  HttpResponse missing = client.Get(server.Url("/missing"));
  // A 404 is still an answer, so error stays None; IsSuccess() is false because the status lies
  // outside 200 to 299.
  EXPECT_EQ(missing.error, HttpError::None);
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.IsSuccess());

  EXPECT_EQ(client.Get("file:///etc/passwd").error, HttpError::Other) << "only http and https are spoken";
}

TEST_F(WebClientExTest, SendsMethodHeadersAndBody) {
  HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/echo");
  request.headers = {{"X-Game", "racer"}, {"Content-Type", "text/plain"}};
  request.body = "hello";
  HttpResponse r = WebClientEx().Send(request);
  EXPECT_EQ(r.status, 201);
  EXPECT_TRUE(r.IsSuccess());
  EXPECT_EQ(r.body, "racer|hello");
  // The server sent X-Method; the lower-case name finds it because the lookup ignores case.
  EXPECT_EQ(r.Header("x-method"), "POST");

  // The line break inside the value would end X-Game early and add a Cookie header of its own, so
  // Send has to reject it with an exception.
  request.headers = {{"X-Game", "a\r\nCookie: stolen=1"}};
  EXPECT_THROW((void)WebClientEx().Send(request), ArgumentError);
}

TEST_F(WebClientExTest, UntrustedCertificateIsRefused) {
  // The certificate is made by the openssl command, so the test is skipped where that is not
  // installed.
  if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl not installed";
  const std::string cert = dataDir.Str() + "/cert.pem", key = dataDir.Str() + "/key.pem";
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
      "subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  ASSERT_TRUE(tls.is_valid());
  tls.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  // Binding before the thread starts makes the port known here and lets the system pick a free
  // one.
  int port = tls.bind_to_any_port("127.0.0.1");
  // listen_after_bind blocks until the server is stopped, so it needs its own thread; the loop
  // below holds the request back until it is running.
  std::thread t([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::yield();

  HttpResponse r = WebClientEx().Get("https://127.0.0.1:" + std::to_string(port) + "/");
  // stop() makes the listening call return; without it join() would wait forever.
  tls.stop();
  t.join();
  EXPECT_EQ(r.error, HttpError::Tls) << r.errorMessage;
  EXPECT_TRUE(r.body.empty());
}

// fetch is taken by value so that the coroutine frame owns it while suspended; out and resumedOn
// are references and must outlive the task.
Task<> FetchAndNoteThread(Task<HttpResponse> fetch, HttpResponse& out, std::thread::id& resumedOn) {
  out = co_await fetch;
  resumedOn = std::this_thread::get_id();
}

TEST_F(WebClientExTest, TaskFormRunsOnAWorkerAndResumesOnTheMainThread) {
  // Declared before task, so both are destroyed after it and the coroutine's references stay
  // valid.
  HttpResponse result;
  std::thread::id resumedOn;
  Task<> task;
  {
    WebClientOptions options;
    options.timeout = 10s;  // as the feature-flag fetch asks
    WebClientEx client(std::make_shared<CookieContainer>(), options);
    task = FetchAndNoteThread(client.GetAsync(server.Url("/flags.json")), result, resumedOn);
  }  // the client goes; the running exchange holds what it needs
  ASSERT_TRUE(DriveUntilDone(task));
  task.Result();
  // This is the thread that drives the frames, so the code after co_await must have resumed here
  // and not on the worker.
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.Header("Content-Type"), "application/json");
  EXPECT_EQ(result.body, R"({"enable_assist":true})");
}

TEST_F(WebClientExTest, CancellingTheTaskStopsTheExchange) {
  CancellationTokenSource source;
  // The temporary client is gone at the end of this statement, so the exchange and its
  // cancellation have to work without it.
  Task<HttpResponse> task = WebClientEx().GetAsync(server.Url("/slow"), source.Token());
  Frames(2);
  source.Cancel();
  ASSERT_TRUE(DriveUntilDone(task, 3s));
  // Cancelling must end the task as cancelled, not as a finished task carrying an error response.
  EXPECT_TRUE(task.IsCanceled());
}

}  // namespace
}  // namespace engine::net
