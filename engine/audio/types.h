#pragma once

namespace engine::audio {

// Registers the audio components with the type registry so prefab and scene files can name
// them. Safe to call more than once.
void RegisterAudioTypes();

}  // namespace engine::audio
