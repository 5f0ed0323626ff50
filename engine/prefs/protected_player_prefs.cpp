/*
 * Seals each preference value with XChaCha20-Poly1305 and keeps the result as base64 text in a
 * PrefsFile. A write goes through Encode and Seal into memory; a read goes through Open, Unseal
 * and Decode, and Open also keeps a copy of a sealed value that does not open. The key comes from
 * the environment variable, the key file or the caller; without one, a random key serves this run
 * and saving is refused. Public calls take the mutex, and Open, Seal and SaveLocked rely on it
 * being held.
 */
#include "engine/prefs/protected_player_prefs.h"

#include <sodium.h>

#include <bit>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/prefs/atomic_file.h"
#include "engine/prefs/base64.h"

namespace engine::prefs {
namespace {

constexpr std::string_view kLog = "[ProtectedPlayerPrefs] ";
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

// Plain form of a value before sealing: a type mark, then the payload.
std::string Encode(const PrefsValue& value) {
  std::string out;
  if (auto* s = std::get_if<std::string>(&value)) {
    out.reserve(1 + s->size());
    out.push_back('s');
    out += *s;
    return out;
  }
  std::uint32_t bits;
  if (auto* i = std::get_if<std::int32_t>(&value)) {
    out.push_back('i');
    bits = static_cast<std::uint32_t>(*i);
  } else {
    out.push_back('f');
    bits = std::bit_cast<std::uint32_t>(std::get<float>(value));
  }
  // Low byte first whatever the machine's byte order: the int 258 becomes 'i', 2, 1, 0, 0.
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
  return out;
}

// Reverses Encode. A text is everything after its mark, so a lone 's' is the empty text. A number
// needs exactly four payload bytes; empty input, another length or an unknown mark gives nothing.
std::optional<PrefsValue> Decode(std::string_view plain) {
  if (plain.empty()) return std::nullopt;
  char mark = plain[0];
  std::string_view payload = plain.substr(1);
  if (mark == 's') return PrefsValue(std::string(payload));
  if (payload.size() != 4) return std::nullopt;
  std::uint32_t bits = 0;
  // The step through unsigned char matters: a negative char would sign-extend and set all the
  // higher bits.
  for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(payload[b])) << (8 * b);
  if (mark == 'i') return PrefsValue(static_cast<std::int32_t>(bits));
  if (mark == 'f') return PrefsValue(std::bit_cast<float>(bits));
  return std::nullopt;
}

void EnsureSodium() {
  // sodium_init gives 1 when it has already run, so repeated calls pass.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::optional<ProtectedPlayerPrefs::SecretKey> KeyFromVariable(const char* hex) {
  ProtectedPlayerPrefs::SecretKey key{};
  std::size_t len = 0;
  const char* end = nullptr;
  std::size_t hexLen = std::char_traits<char>::length(hex);
  // Given an end pointer, sodium_hex2bin stops at the first character that is not a hex digit
  // without failing, so the end is checked as well. 62 digits would give 31 bytes and fail on the
  // length.
  if (sodium_hex2bin(key.data(), key.size(), hex, hexLen, nullptr, &len, &end) != 0 || len != key.size() ||
      end != hex + hexLen)
    return std::nullopt;
  return key;
}

}  // namespace

