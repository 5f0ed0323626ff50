#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::prefs {

// The shape game code uses for either preferences store. Values are typed: reading a key with
// another type than it was stored with gives the default. Changes live in memory until Save.
class IPlayerPrefs {
 public:
  virtual ~IPlayerPrefs() = default;

  [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  [[nodiscard]] virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Writes the store to its file now (atomically). False when the write failed (logged).
  virtual bool Save() = 0;
};

}  // namespace engine::prefs
