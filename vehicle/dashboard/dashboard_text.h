#pragma once
#include <span>
#include <string_view>

namespace engine::ui {
class Text;
}

namespace vehicle::dashboard {

// The dashboard's per-frame texts, written through a caller-owned buffer so an update makes no
// text object. A missing label does nothing; a missing or short buffer is replaced for the call.
class DashboardText {
 public:
  DashboardText() = delete;
  static constexpr int kGearBuffer = 3;
  static constexpr int kNumberBuffer = 30;  // 10 digits and a suffix of up to 20 characters

  // "R" in reverse, "N" in neutral, else the gear's number ("3", and "10" for a tenth gear).
  static void SetGear(engine::ui::Text* label, int gear, std::span<char> buffer);
  // The decimal digits of a value (none for a negative one), then the suffix ("123 km/h").
  static void WriteNumberWithSuffix(engine::ui::Text* label, long long value, std::span<char> buffer,
                                    std::string_view suffix);
  // The same into the buffer alone; returns the characters written.
  static int FormatGear(int gear, std::span<char> buffer);
  static int FormatNumberWithSuffix(long long value, std::span<char> buffer, std::string_view suffix);
};

}  // namespace vehicle::dashboard
