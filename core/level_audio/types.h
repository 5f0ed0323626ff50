#pragma once

namespace core::level_audio {

// Registers the level audio data asset with the type registry (idempotent).
void RegisterLevelAudioTypes();

}  // namespace core::level_audio
