/*
 * Turns the text of a features document into Json and splits parsed documents into the parts of a
 * Payload. ParseDocument goes over its text twice, first to measure nesting and then to build the
 * value. ReadPayload sends each of its three parts through ReadPart, which decrypts an encrypted
 * member and parses it with ParseDocument, or else takes the plain member. Failure is an empty
 * optional, and reasons go through Report to the caller's string or to the log.
 */
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/sdk/featureflags/featureflags.h"

namespace engine::sdk::featureflags {

namespace {

// Counts nesting without building anything; stops the parse as soon as the cap is passed.
struct DepthCheck {
  int depth = 0;
  bool tooDeep = false;

  bool Open() {
    // The outermost container counts as level 1, so exactly kMaxDocumentDepth nested containers
    // still pass. Returning false makes sax_parse stop there.
    if (++depth > kMaxDocumentDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
  bool string(Json::string_t&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return Open(); }
  bool key(Json::string_t&) { return true; }
  bool end_object() {
    --depth;
    return true;
  }
  bool start_array(std::size_t) { return Open(); }
  bool end_array() {
    --depth;
    return true;
  }
  // Ends the parse with tooDeep still false, which lets ParseDocument tell bad syntax from excess
  // depth.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

void Report(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  else Debug::LogError(text);
}

// The fallback has two jobs: its type is the type the part must have, and its value is the result
// when the part is absent. An encrypted string wins over a plain member, and a plain member of
// another type counts as absent.
std::optional<Json> ReadPart(const Json& document, const char* plainName, const char* encryptedName,
                             std::string_view key, Json fallback, std::string* error) {
  if (const auto enc = document.find(encryptedName); enc != document.end() && enc->is_string()) {
    if (key.empty()) {
      Report(error, std::string("Features document has ") + encryptedName + " but no decryption key is set");
      return std::nullopt;
    }
    const auto plain = Decrypt(enc->get_ref<const std::string&>(), key);
    if (!plain) {
      Report(error, std::string("Could not decrypt ") + encryptedName + " with the configured key");
      return std::nullopt;
    }
    // Catches ParseDocument's own message, so that only the one naming the encrypted member is
    // reported.
    std::string inner;
    auto parsed = ParseDocument(*plain, &inner);
    if (!parsed || parsed->type() != fallback.type()) {
      Report(error, std::string("Decrypted ") + encryptedName + " is not a JSON " + fallback.type_name());
      return std::nullopt;
    }
    return parsed;
  }
  if (const auto it = document.find(plainName); it != document.end() && it->type() == fallback.type()) return *it;
  return fallback;
}

}  // namespace

std::optional<int> ToIndex(const Json& value) {
  if (value.is_number_integer()) {
    const auto v = value.get<Json::number_integer_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_unsigned()) {
    const auto v = value.get<Json::number_unsigned_t>();
    if (v > static_cast<Json::number_unsigned_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The range test must come before the cast, since converting an out-of-range double to int is
    // undefined. 3.0 gives 3, while 2.5 fails the trunc test and 1e300 the upper bound.
    if (!std::isfinite(d) || std::trunc(d) != d || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<Json> ParseDocument(std::string_view text, std::string* error) {
  DepthCheck check;
  const bool wellFormed = Json::sax_parse(text.begin(), text.end(), &check, nlohmann::json::input_format_t::json, true);
  // Checked before wellFormed, because a parse stopped for depth also returns false and would be
  // reported as invalid JSON.
  if (check.tooDeep) {
    Report(error, "Features document nests deeper than " + std::to_string(kMaxDocumentDepth) + " levels; ignoring it");
    return std::nullopt;
  }
  if (!wellFormed) {
    Report(error, "Features document is not valid JSON");
    return std::nullopt;
  }
  // The last argument turns exceptions off, so a failure shows up as a discarded value.
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::optional<Payload> ReadPayload(const Json& document, std::string_view decryptionKey, std::string* error) {
  if (!document.is_object()) {
    Report(error, "Features document is not a JSON object");
    return std::nullopt;
  }
  Payload payload;
  auto features = ReadPart(document, "features", "encryptedFeatures", decryptionKey, Json::object(), error);
  if (!features) return std::nullopt;
  auto groups = ReadPart(document, "savedGroups", "encryptedSavedGroups", decryptionKey, Json::object(), error);
  if (!groups) return std::nullopt;
  auto experiments = ReadPart(document, "experiments", "encryptedExperiments", decryptionKey, Json::array(), error);
  if (!experiments) return std::nullopt;
  // Moved in only after all three parts were read, so one bad part rejects the whole payload.
  payload.features = std::move(*features);
  payload.savedGroups = std::move(*groups);
  payload.experiments = std::move(*experiments);
  if (const auto d = document.find("dateUpdated"); d != document.end() && d->is_string()) {
    payload.dateUpdated = d->get<std::string>();
  }
  return payload;
}

}  // namespace engine::sdk::featureflags
