/*
 * Encrypts a small document locally and checks that Decrypt returns the same text for 16-byte and
 * 32-byte keys and refuses a 24-byte one.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "engine/sdk/featureflags/featureflags.h"
#include "engine/testing/crypto/cipher_text.h"

namespace engine::sdk::featureflags {
namespace {

using engine::testing::Base64;
using engine::testing::Encrypt;

// The published cases only carry 128-bit keys; the service also issues 256-bit ones.
TEST(FeatureFlagDecrypt, RoundTripsBothKeySizes) {
  // Sixteen characters, because the CBC initialization vector is one AES block long. It travels in
  // front of the cipher text, each part in Base64 with a dot between.
  const std::string iv = "0123456789abcdef";
  const std::string text = R"({"features":{"TQL_AdConfig":{"defaultValue":{"interval":30}}}})";
  for (const auto& [cipher, key] :
       {std::pair{EVP_aes_128_cbc(), std::string(16, 'k')}, std::pair{EVP_aes_256_cbc(), std::string(32, 'K')}}) {
    const std::string payload = Base64(iv) + "." + Base64(Encrypt(cipher, key, iv, text));
    EXPECT_EQ(Decrypt(payload, Base64(key)), text) << key.size();
    EXPECT_FALSE(Decrypt(payload, Base64(std::string(24, 'k'))).has_value())
        << "24-byte keys are not AES-CBC keys here";
  }
}

}  // namespace
}  // namespace engine::sdk::featureflags
