/*
 * Keeps the pages in one vector of name and page pairs, searched from the front, so lookup,
 * iteration and the JSON output share the order of adding.
 */
#include "foundation/sheets/csv_bulk_data.h"

namespace foundation::sheets {

CSVData& CSVBulkData::Pages::operator[](std::string_view name) {
  if (CSVData* page = Find(name)) return *page;
  // Adding a name can move the entries in memory, so page references and pointers taken earlier
  // must not be used after it.
  return _entries.emplace_back(std::string(name), CSVData{}).second;
}

CSVData* CSVBulkData::Pages::Find(std::string_view name) {
  for (auto& [key, page] : _entries)
    if (key == name) return &page;
  return nullptr;
}

const CSVData* CSVBulkData::Pages::Find(std::string_view name) const {
  for (const auto& [key, page] : _entries)
    if (key == name) return &page;
  return nullptr;
}

// True only when a page of that name was there.
bool CSVBulkData::Pages::Remove(std::string_view name) {
  return std::erase_if(_entries, [name](const Entry& e) { return e.first == name; }) > 0;
}

engine::serialization::Json CSVBulkData::ToJson() const {
  engine::serialization::Json byName = engine::serialization::Json::object();
  for (const auto& [name, page] : pages) byName[name] = engine::serialization::ToJson(page);
  engine::serialization::Json out = engine::serialization::Json::object();
  out["pages"] = std::move(byName);
  return out;
}

}  // namespace foundation::sheets