// A valid variable wins over the key file. Otherwise the file is read, and made when it is missing
// or was set aside; after making it, the loop reads it back, so the key returned is the one on
// disk. Nothing comes back when the file cannot be read, set aside or made.
std::optional<ProtectedPlayerPrefs::LoadedKey> ProtectedPlayerPrefs::LoadOrCreateKey(
    const std::filesystem::path& folder) {
  EnsureSodium();
  if (const char* hex = std::getenv(kKeyVariable); hex && *hex) {
    if (auto key = KeyFromVariable(hex)) return LoadedKey{*key, KeySource::Setting};
    Debug::LogError(std::string(kLog) + kKeyVariable + " is not 64 hexadecimal digits; using the key file");
  }

  const std::filesystem::path path = folder / kKeyFileName;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Stores of other processes settle on the key one at a time; the exclusive create below keeps
  // one key winning even without the lock.
  FolderLock lock(folder);
  bool made = false;
  // In an empty folder the first pass makes the file and the second reads it back as NewFile. A
  // damaged file takes the same two passes but ends as File, since `made` is set only when the
  // file was missing. The third pass leaves room for another process changing the file in between.
  for (int attempt = 0; attempt < 3; ++attempt) {
    FileRead read = ReadWholeFile(path);
    if (read.status == FileRead::Status::Ok) {
      LoadedKey loaded{{}, made ? KeySource::NewFile : KeySource::File};
      if (read.bytes.size() == loaded.key.size()) {
        std::copy(read.bytes.begin(), read.bytes.end(), loaded.key.begin());
        sodium_memzero(read.bytes.data(), read.bytes.size());
        return loaded;
      }
      std::string error;
      // The name has to be free again for the exclusive create below.
      auto aside = KeepAside(path, ".corrupt", &error);
      if (!aside) {
        Debug::LogError(std::string(kLog) + "Key file " + path.string() + " is damaged and could not be kept aside (" +
                        error + ")");
        return std::nullopt;
      }
      Debug::LogError(std::string(kLog) + "Key file " + path.string() + " is damaged; kept it as " + aside->string() +
                      " and made a new key; values sealed with the old key read as missing");
    } else if (read.status == FileRead::Status::Failed) {
      // The file may still hold the right key, so no new one is made in its place.
      Debug::LogError(std::string(kLog) + "Key file unreadable: " + read.error);
      return std::nullopt;
    }

    // First run: a fresh random key, never one written in the source.
    SecretKey key{};
    randombytes_buf(key.data(), key.size());
    std::string error;
    const auto result =
        CreateFileExclusively(path, std::string_view(reinterpret_cast<const char*>(key.data()), key.size()), &error);
    // This copy is no longer needed: the next pass takes the key from the file, which may be
    // another store's.
    sodium_memzero(key.data(), key.size());
    if (result == CreateResult::Failed) {
      Debug::LogError(std::string(kLog) + "Cannot make the key file: " + error);
      return std::nullopt;
    }
    // Made here or by another store just now: either way the file's key is the one to use. (A
    // damaged key file has had its own log line.)
    made = made || (result == CreateResult::Created && read.status == FileRead::Status::Missing);
  }
  Debug::LogError(std::string(kLog) + "Cannot settle on a key file in " + folder.string());
  return std::nullopt;
}

// The key is settled before the store file is opened, as it is an argument to the constructor that
// opens it.
ProtectedPlayerPrefs::ProtectedPlayerPrefs(const std::filesystem::path& folder, std::string_view fileName)
    : ProtectedPlayerPrefs(folder, LoadOrCreateKey(folder), fileName) {}

// With Caller as the source _keyFromFile stays false, so saving does not look at the key file.
ProtectedPlayerPrefs::ProtectedPlayerPrefs(const std::filesystem::path& folder, const SecretKey& key,
                                           std::string_view fileName)
    : ProtectedPlayerPrefs(folder, LoadedKey{key, KeySource::Caller}, fileName) {}

// The other constructors end here. The file keeps entries that fail their checksum, because Unseal
// decides for each value whether it opens.
ProtectedPlayerPrefs::ProtectedPlayerPrefs(const std::filesystem::path& folder, std::optional<LoadedKey> key,
                                           std::string_view fileName)
    : _file(folder / fileName, "ProtectedPlayerPrefs", /*valuesAuthenticated=*/true), _folder(folder) {
  EnsureSodium();
  if (key) {
    _key = key->key;
    _hasKey = true;
    _keyFromFile = key->source == KeySource::File || key->source == KeySource::NewFile;
    // The key file says an earlier run was here; the values it saved went with their file.
    if (key->source == KeySource::File && _file.WasMissing())
      Debug::LogWarning(std::string(kLog) + "Store file " + _file.Path().string() +
                        " is missing while its key file is there: the values saved before are gone; starting empty");
    if (key->source == KeySource::NewFile) {
      // Another process may have sealed values with the key made here between its creation and
      // the store's read: only values that do not open with it are lost to an old key.
      std::size_t lost = 0;
      // Unseal rather than Open, so that counting does not copy values aside or log each one.
      for (const auto& [name, stored] : _file.Entries()) lost += !Unseal(name, stored).has_value();
      if (lost > 0)
        Debug::LogError(std::string(kLog) + "Key file " + (folder / kKeyFileName).string() +
                        " is missing; made a new key. The " + std::to_string(lost) +
                        " stored values sealed with the old key read as missing (each is kept aside when read)");
    }
  } else {
    // A key for this run only, so the game still works; Save refuses, keeping the stored file.
    randombytes_buf(_key.data(), _key.size());
    // _hasKey stays false, so Open gives nothing for these values without reporting or copying
    // them.
    if (!_file.Entries().empty())
      Debug::LogError(std::string(kLog) + "No key: stored protected values are unavailable this run");
  }
}

