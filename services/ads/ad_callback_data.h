#pragma once
#include <any>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include <typeinfo>

namespace services::ads {

// Carries the SDK's ad information through code that does not know the SDK's types.
class AdCallbackData {
 public:
  AdCallbackData() = default;
  explicit AdCallbackData(std::any data) : _data(std::move(data)) {}
  [[nodiscard]] const std::any& Data() const { return _data; }
  // The information as T, or null (logged) when it is something else.
  template <class T>
  [[nodiscard]] const T* GetAs() const {
    if (const T* p = std::any_cast<T>(&_data)) return p;
    engine::Debug::LogError("Failed to cast AdData to " + std::string(typeid(T).name()));
    return nullptr;
  }

 private:
  std::any _data;
};

// An SDK error and its message.
class AdErrorData {
 public:
  AdErrorData() = default;
  AdErrorData(std::string message, std::any error) : _message(std::move(message)), _error(std::move(error)) {}
  [[nodiscard]] const std::string& Message() const { return _message; }
  void SetMessage(std::string message) { _message = std::move(message); }
  template <class T>
  [[nodiscard]] const T* GetAs() const {
    if (const T* p = std::any_cast<T>(&_error)) return p;
    engine::Debug::LogError("Failed to cast ErrorData to " + std::string(typeid(T).name()));
    return nullptr;
  }

 private:
  std::string _message;
  std::any _error;
};

}  // namespace services::ads
