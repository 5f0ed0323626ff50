/*
 * Queues events in memory, appends them in batches to a log of JSON lines and, with a collector
 * configured, also writes each batch to an outbox folder from which a worker thread posts it. The
 * outbox files are the hand-over between the threads: the main thread puts a file in place and
 * raises a flag under the mutex, and the worker lists the folder and removes what was accepted. No
 * event data is shared in memory, so the mutex guards just the three flags. Destruction flushes
 * first, then stops and joins the worker.
 */
#include "engine/sdk/analytics/event_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "engine/net/web_client_ex.h"
#include "engine/prefs/atomic_file.h"

namespace engine::sdk::analytics {

namespace {

// A null name and an unset variable both give an empty string, which later reads as "not
// configured".
std::string Env(const char* name) {
  const char* v = name ? std::getenv(name) : nullptr;
  return v ? std::string(v) : std::string();
}

// Percent-encodes every byte but letters, digits and four marks: '&' is 0x26, so "k&y" becomes
// "k%26y". The bytes are read as unsigned because a negative value would break both isalnum and
// the table index.
std::string UrlEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool AppendAll(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  // write() may take less than it was given: if 60 of 100 bytes go out, the pointer moves by 60
  // and the last 40 are tried next.
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal arrived before anything was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Until this call succeeds the bytes may sit in the system's cache alone and be lost with the
  // power.
  if (ok && ::fsync(fd) != 0) {
    *error = std::strerror(errno);
    ok = false;
  }
  ::close(fd);
  return ok;
}

}  // namespace

CollectorSettings CollectorSettings::FromEnvironment(const char* endpointVariable, const char* keyVariable) {
  return {Env(endpointVariable), Env(keyVariable)};
}

EventSink::EventSink(SinkOptions options) : _options(std::move(options)) {
  if (_options.batchSize == 0) _options.batchSize = 1;
  std::error_code ec;
  std::filesystem::create_directories(_options.folder, ec);
  // Must run before the first append, or a new event would be glued to the broken line.
  RepairLog();
  // The log is there from the SDK's start, empty until the first event: a run that sent nothing
  // shows that it sent nothing. A folder that cannot be written is said at the first flush.
  if (const int fd = ::open(LogPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  // Nine digits of sequence after the start time keep file names in order across runs.
  _sequence = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  if (_options.collector.IsConfigured()) {
    std::filesystem::create_directories(OutboxPath(), ec);
    // Set before the thread starts, so it needs no lock, and the worker's first wait returns at
    // once.
    _work = PendingBatches() > 0;  // left by an earlier run
    _sender = std::thread([this] { SendLoop(); });
  }
}

EventSink::~EventSink() {
  // Before the stop flag, so the last events reach the log and the outbox. The worker may stop
  // without sending them; the next run then does.
  Flush();
  {
    // Without the lock, the flag could change between the worker's check and its sleep; the
    // wake-up would be missed and join() would hang.
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_sender.joinable()) _sender.join();
}

std::filesystem::path EventSink::LogPath() const { return _options.folder / (_options.name + "_events.jsonl"); }
std::filesystem::path EventSink::OutboxPath() const { return _options.folder / (_options.name + "_outbox"); }

// Counts files on disk, so a batch being sent still counts until it is removed. A folder that does
// not exist gives 0.
std::size_t EventSink::PendingBatches() const {
  std::error_code ec;
  std::size_t n = 0;
  for (std::filesystem::directory_iterator it(OutboxPath(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json") ++n;
  }
  return n;
}

// A crash in the middle of an append can leave a partial last line; cut it so every line parses.
void EventSink::RepairLog() {
  const auto read = engine::prefs::ReadWholeFile(LogPath());
  if (read.status != engine::prefs::FileRead::Status::Ok || read.bytes.empty() || read.bytes.back() == '\n') return;
  const auto lastBreak = read.bytes.rfind('\n');
  // In {"name":"ok"} followed by a break and a torn line, the break is at index 13, so 14 bytes
  // stay. With no break at all, the whole content goes.
  const std::size_t keep = lastBreak == std::string::npos ? 0 : lastBreak + 1;
  std::error_code ec;
  std::filesystem::resize_file(LogPath(), keep, ec);
  Debug::LogWarning("Event log " + LogPath().filename().string() + " ended in a broken line; it was cut off" +
                    (ec ? " (failed: " + ec.message() + ")" : std::string()));
}

void EventSink::SetAppInstanceId(std::string id) { _appInstanceId = std::move(id); }
void EventSink::SetUserId(std::string id) { _userId = std::move(id); }
void EventSink::SetUserProperty(const std::string& name, const std::string& value) {
  _userProperties[name] = {{"value", value}};
}

void EventSink::Add(nlohmann::ordered_json event) {
  _queue.push_back(std::move(event));
  if (_queue.size() >= _options.batchSize) Flush();
}

void EventSink::Flush() {
  if (_queue.empty()) return;
  std::vector<nlohmann::ordered_json> events;
  events.swap(_queue);

  std::string lines;
  // Compact output escapes line breaks inside strings, so one event stays one line. The replace
  // handler swaps invalid UTF-8 for a substitute character where the default would throw.
  for (const auto& e : events) lines += e.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::string error;
  if (!AppendAll(LogPath(), lines, &error)) {
    // No return here: a batch that missed the log can still go to the collector.
    Debug::LogError("Could not append to the event log " + LogPath().filename().string() + ": " + error);
  }
  if (!_options.collector.IsConfigured()) return;

  // The identity is read now and not when the events were added, so a user id set in between also
  // covers events already queued.
  nlohmann::ordered_json batch = {{"app_instance_id", _appInstanceId}, {"events", events}};
  if (!_userId.empty()) batch["user_id"] = _userId;
  if (!_userProperties.empty()) batch["user_properties"] = _userProperties;
  char name[48];
  // 20 digits hold the largest 64-bit number, and the leading zeros make sorting by name the same
  // as sorting by number.
  std::snprintf(name, sizeof name, "%020llu.json", static_cast<unsigned long long>(_sequence++));
  if (!engine::prefs::WriteFileAtomically(
          OutboxPath() / name, batch.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), &error)) {
    Debug::LogError("Could not keep an event batch for sending: " + error);
    return;
  }
  {
    std::lock_guard lock(_mutex);
    // Raised only after the file is in place, so the woken worker is sure to find it.
    _work = true;
  }
  _wake.notify_all();
}

// Idle does not mean an empty outbox: after a failed send the batch stays on disk and this still
// returns true. Without a collector there is no worker and the answer is true at once.
bool EventSink::WaitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(_mutex);
  if (!_sender.joinable()) return true;
  return _idle.wait_for(lock, limit, [this] { return !_work && !_busy; });
}

// True lets the caller go on to the next file, false ends the pass and keeps this one. A file that
// has gone missing counts as done.
bool EventSink::SendOne(const std::filesystem::path& file) {
  const auto read = engine::prefs::ReadWholeFile(file);
  if (read.status != engine::prefs::FileRead::Status::Ok)
    return read.status == engine::prefs::FileRead::Status::Missing;
  if (!nlohmann::json::accept(read.bytes)) {
    std::error_code ec;
    std::filesystem::remove(file, ec);  // a damaged batch would block the ones after it forever
    Debug::LogError("Dropped a damaged event batch " + file.filename().string());
    return true;
  }
  engine::net::HttpRequest request;
  request.method = "POST";
  const std::string& url = _options.collector.endpoint;
  // An endpoint that already has a query, such as one ending in "?a=1", is continued with "&".
  request.url =
      url + (url.find('?') == std::string::npos ? "?" : "&") + "api_secret=" + UrlEncode(_options.collector.key);
  request.headers = {{"Content-Type", "application/json"}};
  request.body = read.bytes;
  request.timeout = _options.sendTimeout;
  request.connectTimeout = _options.sendTimeout;
  engine::net::HttpResponse response;
  try {
    response = engine::net::WebClientEx().Send(request);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Event batch could not be sent: ") + e.what());
    return false;
  }
  if (!response.IsSuccess()) return false;  // kept for the next flush or the next run
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return true;
}

void EventSink::SendLoop() {
  std::unique_lock lock(_mutex);
  while (true) {
    _wake.wait(lock, [this] { return _work || _stop; });
    // Checked before any work, so closing does not start another pass.
    if (_stop) break;
    // Cleared before the folder is listed: a flush during the pass raises it again and brings
    // another pass. Clearing it afterwards could lose that batch until the next flush.
    _work = false;
    _busy = true;
    // Sending can take as long as the timeout, and Flush() on the main thread needs this mutex.
    lock.unlock();
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(OutboxPath(), ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".json") files.push_back(it->path());
    }
    // A directory is listed in no particular order; sorting sends the oldest batch first.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      if (!SendOne(f)) break;  // the collector is away: stop until there is news
      std::lock_guard stopCheck(_mutex);
      if (_stop) break;
    }
    lock.lock();
    _busy = false;
    _idle.notify_all();
  }
  _busy = false;
  _idle.notify_all();
}

}  // namespace engine::sdk::analytics
