// Random bytes as the number and date texts content and saved records hold: parsing never
// crashes, and whatever parses prints and parses back to the same value. The first byte picks
// the reader; message patterns are formatted with every kind of argument.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/text/format.h"
#include "foundation/utilities/date_time.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzzing::Check;
namespace text = engine::text;
using foundation::utilities::DateTime;
using foundation::utilities::DateTimeKind;

void Numbers(std::string_view s) {
  float f = 0;
  if (text::TryParseFloat(s, f)) {
    float back = 0;
    Check(text::TryParseFloat(text::ToInvariantString(f), back), "a printed float parses");
    Check(std::isnan(f) ? std::isnan(back) : std::bit_cast<std::uint32_t>(f) == std::bit_cast<std::uint32_t>(back),
          "a float prints and parses back exactly");
  }
  double d = 0;
  if (text::TryParseDouble(s, d)) {
    double back = 0;
    Check(text::TryParseDouble(text::ToInvariantString(d), back), "a printed double parses");
    Check(std::isnan(d) ? std::isnan(back) : std::bit_cast<std::uint64_t>(d) == std::bit_cast<std::uint64_t>(back),
          "a double prints and parses back exactly");
  }
  int i = 0;
  if (text::TryParseInt(s, i)) {
    int back = 0;
    Check(text::TryParseInt(std::to_string(i), back) && back == i, "an int parses back");
  }
  long long l = 0;
  if (text::TryParseInt64(s, l)) {
    long long back = 0;
    Check(text::TryParseInt64(std::to_string(l), back) && back == l, "a long parses back");
  }
}

void Dates(std::string_view s) {
  DateTime date;
  if (!DateTime::TryParseRoundTrip(s, date)) return;
  Check(date.Ticks() >= 0 && date.Ticks() <= DateTime::MaxTicks, "a parsed date is in range");
  const std::string printed = date.ToRoundTripString();
  (void)date.ToInvariantString();
  DateTime back;
  Check(DateTime::TryParseRoundTrip(printed, back), "a printed date parses");
  Check(back.Kind() == date.Kind(), "a date keeps its kind");
  // Local times pass through the machine's zone, where a daylight-saving change can move them.
  if (date.Kind() != DateTimeKind::Local) Check(back.Ticks() == date.Ticks(), "a date prints and parses back exactly");
}

void Patterns(std::string_view s) {
  (void)text::Format(s, 3, -1.5, 0.25f, std::string("Zoë"), "x", true, static_cast<long long>(1) << 40);
  (void)text::Format(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzzing::QuietHeadless();
  const std::string_view s = fuzzing::AsText(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: Numbers(s); break;
    case 1: Dates(s); break;
    default: Patterns(s); break;
  }
  return 0;
}
