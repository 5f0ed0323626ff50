#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "engine/prefs/i_player_prefs.h"
#include "engine/prefs/prefs_file.h"

namespace engine::prefs {

// The protected preferences store: its own file, each value encrypted and authenticated
// (XChaCha20-Poly1305) and bound to its key name, so an edited or moved value reads as missing.
// Safe to call from any thread.
class ProtectedPlayerPrefs final : public IPlayerPrefs {
 public:
  using SecretKey = std::array<unsigned char, 32>;

  static constexpr const char* kFileName = "protected_playerprefs.json";
  static constexpr const char* kKeyFileName = "playerprefs.key";
  // 64 hexadecimal digits; when set it takes the place of the key file.
  static constexpr const char* kKeyVariable = "GAME_PREFS_KEY";

  // Key from kKeyVariable, else from the key file in `folder` (made with random bytes on first
  // run, readable by the user only). Without a usable key the store works in memory for this
  // run and refuses to save, so nothing stored is overwritten.
  explicit ProtectedPlayerPrefs(const std::filesystem::path& folder, std::string_view fileName = kFileName);
  // With a key the caller holds.
  ProtectedPlayerPrefs(const std::filesystem::path& folder, const SecretKey& key,
                       std::string_view fileName = kFileName);

  // The current world's store (see PrefsStores); get it on the main thread.
  static ProtectedPlayerPrefs& Shared();

  // Where a key came from.
  enum class KeySource : std::uint8_t { Setting, File, NewFile, Caller };
  struct LoadedKey {
    SecretKey key{};
    KeySource source = KeySource::File;
  };
  // The key setting for stores in `folder`, as the first constructor reads it; logs why not.
  // A new key file is made so that one key wins when several processes start at once: the
  // key is read back from the file after making it.
  [[nodiscard]] static std::optional<LoadedKey> LoadOrCreateKey(const std::filesystem::path& folder);

  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  // False for a value that fails authentication, as for any read.
  [[nodiscard]] bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override;

  [[nodiscard]] bool HasUsableKey() const { return _hasKey; }
  [[nodiscard]] std::filesystem::path FilePath() const { return _file.Path(); }

 private:
  ProtectedPlayerPrefs(const std::filesystem::path& folder, std::optional<LoadedKey> key, std::string_view fileName);

  // False (logged) when the key file no longer holds this store's key: values sealed now could
  // never be read again. A key file deleted during the run is made again with this key.
  [[nodiscard]] bool KeyFileStillHoldsKey() const;
  // Save with the mutex held.
  bool SaveLocked() const;

  // The decrypted value under `key`, or nothing (missing, or failing authentication: logged once).
  [[nodiscard]] std::optional<PrefsValue> Open(std::string_view key) const;
  // The value a stored entry holds when it opens with this store's key; no log, no side copy.
  [[nodiscard]] std::optional<PrefsValue> Unseal(std::string_view key, const PrefsValue& stored) const;
  void Seal(std::string_view key, const PrefsValue& value);

  mutable std::mutex _mutex;
  mutable PrefsFile _file;  // Open may set aside a value it cannot read
  std::filesystem::path _folder;
  SecretKey _key{};
  bool _hasKey = false;
  bool _keyFromFile = false;
  mutable std::set<std::string, std::less<>> _reported;
};

}  // namespace engine::prefs
