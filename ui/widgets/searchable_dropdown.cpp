/*
 * Narrows an open dropdown to the options containing the typed letters. Update watches the open
 * state and the keys; a key edits searchText, and RefreshFilter rebuilds the shown list and
 * reopens the dropdown. While a search is active, the dropdown's indices count in shownOptions, so
 * a pick or a close translates them through the option's text back to options before storing and
 * reporting the selection.
 */
#include "engine/core/world.h"
#include "ui/widgets/searchable_dropdown.h"

#include <algorithm>
#include <cctype>

#include "engine/input/input_system.h"
#include "engine/input/input_types.h"
#include "engine/ui/graphic.h"

namespace ui::widgets {
namespace {

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative char values. It works byte by byte,
  // so multi-byte letters are not folded as letters.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ValidIndex(const std::vector<std::string>& list, int i) { return i >= 0 && i < static_cast<int>(list.size()); }

}  // namespace

void SearchableDropdown::OnCreated() {
  engine::Component::OnCreated();
  engine::Ref<SearchableDropdown> self(this);
  if (engine::ui::Dropdown* d = dropdown.Get())
    _dropdownToken = d->onValueChanged.Subscribe([self](int i) {
      if (auto* me = self.Get()) me->OnDropdownValueChanged(i);
    });
}

void SearchableDropdown::OnDestroyed() {
  engine::Component::OnDestroyed();
  if (engine::ui::Dropdown* d = dropdown.Get()) d->onValueChanged.Unsubscribe(_dropdownToken);
}

void SearchableDropdown::Start() {
  if (autoSelectOnStartup) SetOptionsInternal(std::vector<std::string>(options), selected, false);
}

void SearchableDropdown::SetInteractable(bool flag) {
  if (engine::ui::Dropdown* d = dropdown.Get()) d->SetInteractable(flag);
}

void SearchableDropdown::SetOptions(const std::vector<std::string>& texts, int index) {
  SetOptionsInternal(texts, index, false);
}

// With filteredOnly the full list and the selection stay untouched and index is ignored; only the
// visible entries change.
void SearchableDropdown::SetOptionsInternal(const std::vector<std::string>& texts, int index, bool filteredOnly) {
  const std::vector<std::string> copy = texts;  // texts may be one of our own lists
  if (!filteredOnly) options = copy;
  shownOptions = copy;
  if (engine::ui::Dropdown* d = dropdown.Get()) {
    d->ClearOptions();
    d->AddOptions(shownOptions);
  }
  if (!filteredOnly) SetSelectedWithoutNotify(index);
}

void SearchableDropdown::SetSelectedWithoutNotify(int index) {
  selected = index;
  if (engine::ui::Dropdown* d = dropdown.Get()) {
    d->SetValueWithoutNotify(index);
    d->RefreshShownValue();
  }
}

void SearchableDropdown::Update() {
  engine::ui::Dropdown* d = dropdown.Get();
  if (!d) return;
  if (d->IsExpanded() != wasExpanded) {
    wasExpanded = d->IsExpanded();
    OnExpandedChanged();
  }
  if (!listOpen) return;
  auto& input = engine::World::Current().GetExtension<engine::input::InputSystem>();
  for (char c = 'A'; c <= 'Z'; ++c)
    if (input.GetKeyDown(engine::input::KeyCodeForLetter(c))) AppendSearch(c);
  if (input.GetKeyDown(engine::input::KeyCode::Backspace)) RemoveLastSearchCharacter();
}

// Returns the first match, so equal texts all resolve to the lowest index; -1 if the text is
// absent.
int SearchableDropdown::IndexInOptions(const std::string& text) const {
  auto it = std::find(options.begin(), options.end(), text);
  return it == options.end() ? -1 : static_cast<int>(it - options.begin());
}

void SearchableDropdown::OnExpandedChanged() {
  engine::ui::Dropdown* d = dropdown.Get();
  listOpen = d && d->IsExpanded();
  // Reached when the list closes with the search still set. A pick that came through
  // OnDropdownValueChanged has already cleared it, so it is not reported a second time here.
  if (!listOpen && searchText) {
    const int shown = d ? d->Value() : -1;
    // A filter that matched nothing leaves no entry to take: the selection stays as it was.
    const bool picked = ValidIndex(shownOptions, shown);
    // With options Red, Green, Blue and only Blue shown, value 0 becomes index 2.
    const int index = picked ? IndexInOptions(shownOptions[shown]) : selected;
    SetOptionsInternal(options, index, true);
    SetSelectedWithoutNotify(index);
    if (picked) OnChanged.Invoke(selected);
  }
  // Runs on opening as well as closing, so each opening starts without a search.
  searchText.reset();
}

void SearchableDropdown::AppendSearch(char letter) {
  searchText = searchText.value_or("") + static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (engine::ui::Dropdown* d = dropdown.Get()) d->SetValueWithoutNotify(searchText->empty() ? 0 : 999);
  RefreshFilter();
}

void SearchableDropdown::RemoveLastSearchCharacter() {
  // Removing the last letter leaves an empty search, not an absent one: the full list shows, but
  // closing still goes through the search branch.
  if (searchText && !searchText->empty()) searchText->pop_back();
  RefreshFilter();
}

void SearchableDropdown::RefreshFilter() {
  if (searchText) searchText = Lower(*searchText);
  Filter();
  engine::ui::Dropdown* d = dropdown.Get();
  if (!d) return;
  // Closed and opened again so that the visible list is built from the new entries.
  d->Hide();
  d->Show();
  // Reopening is not a change of the open state the frame loop should react to.
  wasExpanded = d->IsExpanded();
  if (engine::ui::Text* caption = d->CaptionText()) {
    if (searchText && !searchText->empty()) caption->SetText(*searchText);
    else if (ValidIndex(shownOptions, d->Value())) caption->SetText(shownOptions[d->Value()]);
  }
}

void SearchableDropdown::Filter() {
  std::vector<std::string> result = options;
  if (searchText && !searchText->empty()) {
    // Goes backwards because erase shifts the later entries; the indices still to be visited stay
    // valid.
    for (int i = static_cast<int>(result.size()) - 1; i >= 0; --i)
      if (Lower(result[i]).find(*searchText) == std::string::npos) result.erase(result.begin() + i);
  }
  SetOptionsInternal(result, 0, true);
}

void SearchableDropdown::OnDropdownValueChanged(int i) {
  if (searchText) {
    // Under a filter, an index without a shown entry is dropped and the search stays active.
    if (!ValidIndex(shownOptions, i)) return;
    i = IndexInOptions(shownOptions[i]);
    SetOptionsInternal(options, i, true);
    // Cleared before the closing is noticed in Update, which would otherwise report the same pick
    // again.
    searchText.reset();
    if (engine::ui::Dropdown* d = dropdown.Get()) d->SetValueWithoutNotify(i);
  }
  selected = i;
  OnChanged.Invoke(i);
}

}  // namespace ui::widgets
