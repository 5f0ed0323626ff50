#pragma once
#include <string>
#include <vector>

#include "core/level/level_data.h"
#include "engine/core/type_name.h"
#include "foundation/scriptable/serialized_dictionary.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace ui::common {

class RaceTextDictionary : public foundation::scriptable::SerializedDictionary<core::level::RaceType, std::string> {};

// The texts that describe race types and the hints shown after a lost race (the built-in
// resource "UITextContainer").
class UITextContainer final : public foundation::utilities::SingletonDataAsset<UITextContainer> {
 public:
  UITextContainer();

  // The race type's name; an empty text (logged) when the table has none.
  [[nodiscard]] std::string GetRaceDisplayName(core::level::RaceType raceType) const;
  // The race type's description; an empty text (logged) when the table has none.
  [[nodiscard]] std::string GetRaceDescription(core::level::RaceType raceType) const;

  template <class V>
  void VisitFields(V& v) {
    v("raceDisplayNames", raceDisplayNames);
    v("raceDescriptions", raceDescriptions);
    v("defeatHintTexts", defeatHintTexts);
  }

  RaceTextDictionary raceDisplayNames;
  RaceTextDictionary raceDescriptions;
  std::vector<std::string> defeatHintTexts;
};

}  // namespace ui::common

ENGINE_TYPE_NAME(ui::common::UITextContainer, "UI.Common.UITextContainer");
