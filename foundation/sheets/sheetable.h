#pragma once
#include "foundation/sheets/csv_bulk_data.h"

namespace foundation::sheets {

// A data asset whose tables can be edited as sheet pages outside the game and brought back.
class ISheetable {
 public:
  virtual ~ISheetable() = default;
  // A new page set made from the asset's data.
  [[nodiscard]] virtual CSVBulkData GenerateCSV() = 0;
  // Replaces the asset's data from the pages it knows by name; other pages are ignored.
  virtual void ApplyCSV(const CSVBulkData& data) = 0;
};

}  // namespace foundation::sheets
