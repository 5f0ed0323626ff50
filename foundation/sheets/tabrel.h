#pragma once

namespace foundation::sheets {

// Marker held as a field by data assets that take part in the sheet exchange.
class Tabrel {
 public:
  Tabrel() = default;

  template <class V>
  void VisitFields(V&) {}
};

}  // namespace foundation::sheets