// Open builds side keys with this suffix and recognises them by it.
constexpr std::string_view kUnreadableSuffix = ".unreadable";

// Run before a save, so that the store is not written with values the key file can no longer open.
// A key from the variable or the caller has no file to compare. A missing file is made again from
// _key; one that cannot be read or holds other bytes is left alone and stops the save.
bool ProtectedPlayerPrefs::KeyFileStillHoldsKey() const {
  if (!_keyFromFile) return true;
  const std::filesystem::path path = _folder / kKeyFileName;
  const std::string_view ours(reinterpret_cast<const char*>(_key.data()), _key.size());
  FolderLock lock(_folder);
  FileRead read = ReadWholeFile(path);
  if (read.status == FileRead::Status::Missing) {
    std::string error;
    // Another process may have made the file first, which does not count as Failed, so the content
    // is read back before it is accepted.
    if (CreateFileExclusively(path, ours, &error) == CreateResult::Failed) {
      Debug::LogError(std::string(kLog) + "Key file " + path.string() + " was deleted and cannot be made again (" +
                      error + "); not saving");
      return false;
    }
    read = ReadWholeFile(path);
    if (read.status == FileRead::Status::Ok && read.bytes == ours) {
      Debug::LogError(std::string(kLog) + "Key file " + path.string() +
                      " was deleted during the run; wrote this run's key to it again");
      sodium_memzero(read.bytes.data(), read.bytes.size());
      return true;
    }
  }
  const bool same = read.status == FileRead::Status::Ok && read.bytes == ours;
  if (!read.bytes.empty()) sodium_memzero(read.bytes.data(), read.bytes.size());
  if (!same)
    Debug::LogError(std::string(kLog) + "Key file " + path.string() +
                    " no longer holds this run's key; not saving, so no value is sealed with a lost key");
  return same;
}

// The stored form is base64 of nonce, ciphertext and tag. The preference key is the associated
// data, so a sealed value moved under another key does not open. A value that is not text, not
// base64, too short or altered gives nothing.
std::optional<PrefsValue> ProtectedPlayerPrefs::Unseal(std::string_view key, const PrefsValue& stored) const {
  auto* text = std::get_if<std::string>(&stored);
  if (!text) return std::nullopt;
  auto sealed = FromBase64(*text);
  // This also keeps the subtractions below from wrapping around. At exactly nonce plus tag the
  // plaintext is empty, which Decode refuses.
  if (!sealed || sealed->size() < kNonceBytes + kTagBytes) return std::nullopt;
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed->data());
  const auto* cipher = nonce + kNonceBytes;
  std::size_t cipherLen = sealed->size() - kNonceBytes;
  std::string plain(cipherLen - kTagBytes, '\0');
  unsigned long long plainLen = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainLen, nullptr,
                                                 cipher, cipherLen, reinterpret_cast<const unsigned char*>(key.data()),
                                                 key.size(), nonce, _key.data()) != 0)
    return std::nullopt;
  plain.resize(plainLen);
  return Decode(plain);
}

