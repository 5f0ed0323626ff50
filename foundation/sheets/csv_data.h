#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/sheets/csv.h"

namespace foundation::sheets {

// One page of a sheet: column names and rows of text cells, readable line by line by column name.
class CSVData {
 public:
  using Row = std::vector<std::string>;

  CSVData() = default;

  // The column names in column order, or null when none were set.
  [[nodiscard]] const std::vector<std::string>* Headers() const { return _headers ? &*_headers : nullptr; }
  // The rows (cell j belongs to column j), or null when none were set.
  [[nodiscard]] const std::vector<Row>* Rows() const { return _rows ? &*_rows : nullptr; }
  // The rows as parsed lines answering cells by column name; null without column names or
  // rows (callers check before iterating). Built once and kept: every read gives the same list.
  [[nodiscard]] const std::vector<CsvLine>* RowsAsCsvLines() const;

  // Copies the names; null gives an empty list.
  void SetHeaders(std::vector<std::string> headers);
  void SetHeaders(std::nullptr_t);
  // Copies the rows; null gives an empty list.
  void SetRows(std::vector<Row> rows);
  void SetRows(std::nullptr_t);
  // Replaces the page with a CSV text whose first line names the columns. A text with only
  // that line keeps its column names and has no rows.
  void SetFromText(std::string_view text);
  // Forgets column names and rows.
  void Clear();

  template <class V>
  void VisitFields(V& v) {
    v("_headers", _headers);
    v("_rows", _rows);
  }
  void OnAfterDeserialize() { _rowsAsCsvLines.reset(); }

 private:
  std::optional<std::vector<std::string>> _headers;
  std::optional<std::vector<Row>> _rows;
  // Dropped whenever the names or rows change, so the lines never answer stale cells.
  mutable std::optional<std::vector<CsvLine>> _rowsAsCsvLines;
};

}  // namespace foundation::sheets
