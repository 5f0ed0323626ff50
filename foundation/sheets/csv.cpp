/*
 * Reads separated text into a header row plus lines addressed by column name, and writes such rows
 * back. The reader collects all records first, then takes the first as headers and shares one copy
 * of them among the lines. Reader and writer agree on quoting, blank lines and the leading
 * byte-order mark, so a change to one side usually needs a matching change to the other.
 */
#include "foundation/sheets/csv.h"

#include "engine/core/errors.h"

namespace foundation::sheets {

CsvLine::CsvLine(std::shared_ptr<const std::vector<std::string>> headers, std::vector<std::string> values)
    : _headers(std::move(headers)), _values(std::move(values)) {
  // IndexOf dereferences the headers without a check, so null has to be stopped here.
  if (!_headers) throw engine::ArgumentError("CsvLine: headers are null");
}

int CsvLine::IndexOf(std::string_view column) const {
  const auto& h = *_headers;
  // With duplicate column names the first one wins.
  for (std::size_t i = 0; i < h.size(); ++i)
    if (h[i] == column) return static_cast<int>(i);
  return -1;
}

bool CsvLine::HasColumn(std::string_view column) const { return IndexOf(column) >= 0; }

const std::string& CsvLine::operator[](std::string_view column) const {
  // The operator returns a reference, so the empty answer for a row shorter than the headers must
  // outlive the call.
  static const std::string kEmpty;
  const int i = IndexOf(column);
  if (i < 0) throw engine::KeyNotFoundError("CSV line has no column '" + std::string(column) + "'");
  return static_cast<std::size_t>(i) < _values.size() ? _values[static_cast<std::size_t>(i)] : kEmpty;
}

bool CsvLine::TryGet(std::string_view column, std::string& out) const {
  const int i = IndexOf(column);
  if (i < 0) return false;
  out = static_cast<std::size_t>(i) < _values.size() ? _values[static_cast<std::size_t>(i)] : std::string();
  return true;
}

CsvDocument ReadCsv(std::string_view text, char separator) {
  CsvDocument doc;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::vector<std::string>> records;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    std::vector<std::string> record;
    // Tells a record holding one empty quoted cell, which is kept, from a blank line, which is
    // skipped.
    bool quoteOrSeparatorSeen = false;
    for (;;) {
      std::string cell;
      std::size_t quotedLength = 0;
      // A quote opens quoting only as the first character of a cell; in a"b it is ordinary text.
      if (i < n && text[i] == '"') {
        quoteOrSeparatorSeen = true;
        ++i;
        bool closed = false;
        while (i < n) {
          if (text[i] == '"') {
            // A doubled quote stands for one: "a""b" reads as a"b.
            if (i + 1 < n && text[i + 1] == '"') {
              cell += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          cell += text[i++];
        }
        // The text up to the end is still kept as the cell; the flag tells the caller.
        if (!closed) doc.unterminatedQuote = true;
        quotedLength = cell.size();
      }
      // Unquoted cell, or whatever follows a closing quote up to the separator.
      while (i < n && text[i] != separator && text[i] != '\n') cell += text[i++];
      if (i < n && text[i] == separator) {
        quoteOrSeparatorSeen = true;
        ++i;
        record.push_back(std::move(cell));
        continue;
      }
      if (i < n) ++i;  // the line feed
      // Drops the carriage return of a CRLF ending, but keeps one that was inside the quotes,
      // where the cell is no longer than quotedLength.
      if (cell.size() > quotedLength && cell.back() == '\r') cell.pop_back();
      const bool blank = !quoteOrSeparatorSeen && cell.empty();
      if (!blank) {
        record.push_back(std::move(cell));
        records.push_back(std::move(record));
      }
      break;
    }
  }
  // Also protects records.front() and the size() - 1 below from an empty list.
  if (records.empty()) return doc;
  doc.headers = std::move(records.front());
  auto headers = std::make_shared<const std::vector<std::string>>(doc.headers);
  doc.lines.reserve(records.size() - 1);
  for (std::size_t r = 1; r < records.size(); ++r) doc.lines.emplace_back(headers, std::move(records[r]));
  return doc;
}

namespace {

bool NeedsQuotes(const std::string& cell, char separator) {
  for (char c : cell)
    if (c == '"' || c == separator || c == '\'' || c == '\n' || c == '\r') return true;
  return false;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `opensText`: the cell is the first of the text, where a leading byte-order mark would be
// taken for the file's own and dropped on reading; quoted, it stays part of the cell.
void WriteCell(std::string& out, const std::string& cell, char separator, bool opensText) {
  if (!NeedsQuotes(cell, separator) && !(opensText && cell.starts_with(kByteOrderMark))) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    // Doubling each inner quote is what the reader undoes.
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void WriteLine(std::string& out, const std::vector<std::string>& cells, char separator, bool opensText) {
  // A line with no text would read back as a blank line and be skipped.
  if (cells.empty() || (cells.size() == 1 && cells.front().empty())) {
    // The quoted empty cell reads back as a record with one empty cell.
    out += "\"\"";
    return;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += separator;
    WriteCell(out, cells[i], separator, opensText && i == 0);
  }
}

}  // namespace

std::string WriteCsv(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows,
                     char separator) {
  std::string out;
  WriteLine(out, headers, separator, /*opensText=*/true);
  for (const auto& row : rows) {
    // Line feeds go between lines only, so the text does not end with one of its own.
    out += '\n';
    WriteLine(out, row, separator, /*opensText=*/false);
  }
  return out;
}

}  // namespace foundation::sheets
