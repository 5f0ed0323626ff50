#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serialization/json.h"
#include "foundation/sheets/csv_data.h"

namespace foundation::sheets {

// A set of pages by name, as a data asset hands its tables out and takes them back.
class CSVBulkData {
 public:
  // Pages by name, in the order they were added.
  class Pages {
   public:
    using Entry = std::pair<std::string, CSVData>;

    // The page of that name, added empty when missing.
    CSVData& operator[](std::string_view name);
    [[nodiscard]] CSVData* Find(std::string_view name);
    [[nodiscard]] const CSVData* Find(std::string_view name) const;
    [[nodiscard]] bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    bool Remove(std::string_view name);
    void Clear() { _entries.clear(); }
    [[nodiscard]] std::size_t Count() const { return _entries.size(); }
    [[nodiscard]] bool Empty() const { return _entries.empty(); }
    [[nodiscard]] auto begin() const { return _entries.begin(); }
    [[nodiscard]] auto end() const { return _entries.end(); }
    [[nodiscard]] auto begin() { return _entries.begin(); }
    [[nodiscard]] auto end() { return _entries.end(); }

   private:
    std::vector<Entry> _entries;
  };

  CSVBulkData() = default;

  // {"pages": {name: {"_headers": [...], "_rows": [[...], ...]}, ...}}, for logging received pages.
  [[nodiscard]] engine::serialization::Json ToJson() const;

  Pages pages;
};

}  // namespace foundation::sheets
