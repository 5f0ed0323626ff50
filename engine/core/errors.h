#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Programming errors: thrown to the caller, never used for run-time failures.
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class NullReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class KeyNotFoundError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

}  // namespace engine
