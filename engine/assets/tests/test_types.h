#pragma once
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/prefab.h"
#include "engine/core/game_object.h"
#include "engine/tasks/task.h"
#include "engine/testing/world_fixture.h"

namespace assets_test {

class Tuning : public engine::assets::DataAsset {
 public:
  float grip = 1.0f;
  template <class V>
  void VisitFields(V& v) {
    v("grip", grip);
  }
};

class Wheel : public engine::Component {
 public:
  float radius = 0.3f;
  template <class V>
  void VisitFields(V& v) {
    v("radius", radius);
  }
};

// Notes what it saw when created, to show the tree was complete with its field values.
class CarBody : public engine::Component {
 public:
  float mass = 1000;
  engine::Ref<Wheel> frontWheel;
  engine::Ref<engine::GameObject> cabin;
  float wheelRadiusOnCreate = -1;
  float massOnCreate = -1;
  template <class V>
  void VisitFields(V& v) {
    v("mass", mass);
    v("frontWheel", frontWheel);
    v("cabin", cabin);
  }

 protected:
  void OnCreated() override {
    massOnCreate = mass;
    if (frontWheel) wheelRadiusOnCreate = frontWheel->radius;
  }
};

// A fresh world whose content folder is the fixture folder of these tests.
// The classes above, by their content names; the fixture calls it.
void RegisterTestTypes();

class ContentFixture : public engine::testing::WorldFixture {
 protected:
  ContentFixture();

  template <class T>
  T Await(engine::Task<T>& task, int maxFrames = 30) {
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, maxFrames));
    return task.Result();
  }
};

}  // namespace assets_test
