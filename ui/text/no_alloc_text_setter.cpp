/*
 * Formats HUD numbers and durations into character buffers and hands them to a text label without
 * building strings. Each writer first checks the label, then makes sure of a large enough buffer,
 * clamps or cuts the value, writes digits by integer division and passes the used length to the
 * label. The span writers go through WithBuffer, which may use a temporary array, while the vector
 * writers enlarge the caller's buffer so that the next call can reuse it.
 */
#include "ui/text/no_alloc_text_setter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/ui/graphic.h"

namespace ui::text {
namespace {

// The clamp keeps the result a digit for out-of-range input; SetGear relies on it to show gear 12
// as 9.
char Digit(int d) { return static_cast<char>('0' + std::clamp(d, 0, 9)); }

// Needs three free characters at p and moves p past them. 85 gives 0, 8 and 5.
void AppendThreeDigits(char* b, int& p, int v) {
  v = std::clamp(v, 0, 999);
  b[p++] = Digit(v / 100);
  b[p++] = Digit((v % 100) / 10);
  b[p++] = Digit(v % 10);
}

void AppendTwoDigits(char* b, int& p, int v) {
  v = std::clamp(v, 0, 99);
  b[p++] = Digit(v / 10);
  b[p++] = Digit(v % 10);
}

void SetLabel(engine::ui::Text* label, const char* chars, int size, int length) {
  label->SetCharArray(chars, size, 0, length);
}

// Runs the writer on the caller's span when it is long enough, else on a scratch array of the
// minimum size made for this call.
template <class F>
void WithBuffer(std::span<char> buffer, std::size_t minimum, F&& write) {
  if (buffer.data() && buffer.size() >= minimum) {
    write(buffer.data(), static_cast<int>(buffer.size()));
    return;
  }
  // Allocates on each call that gets here. The array dies on return, which works because the label
  // copies the characters.
  std::vector<char> scratch(minimum);
  write(scratch.data(), static_cast<int>(scratch.size()));
}

// Replaces the buffer instead of resizing it, so old contents are lost; the writers start at index
// 0 and do not need them. A larger buffer is kept.
void EnsureSize(std::vector<char>& buffer, std::size_t minimum) {
  if (buffer.size() < minimum) buffer = std::vector<char>(minimum);
}

}  // namespace

void NoAllocTextSetter::WriteThreeDigits(engine::ui::Text* label, int value, std::span<char> buffer) {
  if (!label) return;
  WithBuffer(buffer, kThreeDigitsBuffer, [&](char* b, int size) {
    int p = 0;
    AppendThreeDigits(b, p, value);
    SetLabel(label, b, size, p);
  });
}

void NoAllocTextSetter::WriteSeconds(engine::ui::Text* label, double seconds, std::vector<char>& buffer) {
  if (!label) return;
  EnsureSize(buffer, kSecondsBuffer);
  // Whole milliseconds, halves away from zero, as a time span made from seconds.
  double ms = std::round(seconds * 1000.0);
  // Must come before the clamp and the cast: std::clamp lets NaN through, and converting NaN to an
  // integer is undefined.
  if (!std::isfinite(ms)) ms = 0;
  ms = std::clamp(ms, 0.0, 99999.0);
  const auto t = static_cast<std::int64_t>(ms);
  const int s = static_cast<int>(t / 1000);
  const int m = static_cast<int>(t % 1000);
  char* b = buffer.data();
  int p = 0;
  AppendTwoDigits(b, p, s);
  b[p++] = '.';
  // Tenths are cut from the rounded milliseconds, not rounded again: 7.05 is 7050 ms and shows
  // 07.0s, while 9.99951 rounds to 10000 ms and shows 10.0s.
  b[p++] = Digit(m / 100);
  b[p++] = 's';
  SetLabel(label, b, static_cast<int>(buffer.size()), p);
}

void NoAllocTextSetter::WriteThousands(engine::ui::Text* label, int value, std::span<char> buffer, char separator,
                                       std::string_view suffix) {
  if (!label) return;
  // The digits and separators take at most 13 characters; a longer suffix than the rest of the
  // minimum buffer is cut rather than written past the end.
  WithBuffer(buffer, kThousandsBuffer, [&](char* b, int size) {
    // Handled apart because the digit count below would be 0 and the text empty.
    if (value <= 0) {
      b[0] = '0';
      SetLabel(label, b, size, 1);
      return;
    }
    int n = 0;
    for (int v = value; v > 0; v /= 10) ++n;
    // One separator for each full group of three after the first digit: 3 digits need none, 4
    // digits take 5 characters.
    const int length = n + (n - 1) / 3;
    int v = value;
    int written = 0;
    int p = length - 1;
    // Fills from the right, so the length has to be exact for the leading digit to land at index
    // 0. For 1234 the order is 4, 3, 2, separator, 1.
    while (p >= 0) {
      if (written > 0 && written % 3 == 0) b[p--] = separator;
      b[p--] = Digit(v % 10);
      v /= 10;
      ++written;
    }
    int total = length;
    for (char c : suffix) {
      if (total >= size) break;
      b[total++] = c;
    }
    SetLabel(label, b, size, total);
  });
}

void NoAllocTextSetter::WritePrefixedNumber(engine::ui::Text* label, int value, std::span<char> buffer,
                                            std::string_view prefix) {
  if (!label) return;
  // Grows with the prefix, so prefix and digits always fit: a 9-character prefix asks for 12.
  const std::size_t minimum = std::max<std::size_t>(kPrefixedBuffer, prefix.size() + 3);
  WithBuffer(buffer, minimum, [&](char* b, int size) {
    int p = 0;
    for (char c : prefix) b[p++] = c;
    AppendThreeDigits(b, p, value);
    SetLabel(label, b, size, p);
  });
}

void NoAllocTextSetter::SetGear(engine::ui::Text* label, int gear, std::span<char> buffer) {
  if (!label) return;
  // Any buffer of two characters or more serves; shorter ones get a 3-character one.
  const std::size_t minimum = buffer.size() >= 2 ? buffer.size() : kGearBuffer;
  WithBuffer(buffer, minimum, [&](char* b, int size) {
    b[0] = gear < 0 ? 'R' : gear == 0 ? 'N' : Digit(gear);
    SetLabel(label, b, size, 1);
  });
}

void NoAllocTextSetter::WriteNumberWithSuffix(engine::ui::Text* label, int value, std::span<char> buffer,
                                              std::string_view suffix) {
  if (!label) return;
  WithBuffer(buffer, kNumberWithSuffixBuffer, [&](char* b, int size) {
    int p = 0;
    // Zero needs its own branch because the digit loop yields nothing for it; a negative value
    // takes neither branch and leaves the suffix alone.
    if (value == 0) {
      b[p++] = '0';
    } else if (value > 0) {
      // Ten places hold the digits of the largest 32-bit int. They come lowest first and are
      // copied out in reverse.
      std::array<char, 10> digits{};
      int n = 0;
      for (int v = value; v > 0; v /= 10) digits[n++] = Digit(v % 10);
      while (n > 0) b[p++] = digits[--n];
    }
    for (char c : suffix) {
      if (p >= size) break;
      b[p++] = c;
    }
    SetLabel(label, b, size, p);
  });
}

int DurationTextFormatter::Format(double seconds, std::vector<char>& buffer) {
  EnsureSize(buffer, kBufferSize);
  constexpr std::int64_t kMax = 1000LL * 86400 - 1;
  // The value is capped before the cast, since a huge double would not fit the integer. NaN,
  // infinity and negatives become 0, and fractions are cut: 59.9 counts as 59.
  std::int64_t s = (std::isfinite(seconds) && seconds > 0) ? static_cast<std::int64_t>(std::min(seconds, 1e12)) : 0;
  s = std::min(s, kMax);
  const int days = static_cast<int>(s / 86400);
  const int hours = static_cast<int>((s % 86400) / 3600);
  const int minutes = static_cast<int>((s % 3600) / 60);
  const int secs = static_cast<int>(s % 60);
  char* b = buffer.data();
  int p = 0;
  if (s >= 86400) {
    int d = days;
    // Remembers that a hundreds digit was written, so 105 days keeps its inner zero; without it
    // the text would read 15d.
    bool wrote = false;
    if (d >= 100) {
      b[p++] = Digit(d / 100);
      d %= 100;
      wrote = true;
    }
    if (d < 10 && !wrote) b[p++] = Digit(d);
    else AppendTwoDigits(b, p, d);
    b[p++] = 'd';
    b[p++] = ' ';
    AppendTwoDigits(b, p, hours);
    b[p++] = ':';
  } else if (s % 86400 >= 3600) {
    AppendTwoDigits(b, p, hours);
    b[p++] = ':';
  }
  AppendTwoDigits(b, p, minutes);
  b[p++] = ':';
  AppendTwoDigits(b, p, secs);
  return p;
}

void DurationTextFormatter::SetDuration(engine::ui::Text* label, double seconds, std::vector<char>& buffer) {
  if (!label) return;
  const int length = Format(seconds, buffer);
  label->SetCharArray(buffer.data(), static_cast<int>(buffer.size()), 0, length);
}

}  // namespace ui::text
