#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devtools::options {

// How the console shows one entry of the options page.
enum class OptionKind { Bool, Int, Float, Choice, Button };

// One entry of the options page: a property (read and written through get and set, values as
// numbers: bools 0 or 1, choices by value) or a parameterless operation (invoke). The console
// draws entries grouped by category in page order; a test reaches them the same way.
struct OptionEntry {
  std::string category;
  std::string displayName;
  std::optional<int> sortKey;  // none: after the keyed entries of its category
  OptionKind kind = OptionKind::Button;
  double min = 0;  // Int and Float: the inclusive range, and what one arrow press changes
  double max = 0;
  double step = 0;
  std::vector<std::pair<std::string, int>> choices;  // Choice: names and values in order
  std::function<double()> get;
  std::function<void(double)> set;  // clamps to the range before it writes
  std::function<void()> invoke;
};

// Categories in the order they first appear, each category's entries by sort key (stable, so
// entries with one key keep their order), entries without a key last.
void SortForPage(std::vector<OptionEntry>& entries);

}  // namespace devtools::options
