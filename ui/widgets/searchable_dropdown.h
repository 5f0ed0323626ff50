/*
 * Declares a component that wraps an engine dropdown and holds the full option list, the entries
 * now visible, and the search state that links them.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/dropdown.h"

namespace ui::widgets {

// A dropdown list a developer filters by typing letters on a hardware keyboard while it is
// open (Backspace removes one). Picks report the index in the full option list.
class SearchableDropdown final : public engine::Component {
 public:
  ENGINE_CLONEABLE(SearchableDropdown)
  SearchableDropdown() = default;
  // Copies only the authored fields. The shown list, search, open state and subscription token
  // start fresh, and listeners of OnChanged are not carried over.
  SearchableDropdown(const SearchableDropdown& other)
      : engine::Component(other),
        autoSelectOnStartup(other.autoSelectOnStartup),
        options(other.options),
        dropdown(other.dropdown),
        selected(other.selected) {}

  // Raised by picks, including one settled when a filtered list closes; SetOptions does not raise
  // it.
  engine::Event<int> OnChanged;

  [[nodiscard]] engine::ui::Dropdown* Dropdown() const { return dropdown.Get(); }
  [[nodiscard]] int SelectedIndex() const { return selected; }
  // False when no dropdown is set.
  [[nodiscard]] bool IsInteractable() const { return dropdown && dropdown->Interactable(); }
  void SetInteractable(bool flag);
  void SetOptions(const std::vector<std::string>& texts, int index);
  [[nodiscard]] const std::vector<std::string>& ShownOptions() const { return shownOptions; }
  [[nodiscard]] const std::optional<std::string>& SearchText() const { return searchText; }

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("autoSelectOnStartup", autoSelectOnStartup);
    v("options", options);
    v("dropdown", dropdown);
    v("selected", selected);
  }

  bool autoSelectOnStartup = false;
  std::vector<std::string> options{"Option-0", "Option-1", "Option-2"};
  // The entries now in the dropdown. Empty until SetOptions, an automatic start or a filter fills
  // it.
  std::vector<std::string> shownOptions;
  engine::Ref<engine::ui::Dropdown> dropdown;
  // The open state last seen by Update; RefreshFilter also sets it, so its own reopening goes
  // unnoticed.
  bool wasExpanded = false;
  // Letters and Backspace are read only while this is true.
  bool listOpen = false;
  // No value means nothing has been typed since the list last opened or closed; an empty string
  // means the typed letters were all removed.
  std::optional<std::string> searchText;
  // Counts in options, never in shownOptions, and is stored without a range check.
  int selected = 0;

 protected:
  void OnCreated() override;
  void Start() override;
  void Update() override;
  void OnDestroyed() override;

 private:
  void SetOptionsInternal(const std::vector<std::string>& texts, int index, bool filteredOnly);
  void SetSelectedWithoutNotify(int index);
  void OnExpandedChanged();
  void AppendSearch(char letter);
  void RemoveLastSearchCharacter();
  void RefreshFilter();
  void Filter();
  void OnDropdownValueChanged(int i);
  [[nodiscard]] int IndexInOptions(const std::string& text) const;
  // Kept from OnCreated so that OnDestroyed can remove exactly this subscription.
  std::uint64_t _dropdownToken = 0;
};

}  // namespace ui::widgets

ENGINE_TYPE_NAME(ui::widgets::SearchableDropdown, "UI.Widgets.SearchableDropdown");
