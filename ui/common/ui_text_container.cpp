/*
 * Answers race type queries from two tables through one shared lookup, which logs a miss and
 * returns an empty text, so callers need no null check. The constructor fills in three names and
 * leaves the descriptions and defeat hints empty.
 */
#include "ui/common/ui_text_container.h"

#include "engine/core/log.h"

namespace ui::common {
namespace {

// The last argument goes into the log alone, to tell which table lacked the entry.
std::string Lookup(const RaceTextDictionary& table, core::level::RaceType raceType, const char* what) {
  if (const std::string* text = table.Find(raceType)) return *text;
  engine::Debug::LogError(std::string("[UITextContainer] no ") + what + " for race type " +
                          std::to_string(static_cast<int>(raceType)));
  return {};
}

}  // namespace

UITextContainer::UITextContainer() {
  raceDisplayNames.Add(core::level::RaceType::FreeDrive, "FREEDRIVE");
  raceDisplayNames.Add(core::level::RaceType::TimeScore, "REACH THE TARGET");
  raceDisplayNames.Add(core::level::RaceType::ClassicRace, "CLASSIC RACE - 1v1");
}

std::string UITextContainer::GetRaceDisplayName(core::level::RaceType raceType) const {
  return Lookup(raceDisplayNames, raceType, "display name");
}

std::string UITextContainer::GetRaceDescription(core::level::RaceType raceType) const {
  return Lookup(raceDescriptions, raceType, "description");
}

}  // namespace ui::common
