#pragma once
#include <span>
#include <string_view>
#include <vector>

namespace engine::ui {
class Text;
}

namespace ui::text {

// Writers of per-frame HUD numbers into a caller-owned character buffer: digits are computed
// with integer division and the label copies the characters, so nothing is allocated once the
// caller's buffer is large enough. A missing label does nothing. A buffer that is missing or too
// short is replaced by a new one: for the call only (span forms) or handed back (vector forms).
// Values outside a writer's range are clamped to it, so every digit is one of 0-9.
class NoAllocTextSetter {
 public:
  NoAllocTextSetter() = delete;

  // Three digits with leading zeros (85 -> "085"); 0..999.
  static void WriteThreeDigits(engine::ui::Text* label, int value, std::span<char> buffer);
  // Whole seconds, a point, tenths and "s" (45.34 -> "45.3s"); 0..99.9.
  static void WriteSeconds(engine::ui::Text* label, double seconds, std::vector<char>& buffer);
  // Digits with a separator every third digit from the right, then the suffix ("1,234 k").
  // Zero is "0" without the suffix; negative values count as 0.
  static void WriteThousands(engine::ui::Text* label, int value, std::span<char> buffer, char separator,
                             std::string_view suffix);
  // The prefix, then three digits as WriteThreeDigits ("x042").
  static void WritePrefixedNumber(engine::ui::Text* label, int value, std::span<char> buffer, std::string_view prefix);
  // The gear letter: "R" below 0, "N" for 0, else the gear's digit (gears above 9 show 9).
  static void SetGear(engine::ui::Text* label, int gear, std::span<char> buffer);
  // The decimal digits of a value (none for a negative one), then the suffix ("123 km/h").
  static void WriteNumberWithSuffix(engine::ui::Text* label, int value, std::span<char> buffer,
                                    std::string_view suffix);

  // Minimum buffer sizes.
  static constexpr int kThreeDigitsBuffer = 3;
  static constexpr int kSecondsBuffer = 10;
  static constexpr int kThousandsBuffer = 30;
  static constexpr int kPrefixedBuffer = 10;
  static constexpr int kGearBuffer = 3;
  static constexpr int kNumberWithSuffixBuffer = 30;
};

// Durations as [D..Dd ][HH:]MM:SS (59 -> "00:59", 3725 -> "01:02:05", 90061 -> "1d 01:01:01");
// negative times count as 0 and 1000 days or more show 999d 23:59:59.
class DurationTextFormatter {
 public:
  DurationTextFormatter() = delete;
  static constexpr int kBufferSize = 15;

  // Writes into the buffer (replaced when shorter than kBufferSize) and returns the length.
  static int Format(double seconds, std::vector<char>& buffer);
  // Formats and sets the label from the buffer.
  static void SetDuration(engine::ui::Text* label, double seconds, std::vector<char>& buffer);
};

}  // namespace ui::text
