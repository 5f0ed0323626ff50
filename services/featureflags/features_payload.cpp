/*
 * Turns a features document, from the server or the cache, into a payload, and reads its change
 * date in two ways. ReadDateUpdated streams through the text with DateScan and stops at the date,
 * while DeserializeFeatures has the SDK parse and decrypt the whole document. Both pass the date
 * text to ParseDateUpdated, which reduces it to UTC milliseconds. Failures come back as nullopt,
 * with a message in the deferred log or the error string.
 */
#include "services/featureflags/features_payload.h"

#include <cctype>

#include "engine/sdk/featureflags/featureflags.h"

namespace services::featureflags {

namespace {

// Reads exactly `count` digits starting at `at`. The bounds check comes first, so callers may pass
// a position past the end. On failure `out` may hold a partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // The -399 makes the division round down: January of year 0 becomes year -1 and lands in era -1,
  // not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
  // 719468 gives 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// SAX handler in which returning false ends the parse. key() raises wantValue, and the next value
// of whatever kind stops the scan, so the first matching member wins and damage after it goes
// unnoticed.
struct DateScan {
  int depth = 0;
  bool wantValue = false;
  bool done = false;
  std::optional<std::string> text;

  bool Value() {
    if (wantValue) {
      done = true;
      return false;  // what follows the date is of no interest
    }
    return true;
  }
  bool null() { return Value(); }
  bool boolean(bool) { return Value(); }
  bool number_integer(nlohmann::json::number_integer_t) { return Value(); }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return Value(); }
  bool number_float(nlohmann::json::number_float_t, const std::string&) { return Value(); }
  bool string(std::string& s) {
    // Only a string fills `text`; a number, null or container in the date's place ends the scan
    // with nothing found.
    if (wantValue) text = s;
    return Value();
  }
  bool binary(nlohmann::json::binary_t&) { return Value(); }
  bool start_object(std::size_t) {
    // Asked before the depth grows, so an object given as the date itself ends the scan instead of
    // being entered.
    if (!Value()) return false;
    ++depth;
    return true;
  }
  bool end_object() {
    --depth;
    return true;
  }
  bool start_array(std::size_t) {
    if (!Value()) return false;
    ++depth;
    return true;
  }
  bool end_array() {
    --depth;
    return true;
  }
  bool key(std::string& k) {
    // Depth 1 is the inside of the root object; members of nested objects sit deeper and never
    // match.
    if (depth == 1 && IEquals(k, "dateUpdated")) wantValue = true;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

}  // namespace

std::optional<DateUpdated> ParseDateUpdated(std::string_view text) {
  int year, month, day, hour, minute, second;
  if (text.size() < 19 || !Digits(text, 0, 4, year) || text[4] != '-' || !Digits(text, 5, 2, month) || text[7] != '-' ||
      !Digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
      !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' ||
      !Digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  // Second 60 is let through for leap seconds and counts as the first second of the next minute.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  std::size_t at = 19;
  int millis = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    // The scale runs 100, 10, 1, then 0, so ".5" gives 500 and ".1239" gives 123; further digits
    // are read but add nothing.
    int scale = 100;
    const std::size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      millis += (text[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    if (at == start) return std::nullopt;
  }
  int offsetMinutes = 0;
  // Text that ends here, with no zone, is taken as UTC.
  if (at < text.size()) {
    if (text[at] == 'Z' || text[at] == 'z') {
      ++at;
    } else if (text[at] == '+' || text[at] == '-') {
      const int sign = text[at] == '-' ? -1 : 1;
      int oh, om;
      if (!Digits(text, at + 1, 2, oh)) return std::nullopt;
      std::size_t m = at + 3;
      // The colon is optional: "+02:00" and "+0200" both give 120 minutes.
      if (m < text.size() && text[m] == ':') ++m;
      if (!Digits(text, m, 2, om) || oh > 23 || om > 59) return std::nullopt;
      offsetMinutes = sign * (oh * 60 + om);
      at = m + 2;
    }
  }
  if (at != text.size()) return std::nullopt;
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // The offset is subtracted to reach UTC: 12:00 at +02:00 becomes 10:00.
  const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
  return DateUpdated{seconds * 1000 + millis, std::string(text)};
}

std::optional<DateUpdated> ReadDateUpdated(std::string_view document, DeferredLog& log) {
  DateScan scan;
  (void)nlohmann::json::sax_parse(document.begin(), document.end(), &scan);
  // A date that is absent, empty or not a string is no error and logs nothing; only text that
  // cannot be parsed does.
  if (!scan.text || scan.text->empty()) return std::nullopt;
  auto date = ParseDateUpdated(*scan.text);
  if (!date) log.emplace_back(engine::LogType::Error, "Failed to parse dateUpdated: " + *scan.text);
  return date;
}

std::optional<FeaturesFetchPayload> DeserializeFeatures(std::string_view document, std::string_view decryptionKey,
                                                        std::string& error) {
  namespace ff = engine::sdk::featureflags;
  const auto parsed = ff::ParseDocument(document, &error);
  if (!parsed) return std::nullopt;
  const auto payload = ff::ReadPayload(*parsed, decryptionKey, &error);
  if (!payload) return std::nullopt;
  FeaturesFetchPayload out;
  // A document without a status keeps the payload's default of 200; one that cannot be read as an
  // index becomes 0.
  if (const auto s = parsed->find("status"); s != parsed->end()) out.status = ff::ToIndex(*s).value_or(0);
  out.features = payload->features;
  out.savedGroups = payload->savedGroups;
  out.experiments = payload->experiments;
  // An unreadable date leaves the field empty without failing the document or setting `error`.
  if (payload->dateUpdated) out.dateUpdated = ParseDateUpdated(*payload->dateUpdated);
  return out;
}

// Copies everything but the payload's status, which the outcome has no field for.
FeatureFetchOutcome FeatureFetchOutcome::Success(const FeaturesFetchPayload& payload) {
  FeatureFetchOutcome o;
  o.success = true;
  o.features = payload.features;
  o.savedGroups = payload.savedGroups;
  o.experiments = payload.experiments;
  o.dateUpdated = payload.dateUpdated;
  return o;
}

}  // namespace services::featureflags
