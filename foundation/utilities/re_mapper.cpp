/*
 * Maps a value linearly from one range onto another, settling reversed ranges and values at or
 * beyond the source ends before doing any arithmetic.
 */
#include "foundation/utilities/re_mapper.h"

#include <cmath>

#include "engine/core/log.h"

namespace foundation::utilities {

float ReMapper::ReMap(float value, float vMin, float vMax, float mMin, float mMax) {
  if (vMin > vMax) {
    engine::Debug::LogError("ReMapper:: valueRangeMin > valueRangeMax");
    return mMin;
  }
  if (vMin < vMax && mMin != mMax) {
    if (value <= vMin) return mMin;
    if (value >= vMax) return mMax;
  }
  // Comparisons with NaN are false, so a NaN source bound slips past both range checks above and
  // is caught here.
  if (std::isnan(vMin) || std::isnan(vMax) || std::isnan(mMin) || std::isnan(mMax)) {
    engine::Debug::LogError("Error!");
    return -1.0f;
  }
  // A zero-width source range has no slope; its lower target bound stands for every value.
  if (vMin == vMax) return mMin;
  // For example 2.5 from 0..10 onto 1..0 gives 1 + 0.25 * -1 = 0.75.
  return Clamp(mMin + (value - vMin) / (vMax - vMin) * (mMax - mMin), mMin, mMax);
}

float ReMapper::Clamp(float value, float first, float second) {
  if (first < second) {
    if (value < first) return first;
    if (value > second) return second;
    return value;
  }
  if (first > second) {
    if (value < second) return second;
    if (value > first) return first;
    return value;
  }
  return first;
}

}  // namespace foundation::utilities
