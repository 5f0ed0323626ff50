#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"

namespace engine::camera {

// One key of a camera shot: where the camera stands and what it looks at, both in the space of
// the object it films, and its vertical field of view.
struct TimelineKey {
  float time = 0.0f;
  Vector3 position{0.0f, 2.0f, -6.0f};
  Vector3 lookAt{0.0f, 1.0f, 0.0f};
  float fieldOfView = 60.0f;
  template <class V>
  void VisitFields(V& v) {
    v("time", time);
    v("position", position);
    v("lookAt", lookAt);
    v("fieldOfView", fieldOfView);
  }
};

// A named shot of keys, eased from one to the next; it lasts `duration` seconds.
struct TimelineAsset {
  std::string name;
  float duration = 0.0f;
  std::vector<TimelineKey> keys;  // rising times
  // The pose at a time (held before the first key and after the last); the default key without keys.
  [[nodiscard]] TimelineKey Evaluate(float time) const;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("duration", duration);
    v("keys", keys);
  }
};

enum class DirectorWrapMode : std::int32_t { None = 0, Hold = 1 };

// Plays a timeline against the game's scaled clock. At the end it stops (None) or keeps the
// last frame (Hold); its time stays at the end either way until Play from 0 or a new time.
class PlayableDirector : public Component {
 public:
  PlayableDirector() = default;
  PlayableDirector(const PlayableDirector&) = default;
  ENGINE_CLONEABLE(PlayableDirector)

  [[nodiscard]] const TimelineAsset& Asset() const { return _asset; }
  void SetAsset(TimelineAsset asset) { _asset = std::move(asset); }
  [[nodiscard]] double Duration() const { return _asset.duration; }
  [[nodiscard]] double Time() const { return _time; }
  void SetTime(double time) { _time = time; }
  [[nodiscard]] bool IsPlaying() const { return _playing; }
  [[nodiscard]] DirectorWrapMode WrapMode() const { return _wrapMode; }
  void SetWrapMode(DirectorWrapMode mode) { _wrapMode = mode; }
  void Play() { _playing = true; }
  void Pause() { _playing = false; }
  // Stops and goes back to the start.
  void Stop() {
    _playing = false;
    _time = 0;
  }
  // The shot's pose now.
  [[nodiscard]] TimelineKey Evaluate() const { return _asset.Evaluate(static_cast<float>(_time)); }

  template <class V>
  void VisitFields(V& v) {
    v("_asset", _asset);
    v("_wrapMode", _wrapMode);
  }

 protected:
  void Update() override;

 private:
  TimelineAsset _asset;
  DirectorWrapMode _wrapMode = DirectorWrapMode::None;
  double _time = 0;
  bool _playing = false;
};

}  // namespace engine::camera

ENGINE_TYPE_NAME(engine::camera::PlayableDirector, "Engine.Camera.PlayableDirector");
