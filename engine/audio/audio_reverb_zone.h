#pragma once
#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace engine::audio {

// Marks where a car's sound gets a room (tunnels, the garage). Cars switch theirs on and off with
// the engine sound. The mix does not render reverb yet; the zone keeps its shape for when it does.
class AudioReverbZone : public Component {
 public:
  ENGINE_CLONEABLE(AudioReverbZone)
  template <class V>
  void VisitFields(V& v) {
    v("_minDistance", _minDistance);
    v("_maxDistance", _maxDistance);
  }
  void OnAfterDeserialize() {
    SetMinDistance(_minDistance);
    SetMaxDistance(_maxDistance);
  }

  [[nodiscard]] float MinDistance() const { return _minDistance; }
  void SetMinDistance(float d) { _minDistance = d < 0 ? 0 : d; }
  [[nodiscard]] float MaxDistance() const { return _maxDistance; }
  void SetMaxDistance(float d) { _maxDistance = d < _minDistance ? _minDistance : d; }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  float _minDistance = 10;
  float _maxDistance = 15;
};

}  // namespace engine::audio

ENGINE_TYPE_NAME(engine::audio::AudioReverbZone, "Engine.Audio.AudioReverbZone");
