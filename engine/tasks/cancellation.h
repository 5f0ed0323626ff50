#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown into an awaiting task when its token is cancelled.
class OperationCanceledError : public std::runtime_error {
 public:
  OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
  explicit OperationCanceledError(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
struct CancellationState;
}

// Removes its callback from the token when destroyed.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
      : _state(std::move(state)), _id(id) {}
  CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }
  void Dispose();

 private:
  std::weak_ptr<detail::CancellationState> _state;
  std::uint64_t _id = 0;
};

class CancellationToken {
 public:
  CancellationToken() = default;  // the token that is never cancelled
  static CancellationToken None() { return {}; }

  [[nodiscard]] bool IsCancellationRequested() const;
  [[nodiscard]] bool CanBeCanceled() const { return static_cast<bool>(_state); }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledError();
  }
  // Runs the callback on cancellation (at once if already cancelled).
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

  bool operator==(const CancellationToken& other) const { return _state == other._state; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> _state;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // A source that is cancelled when any of the given tokens is.
  static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);

  [[nodiscard]] CancellationToken Token() const { return CancellationToken(_state); }
  [[nodiscard]] bool IsCancellationRequested() const;
  void Cancel();
  // Cancels after the given number of seconds of game (scaled) time.
  void CancelAfterSeconds(double seconds);

 private:
  std::shared_ptr<detail::CancellationState> _state;
};

}  // namespace engine
