#pragma once

namespace foundation::utilities {

// Linear re-mapping of a value from one range onto another, clamped to the target range.
class ReMapper {
 public:
  // The value mapped from valueRangeMin..valueRangeMax onto mappingRangeMin..mappingRangeMax
  // (which may run downwards). A reversed value range logs
  // "ReMapper:: valueRangeMin > valueRangeMax" and gives mappingRangeMin; a value range of zero
  // width has no slope and gives mappingRangeMin too, without a log line. A bound that is not a
  // number logs "Error!" and gives -1.
  static float ReMap(float value, float valueRangeMin, float valueRangeMax, float mappingRangeMin,
                     float mappingRangeMax);
  // The value clamped into the interval between first and second, whichever is larger.
  static float Clamp(float value, float first, float second);
};

}  // namespace foundation::utilities