// Gives the opened value, or nothing when it is absent or does not open. Although const, it can
// add an entry and write the file: the first failure under a key is logged and the sealed value
// copied to a side key. _reported keeps later reads from repeating that.
std::optional<PrefsValue> ProtectedPlayerPrefs::Open(std::string_view key) const {
  const PrefsValue* stored = _file.Find(key);
  if (!stored) return std::nullopt;

  std::optional<PrefsValue> value = Unseal(key, *stored);
  // Without a key for this run every earlier value would fail, which says nothing about the value
  // itself.
  if (!value && _hasKey && !_reported.contains(key)) {
    _reported.emplace(key);
    const std::string head = std::string(kLog) + "Value under \"" + std::string(key) + "\" failed authentication";
    // A copy's own copy would only pile up: a side key is reported and left as it is.
    const std::size_t mark = key.find(kUnreadableSuffix);
    if (mark != std::string_view::npos && IsBackupName(key, key.substr(0, mark + kUnreadableSuffix.size()))) {
      Debug::LogError(head + "; it reads as missing");
      return value;
    }
    // A changed key or a damaged file must not cost the player's progress: the sealed value is
    // kept as it was under a side key of its own before anything can write defaults over it.
    const std::string base = std::string(key) + std::string(kUnreadableSuffix);
    for (int n = 0; n < kMaxBackups; ++n) {
      std::string aside = BackupName(base, n);
      const PrefsValue* taken = _file.Find(aside);
      // An equal sealed text was kept by an earlier run; without this test each run would use up
      // another side key. A name taken by a different value is passed over.
      if (taken && *taken == *stored) {
        Debug::LogError(head + "; it reads as missing (already kept as \"" + aside + "\")");
        return value;
      }
      if (taken) continue;
      // Stored as it is, not through Seal: the text is bound to the original key name and opens
      // only under that name. Reading the side key itself therefore fails, which the branch above
      // handles.
      _file.Set(aside, *stored);
      // The caller already holds the mutex, hence not Save.
      if (SaveLocked()) {
        Debug::LogError(head + "; it reads as missing (kept as \"" + aside + "\")");
      } else {
        Debug::LogError(head + "; it reads as missing (copied to \"" + aside +
                        "\" in memory only: the store could not be saved, its file still holds the value)");
      }
      return value;
    }
    Debug::LogError(head + "; it reads as missing and could not be kept: every side key of it is taken");
  }
  return value;
}

// Writes a fresh nonce, then the ciphertext and tag behind it, and stores the whole as base64. The
// int 7 encodes to 5 bytes, so it seals to 24 + 5 + 16 = 45 bytes, or 60 characters.
void ProtectedPlayerPrefs::Seal(std::string_view key, const PrefsValue& value) {
  std::string plain = Encode(value);
  std::string sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  // A nonce must not repeat under one key; drawing 24 random bytes makes a repeat negligible.
  randombytes_buf(nonce, kNonceBytes);
  unsigned long long cipherLen = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      nonce + kNonceBytes, &cipherLen, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
      reinterpret_cast<const unsigned char*>(key.data()), key.size(), nullptr, nonce, _key.data());
  sodium_memzero(plain.data(), plain.size());
  _file.Set(key, ToBase64(sealed));
  // The key holds a new value now, so a later failure to open it is reported afresh.
  _reported.erase(std::string(key));
}

std::string ProtectedPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(_mutex);
  // A value that does not open and one of another type both give the default.
  return ValueOr<std::string>(Open(key), std::string(defaultValue));
}

void ProtectedPlayerPrefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(_mutex);
  Seal(key, std::string(value));
}

std::int32_t ProtectedPlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(_mutex);
  return ValueOr<std::int32_t>(Open(key), defaultValue);
}

void ProtectedPlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  std::lock_guard lock(_mutex);
  Seal(key, value);
}

float ProtectedPlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(_mutex);
  return ValueOr<float>(Open(key), defaultValue);
}

void ProtectedPlayerPrefs::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(_mutex);
  Seal(key, value);
}

bool ProtectedPlayerPrefs::HasKey(std::string_view key) const {
  std::lock_guard lock(_mutex);
  // Opens the value instead of just finding the entry, so a key that reads as missing is also
  // reported as missing here. Like a getter, this can make the side copy.
  return Open(key).has_value();
}

void ProtectedPlayerPrefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  // Copies kept under side keys stay until they are deleted by their own names or by DeleteAll.
  _file.Erase(key);
  _reported.erase(std::string(key));
}

void ProtectedPlayerPrefs::DeleteAll() {
  std::lock_guard lock(_mutex);
  _file.Clear();
  _reported.clear();
}

bool ProtectedPlayerPrefs::Save() {
  std::lock_guard lock(_mutex);
  return SaveLocked();
}

// Needs the mutex held. The key file is checked last because that check may make the file again,
// which is pointless when the store cannot be written.
bool ProtectedPlayerPrefs::SaveLocked() const {
  // What this run's random key sealed could not be opened by a later run, so it must not replace
  // the stored file.
  if (!_hasKey) {
    Debug::LogError(std::string(kLog) + "Not saving: no key this run");
    return false;
  }
  if (!_file.CanSave()) return _file.Save();  // logs why not
  if (!KeyFileStillHoldsKey()) return false;
  return _file.Save();
}

}  // namespace engine::prefs
