#pragma once

namespace services::audio {

// The audio services register no content types; kept so start-up calls every library alike.
void RegisterAudioTypes();

}  // namespace services::audio
