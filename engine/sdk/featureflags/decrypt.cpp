/*
 * Turns "iv.ciphertext" text into plaintext with AES in CBC mode through OpenSSL. Decrypt decodes
 * both parts and the key with Base64Decode, checks their sizes, then runs init, update and final,
 * an order OpenSSL requires. Each failure gives nullopt without saying which step refused.
 */
#include "engine/sdk/featureflags/featureflags.h"

#include <openssl/evp.h>

#include <memory>

namespace engine::sdk::featureflags {

namespace {

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict decoder: whole groups of four, padding only at the end.
std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  if (text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  uint32_t buffer = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int digit = 0;
    if (i >= text.size() - padding) {
      if (text[i] != '=') return std::nullopt;
    } else {
      digit = Base64Digit(text[i]);
      if (digit < 0) return std::nullopt;
    }
    buffer = (buffer << 6) | static_cast<uint32_t>(digit);
    // Four digits of 6 bits fill 24 bits, which leave as three bytes.
    if (i % 4 == 3) {
      out += static_cast<char>((buffer >> 16) & 0xff);
      out += static_cast<char>((buffer >> 8) & 0xff);
      out += static_cast<char>(buffer & 0xff);
      buffer = 0;
    }
  }
  // Padding entered as zero digits and produced surplus bytes, dropped here: "TWE=" decodes to
  // three bytes and keeps two, "Ma".
  out.resize(out.size() - padding);
  return out;
}

}  // namespace

std::optional<std::string> Decrypt(std::string_view encrypted, std::string_view keyBase64) {
  const auto dot = encrypted.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto iv = Base64Decode(encrypted.substr(0, dot));
  const auto body = Base64Decode(encrypted.substr(dot + 1));
  const auto key = Base64Decode(keyBase64);
  // CBC needs an IV of one 16-byte block and a ciphertext of whole blocks.
  if (!iv || !body || !key || iv->size() != 16 || body->empty() || body->size() % 16 != 0) return std::nullopt;

  const EVP_CIPHER* cipher = nullptr;
  if (key->size() == 16) cipher = EVP_aes_128_cbc();
  else if (key->size() == 32) cipher = EVP_aes_256_cbc();
  else return std::nullopt;

  // The deleter frees the context on every return path below.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key->data());
  const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv->data());
  if (EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, keyBytes, ivBytes) != 1) return std::nullopt;

  // The spare block is there because OpenSSL may write up to one block more than the input length.
  std::string plain(body->size() + 16, '\0');
  int written = 0;
  int tail = 0;
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  if (EVP_DecryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(body->data()),
                        static_cast<int>(body->size())) != 1) {
    return std::nullopt;
  }
  // A wrong key shows up here as bad padding.
  if (EVP_DecryptFinal_ex(ctx.get(), out + written, &tail) != 1) return std::nullopt;
  // Drops the spare room and the cipher padding: 20 bytes of text arrive as 32 encrypted bytes,
  // giving 16 written and a tail of 4.
  plain.resize(static_cast<size_t>(written + tail));
  return plain;
}

}  // namespace engine::sdk::featureflags
