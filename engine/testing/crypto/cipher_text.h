#pragma once
#include <openssl/evp.h>

#include <string>

namespace engine::testing {

// Standard base64 with padding, as the feature-flag service sends keys and payloads.
std::string Base64(const std::string& bytes);
// `text` encrypted with `cipher` (a CBC cipher, PKCS#7 padding) under `key` and `iv`.
std::string Encrypt(const EVP_CIPHER* cipher, const std::string& key, const std::string& iv, const std::string& text);

}  // namespace engine::testing
