/*
 * Update moves the shot's clock while it plays, and Evaluate turns a time into an eased pose
 * between the two keys around it.
 */
#include "engine/camera/playable_director.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine::camera {

TimelineKey TimelineAsset::Evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  if (time >= keys.back().time) return keys.back();
  std::size_t i = 1;
  while (i < keys.size() && keys[i].time < time) ++i;
  const TimelineKey& a = keys[i - 1];
  const TimelineKey& b = keys[i];
  const float span = b.time - a.time;
  // Keys at almost the same time would divide by about zero; the later key is used.
  float t = span > 1e-6f ? (time - a.time) / span : 1.0f;
  t = t * t * (3.0f - 2.0f * t);  // eased in and out
  TimelineKey out;
  out.time = time;
  out.position = a.position + (b.position - a.position) * t;
  out.lookAt = a.lookAt + (b.lookAt - a.lookAt) * t;
  out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
  return out;
}

void PlayableDirector::Update() {
  if (!_playing) return;
  _time += engine::Time::DeltaTime();
  if (_time >= _asset.duration) {
    // Hold leaves _playing true, and the time is clamped again on later frames.
    _time = _asset.duration;
    if (_wrapMode == DirectorWrapMode::None) _playing = false;
  }
}

}  // namespace engine::camera
