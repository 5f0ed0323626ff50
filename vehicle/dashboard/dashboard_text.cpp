/*
 * Formats gears and numbers as characters in a span and hands them to a text label. The Set and
 * Write methods choose a buffer through WithBuffer, let the matching Format method fill it, and
 * pass the label the count of characters written. WriteDigits does the number conversion for both
 * formats.
 */
#include "vehicle/dashboard/dashboard_text.h"

#include <algorithm>
#include <array>

#include "engine/ui/graphic.h"

namespace vehicle::dashboard {
namespace {

int WriteDigits(long long value, char* out, int room) {
  // A negative value writes no digits, so a number with a suffix shows the suffix alone.
  if (value < 0 || room <= 0) return 0;
  char digits[20];
  int n = 0;
  // The loop body runs before the test, so 0 still gives one digit. Digits come out lowest first,
  // 120 as 0, 2, 1, and are reversed when copied.
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 10);
  n = std::min(n, room);
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return n;
}

template <std::size_t N, class F>
void WithBuffer(std::span<char> buffer, F&& write) {
  if (buffer.data() && buffer.size() >= N) {
    write(buffer);
    return;
  }
  // The scratch array lives only until write returns, so formatting and the label call both happen
  // inside the callback.
  std::array<char, N> scratch{};
  write(std::span<char>(scratch));
}

}  // namespace

int DashboardText::FormatGear(int gear, std::span<char> buffer) {
  if (buffer.empty()) return 0;
  if (gear < 0) return buffer[0] = 'R', 1;
  if (gear == 0) return buffer[0] = 'N', 1;
  // Past the ninth gear the number goes on ("10"), not the characters after '9'.
  return WriteDigits(gear, buffer.data(), static_cast<int>(buffer.size()));
}

int DashboardText::FormatNumberWithSuffix(long long value, std::span<char> buffer, std::string_view suffix) {
  int n = WriteDigits(value, buffer.data(), std::min(static_cast<int>(buffer.size()), 10));
  for (char c : suffix) {
    // A suffix that does not fit is cut at the end of the buffer.
    if (n >= static_cast<int>(buffer.size())) break;
    buffer[static_cast<std::size_t>(n++)] = c;
  }
  return n;
}

void DashboardText::SetGear(engine::ui::Text* label, int gear, std::span<char> buffer) {
  if (!label) return;
  WithBuffer<kGearBuffer>(buffer, [&](std::span<char> b) {
    const int n = FormatGear(gear, b);
    label->SetCharArray(b.data(), static_cast<int>(b.size()), 0, n);
  });
}

void DashboardText::WriteNumberWithSuffix(engine::ui::Text* label, long long value, std::span<char> buffer,
                                          std::string_view suffix) {
  if (!label) return;
  WithBuffer<kNumberBuffer>(buffer, [&](std::span<char> b) {
    const int n = FormatNumberWithSuffix(value, b, suffix);
    label->SetCharArray(b.data(), static_cast<int>(b.size()), 0, n);
  });
}

}  // namespace vehicle::dashboard
