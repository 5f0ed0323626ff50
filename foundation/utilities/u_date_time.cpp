#include "foundation/utilities/u_date_time.h"

namespace foundation::utilities {

int UDateTime::CompareTo(const UDateTime* other) const {
  if (other == this) return 0;
  if (!other) return 1;
  return _dateTime.CompareTo(other->_dateTime);
}

bool UDateTime::Equals(const UDateTime* other) const {
  if (!other) return false;
  if (other == this) return true;
  return _dateTime == other->_dateTime;
}

void UDateTime::OnAfterDeserialize() {
  // The original always parses the text and falls back to the smallest date, which turned a
  // record holding only the readable date into year 1; an absent text now keeps that date.
  if (_dateTimeText.empty()) return;
  ::foundation::utilities::DateTime parsed;
  _dateTime = ::foundation::utilities::DateTime::TryParseRoundTrip(_dateTimeText, parsed)
                  ? parsed
                  : ::foundation::utilities::DateTime::MinValue();
}

}  // namespace foundation::utilities
