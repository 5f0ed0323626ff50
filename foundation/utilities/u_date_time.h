#pragma once
#include <cstdint>
#include <string>

#include "foundation/utilities/date_time.h"

namespace foundation::utilities {

// A date-time that records can store: the live value is kept beside its "o" text, which is
// what survives storage (every tick and the kind).
class UDateTime {
 public:
  // The Unix epoch, 1970-01-01 00:00:00 UTC.
  UDateTime() : _dateTime(::foundation::utilities::DateTime::UnixEpoch()) {}
  explicit UDateTime(const ::foundation::utilities::DateTime& value) : _dateTime(value) {}

  [[nodiscard]] const ::foundation::utilities::DateTime& DateTime() const { return _dateTime; }
  void SetDateTime(const ::foundation::utilities::DateTime& value) { _dateTime = value; }

  // By ticks.
  [[nodiscard]] int CompareTo(const ::foundation::utilities::DateTime& other) const {
    return _dateTime.CompareTo(other);
  }
  // 0 for the same object, 1 for none, else by ticks.
  [[nodiscard]] int CompareTo(const UDateTime* other) const;
  // False for none, true for the same object, else whether the ticks are equal.
  [[nodiscard]] bool Equals(const UDateTime* other) const;
  bool operator==(const UDateTime& other) const { return _dateTime == other._dateTime; }
  [[nodiscard]] std::int32_t GetHashCode() const { return _dateTime.GetHashCode(); }
  // "01/01/1970 00:00:00" for a new object.
  [[nodiscard]] std::string ToString() const { return _dateTime.ToInvariantString(); }

  // Before storing: the text takes the live value.
  void OnBeforeSerialize() { _dateTimeText = _dateTime.ToRoundTripString(); }
  // After loading: the live value takes the text; a damaged text gives the smallest date-time.
  // A record without the text (only the readable "DateTime") keeps the date it carried.
  void OnAfterDeserialize();

  // The stored text, empty until the first store.
  [[nodiscard]] const std::string& StoredText() const { return _dateTimeText; }

  template <class V>
  void VisitFields(V& v) {
    v("DateTime", _dateTime);
    v("_DateTime", _dateTimeText);
  }

 private:
  ::foundation::utilities::DateTime _dateTime;
  std::string _dateTimeText;
};

}  // namespace foundation::utilities
