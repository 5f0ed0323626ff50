#pragma once
#include <string>

namespace engine::serialization {

// Reads the game's project settings (content/project_settings.json): the names of its layers,
// which content and code refer to by name. False with a log line when the file is unreadable;
// the engine's own layer names stay in place either way.
bool LoadProjectSettings(const std::string& path);

}  // namespace engine::serialization
