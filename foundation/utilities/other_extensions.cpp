/*
 * Turns types and exceptions into log text. LogInvokeFailure joins the two: DescribeType names the
 * event or function type and ParseException extracts the message.
 */
#include "foundation/utilities/other_extensions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/text/format.h"

namespace foundation::utilities {

std::string DescribeType(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ParseException(const std::exception& exception) { return exception.what(); }

std::string ParseException(std::exception_ptr exception) {
  try {
    // An exception_ptr can only be inspected by rethrowing it. Rethrowing null is undefined, so
    // null skips to the empty result.
    if (exception) std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    return ParseException(e);
  } catch (...) {
    return "unknown exception";
  }
  return {};
}

void LogException(const std::exception& exception) { engine::Debug::LogError(ParseException(exception)); }

namespace detail {
void LogInvokeFailure(const std::type_info& source, std::exception_ptr error) {
  engine::Debug::LogError(
      engine::text::Format("Exception occured in action {0}.\n{1}", DescribeType(source), ParseException(error)));
}
}  // namespace detail

}  // namespace foundation::utilities
