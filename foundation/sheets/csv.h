#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation::sheets {

// One data line of a CSV text, answering its cells by column name.
class CsvLine {
 public:
  CsvLine(std::shared_ptr<const std::vector<std::string>> headers, std::vector<std::string> values);

  // The column names of the text this line came from, in column order.
  [[nodiscard]] const std::vector<std::string>& Headers() const { return *_headers; }
  // The line's cells in column order (a short line has fewer than there are columns).
  [[nodiscard]] const std::vector<std::string>& Values() const { return _values; }
  [[nodiscard]] bool HasColumn(std::string_view column) const;
  // The cell of a column: empty when the line is shorter than the header. A name that is not
  // a column throws KeyNotFoundError; use TryGet where the columns come from outside.
  [[nodiscard]] const std::string& operator[](std::string_view column) const;
  // False when the name is not a column.
  bool TryGet(std::string_view column, std::string& out) const;

 private:
  [[nodiscard]] int IndexOf(std::string_view column) const;

  std::shared_ptr<const std::vector<std::string>> _headers;
  std::vector<std::string> _values;
};

// A CSV text read with its first line as column names.
struct CsvDocument {
  std::vector<std::string> headers;
  std::vector<CsvLine> lines;
  // The text ended inside a quoted cell; the rest of the text was taken as that cell.
  bool unterminatedQuote = false;
};

// Reads CSV text: cells in double quotes may hold the separator, line feeds and doubled quotes;
// empty lines are skipped; a leading UTF-8 byte-order mark (spreadsheet exports) is ignored.
CsvDocument ReadCsv(std::string_view text, char separator = ',');

// Writes the header line and one line per row. A cell is put in double quotes (each quote
// doubled) when it holds a quote, the separator, an apostrophe, a line feed or a carriage
// return, and when it is the only cell of its line and empty (so the line does not read as blank).
std::string WriteCsv(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows,
                     char separator = ',');

}  // namespace foundation::sheets
