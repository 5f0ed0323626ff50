/*
 * Orders the options page by ranking categories on first appearance, then sorting stably by rank
 * and key.
 */
#include "devtools/options/option_entry.h"

#include <algorithm>
#include <climits>
#include <map>

namespace devtools::options {

void SortForPage(std::vector<OptionEntry>& entries) {
  std::map<std::string, std::size_t> firstSeen;
  // A known category keeps its rank; a new one gets the count so far: Haptics, Debug, Haptics
  // gives 0 and 1.
  for (const auto& e : entries) firstSeen.try_emplace(e.category, firstSeen.size());
  std::stable_sort(entries.begin(), entries.end(), [&](const OptionEntry& a, const OptionEntry& b) {
    const auto ca = firstSeen.at(a.category);
    const auto cb = firstSeen.at(b.category);
    if (ca != cb) return ca < cb;
    return a.sortKey.value_or(INT_MAX) < b.sortKey.value_or(INT_MAX);
  });
}

}  // namespace devtools::options
