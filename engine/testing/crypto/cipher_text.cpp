/*
 * Wraps OpenSSL's EVP calls to turn byte strings into base64 text or ciphertext, giving each
 * output room to spare and then cutting it to the length OpenSSL reports.
 */
#include "engine/testing/crypto/cipher_text.h"

namespace engine::testing {

std::string Base64(const std::string& bytes) {
  // Every started group of 3 bytes gives 4 characters, so 4 bytes give 8. The extra one takes the
  // NUL that EVP_EncodeBlock adds.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Encrypt(const EVP_CIPHER* cipher, const std::string& key, const std::string& iv, const std::string& text) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // Padding adds at most one cipher block, which the 32 spare bytes hold.
  std::string out(text.size() + 32, '\0');
  int a = 0, b = 0;
  EVP_EncryptInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                     reinterpret_cast<const unsigned char*>(iv.data()));
  EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &a,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // Writes the padded last block behind the first a bytes: 20 bytes of text in 16-byte blocks give
  // a = 16 and b = 16.
  EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + a, &b);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<size_t>(a + b));
  return out;
}

}  // namespace engine::testing
