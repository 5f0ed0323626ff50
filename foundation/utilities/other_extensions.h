#pragma once
#include <exception>
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/core/event.h"
#include "engine/core/log.h"

namespace foundation::utilities {

// A readable name of a type for log lines (the compiler's name, demangled).
[[nodiscard]] std::string DescribeType(const std::type_info& type);

// The text of a failure as the log shows it.
[[nodiscard]] std::string ParseException(const std::exception& exception);
[[nodiscard]] std::string ParseException(std::exception_ptr exception);
// Logs ParseException(exception) as an error.
void LogException(const std::exception& exception);

namespace detail {
// "Exception occured in action {0}.\n{1}"
void LogInvokeFailure(const std::type_info& source, std::exception_ptr error);
}  // namespace detail

// Raises the event; a failing listener is logged as "Exception occured in action ..." and does
// not reach the caller. The other listeners still run.
template <class... Args, class... Passed>
void InvokeSafe(const engine::Event<Args...>& event, Passed&&... args) {
  if (event.Empty()) return;
  event.InvokeHandling(
      [](std::exception_ptr error) { detail::LogInvokeFailure(typeid(engine::Event<Args...>), error); },
      std::forward<Passed>(args)...);
}

// Calls the action when it is set; a failure is logged as above and not passed on.
template <class... Args, class... Passed>
void InvokeSafe(const std::function<void(Args...)>& action, Passed&&... args) {
  if (!action) return;
  try {
    action(std::forward<Passed>(args)...);
  } catch (...) {
    detail::LogInvokeFailure(typeid(std::function<void(Args...)>), std::current_exception());
  }
}

// Removes every listener of the event.
template <class... Args>
void ForceRemoveAllListeners(engine::Event<Args...>& event) {
  event.Clear();
}

}  // namespace foundation::utilities
