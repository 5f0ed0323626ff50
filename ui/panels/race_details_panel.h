/*
 * Holds the text references of a race description panel, which are filled in on each call to Show
 * and need no per-frame work.
 */
#pragma once
#include "core/level/runtime/level_start_context.h"
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"

namespace ui::panels {

// The race's number, kind, name and (where the panel has room) description.
class RaceDetailsPanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(RaceDetailsPanel)
  void Show(const core::level::LevelStartContext& context);

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    // Each key matches its field's spelling, leading underscore included, so data stored under
    // these keys stops matching if one is renamed.
    v("_raceIndexText", _raceIndexText);
    v("_raceNameText", _raceNameText);
    v("raceDetailText", raceDetailText);
    v("_hasDescription", _hasDescription);
    v("_descriptionText", _descriptionText);
  }
  engine::Ref<engine::ui::Text> _raceIndexText;
  engine::Ref<engine::ui::Text> _raceNameText;
  engine::Ref<engine::ui::Text> raceDetailText;
  // Off by default: Show then leaves the description text untouched, even when _descriptionText is
  // set.
  bool _hasDescription = false;
  engine::Ref<engine::ui::Text> _descriptionText;

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

}  // namespace ui::panels

ENGINE_TYPE_NAME(ui::panels::RaceDetailsPanel, "UI.Panels.RaceDetailsPanel");
