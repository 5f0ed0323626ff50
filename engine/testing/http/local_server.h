#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine::testing {

// A server on 127.0.0.1 (ephemeral port) run by the test on its own thread.
class LocalServer {
 public:
  LocalServer() = default;
  ~LocalServer() { Stop(); }

  httplib::Server& Routes() { return _server; }

  void Start() {
    _port = _server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(_port, 0);
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
  }
  void Stop() {
    {
      std::lock_guard lock(_mutex);
      _released = true;
    }
    _cv.notify_all();
    if (_thread.joinable()) {
      _server.stop();
      _thread.join();
    }
  }
  // Holds a handler until the test ends (or a few seconds pass): a server that does not answer.
  void Stall() {
    std::unique_lock lock(_mutex);
    _cv.wait_for(lock, std::chrono::seconds(5), [this] { return _released; });
  }
  [[nodiscard]] int Port() const { return _port; }
  [[nodiscard]] std::string Url(std::string_view path = "", std::string_view scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + std::string(path);
  }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _cv;
  bool _released = false;
};

// A port nobody listens on (connections are refused at once); 0 when no port could be had.
int ClosedPort();

}  // namespace engine::testing
