/*
 * Holds a page in two forms: the names and rows as set, and a cache of parsed lines built from
 * them on demand. The setters and Clear drop the cache.
 */
#include "foundation/sheets/csv_data.h"

#include "engine/core/log.h"

namespace foundation::sheets {

const std::vector<CsvLine>* CSVData::RowsAsCsvLines() const {
  if (_rowsAsCsvLines) return &*_rowsAsCsvLines;
  if (!_headers || _headers->empty() || !_rows) return nullptr;
  // Going through text makes pages built in code follow the same parsing rules as pages read from
  // CSV.
  CsvDocument doc = ReadCsv(WriteCsv(*_headers, *_rows));
  _rowsAsCsvLines = std::move(doc.lines);
  return &*_rowsAsCsvLines;
}

void CSVData::SetHeaders(std::vector<std::string> headers) {
  _headers = std::move(headers);
  _rowsAsCsvLines.reset();
}

void CSVData::SetHeaders(std::nullptr_t) { SetHeaders(std::vector<std::string>{}); }

void CSVData::SetRows(std::vector<Row> rows) {
  _rows = std::move(rows);
  _rowsAsCsvLines.reset();
}

void CSVData::SetRows(std::nullptr_t) { SetRows(std::vector<Row>{}); }

void CSVData::SetFromText(std::string_view text) {
  Clear();
  CsvDocument doc = ReadCsv(text);
  if (doc.unterminatedQuote)
    engine::Debug::LogWarning(
        "CSVData: the text ends inside a quoted cell; the rest of the text was read as that cell");
  // Cells are taken by position so that two columns of the same name keep their own cells.
  std::vector<Row> rows;
  rows.reserve(doc.lines.size());
  const std::size_t columns = doc.headers.size();
  for (const CsvLine& line : doc.lines) {
    // Each row gets the header's width: under three columns, "1" becomes {"1", "", ""} and a
    // fourth cell is dropped.
    Row row(columns);
    for (std::size_t j = 0; j < columns && j < line.Values().size(); ++j) row[j] = line.Values()[j];
    rows.push_back(std::move(row));
  }
  SetHeaders(std::move(doc.headers));
  SetRows(std::move(rows));
  // Has to follow the setters, which reset the cache. It also gives an empty text an empty list of
  // lines instead of null.
  _rowsAsCsvLines = std::move(doc.lines);
}

void CSVData::Clear() {
  _headers.reset();
  _rows.reset();
  _rowsAsCsvLines.reset();
}

}  // namespace foundation::sheets
