// Random bytes as a CSV sheet: reading never crashes, every cell is reachable by its column,
// and what was read writes and reads back to the same columns and cells.
#include <string>
#include <vector>

#include "foundation/sheets/csv.h"
#include "foundation/sheets/csv_data.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace foundation::sheets;
  using fuzzing::Check;
  // The first byte picks the separator, so an empty input has nothing to read.
  if (size == 0) return 0;
  fuzzing::QuietHeadless();
  static constexpr char kSeparators[] = {',', ';', '\t', '|'};
  // The remainder maps any byte to one of the four: 6 % 4 is 2, a tab.
  const char separator = kSeparators[data[0] % 4];
  const std::string_view text = fuzzing::AsText(data + 1, size - 1);

  const CsvDocument doc = ReadCsv(text, separator);
  std::vector<std::vector<std::string>> rows;
  for (const CsvLine& line : doc.lines) {
    Check(line.Headers() == doc.headers, "a line answers by the document's columns");
    std::string cell;
    for (const std::string& column : doc.headers) Check(line.TryGet(column, cell), "every column is a column");
    rows.push_back(line.Values());
  }
  // The round trip is demanded only of sheets with columns and closed quotes; other input just has
  // to be read without a crash.
  if (!doc.unterminatedQuote && !doc.headers.empty()) {
    const std::string written = WriteCsv(doc.headers, rows, separator);
    const CsvDocument again = ReadCsv(written, separator);
    Check(again.headers == doc.headers, "columns read back unchanged");
    // Check aborts on a mismatch, so the loop below can index again.lines by the positions of
    // rows.
    Check(again.lines.size() == doc.lines.size(), "every line reads back");
    for (std::size_t i = 0; i < rows.size(); ++i)
      Check(again.lines[i].Values() == rows[i], "cells read back unchanged");
  }

  if (separator == ',') {
    CSVData page;
    page.SetFromText(text);
    // Compares the addresses from two calls: the second must return the lines already built.
    if (const auto* lines = page.RowsAsCsvLines()) Check(lines == page.RowsAsCsvLines(), "the lines are built once");
  }
  return 0;
}
