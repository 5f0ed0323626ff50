#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A car (root) with a body object below it and a wheel below that: moves of the car reach the
// wheel's listener and change marks however deep it sits.
struct Car {
  Car()
      : root(GameObject::Create("car")->GetTransform()),
        body(GameObject::Create("body", root)->GetTransform()),
        wheel(GameObject::Create("wheel", body)->GetTransform()) {
    wheel->SetLocalPosition({1, 0, 2});
  }
  static void Count(void* user, Transform& t) { static_cast<std::vector<Transform*>*>(user)->push_back(&t); }
  World world;
  Transform* root;
  Transform* body;
  Transform* wheel;
  std::vector<Transform*> heard;
};

TEST(TransformChangeTest, ChildrenOfAMovedParentReadAsChangedAndAtTheirNewPose) {
  Car car;
  for (Transform* t : {car.root, car.body, car.wheel}) t->SetHasChanged(false);
  car.root->SetPosition({10, 0, 0});
  EXPECT_TRUE(car.root->HasChanged());
  EXPECT_TRUE(car.body->HasChanged());
  EXPECT_TRUE(car.wheel->HasChanged());
  EXPECT_NEAR(car.wheel->Position().x, 11.0f, 1e-5f);
  // Clearing one leaves the others as they were; a later move of the middle marks only what is below.
  car.wheel->SetHasChanged(false);
  EXPECT_FALSE(car.wheel->HasChanged());
  EXPECT_TRUE(car.body->HasChanged());
  car.root->SetHasChanged(false);
  car.body->SetHasChanged(false);
  car.body->SetLocalPosition({0, 1, 0});
  EXPECT_FALSE(car.root->HasChanged());
  EXPECT_TRUE(car.body->HasChanged());
  EXPECT_TRUE(car.wheel->HasChanged());
  EXPECT_NEAR(car.wheel->Position().y, 1.0f, 1e-5f);
  // Moving the wheel itself marks no parent.
  car.body->SetHasChanged(false);
  car.wheel->SetHasChanged(false);
  car.wheel->SetLocalPosition({2, 0, 0});
  EXPECT_FALSE(car.body->HasChanged());
  EXPECT_TRUE(car.wheel->HasChanged());
  // A mark set by hand is the transform's own: its children did not move.
  car.wheel->SetHasChanged(false);
  car.body->SetHasChanged(true);
  EXPECT_TRUE(car.body->HasChanged());
  EXPECT_FALSE(car.wheel->HasChanged());
  car.body->SetHasChanged(false);
  EXPECT_FALSE(car.body->HasChanged());
}

TEST(TransformChangeTest, ListenersBelowAMovedParentAreCalledWhereverTheyWereAdded) {
  struct Case {
    const char* name;
    bool listenFirst;  // the listener is set before the wheel is put under the car
    bool reparent;     // the wheel moves to another car, whose moves it then hears
  };
  for (const Case& c : {Case{"set in place", false, false}, Case{"set before parenting", true, false},
                        Case{"after a move to another car", false, true}}) {
    SCOPED_TRACE(c.name);
    Car car;
    Transform* wheel = car.wheel;
    if (c.listenFirst) {
      wheel = GameObject::Create("loose")->GetTransform();
      wheel->SetChangeListener(&Car::Count, &car.heard);
      wheel->SetParent(car.body, false);
    } else {
      wheel->SetChangeListener(&Car::Count, &car.heard);
    }
    Transform* mover = car.root;
    if (c.reparent) {
      mover = GameObject::Create("other car")->GetTransform();
      wheel->SetParent(mover, true);
    }
    car.heard.clear();
    mover->SetPosition({5, 0, 0});
    ASSERT_EQ(car.heard.size(), 1u);
    EXPECT_EQ(car.heard[0], wheel);
    car.heard.clear();
    mover->SetRotation(Quat::Euler(0, 90, 0));
    EXPECT_EQ(car.heard.size(), 1u);
    if (c.reparent) {
      car.heard.clear();
      car.root->SetPosition({-5, 0, 0});
      EXPECT_TRUE(car.heard.empty()) << "the old car no longer moves the wheel";
    }
  }
}

TEST(TransformChangeTest, AListenerTakenOffOrDestroyedIsNotCalledAgain) {
  Car car;
  car.wheel->SetChangeListener(&Car::Count, &car.heard);
  car.body->SetChangeListener(&Car::Count, &car.heard);
  car.wheel->SetChangeListener(nullptr, nullptr);
  car.root->SetPosition({1, 0, 0});
  ASSERT_EQ(car.heard.size(), 1u);
  EXPECT_EQ(car.heard[0], car.body);
  car.body->SetChangeListener(nullptr, nullptr);
  car.heard.clear();
  car.root->SetPosition({2, 0, 0});
  EXPECT_TRUE(car.heard.empty());
  // Listening again after the car was passed over as having none.
  car.wheel->SetChangeListener(&Car::Count, &car.heard);
  car.root->SetPosition({3, 0, 0});
  ASSERT_EQ(car.heard.size(), 1u);
  EXPECT_EQ(car.heard[0], car.wheel);
  // A destroyed wheel is off the car: the car's moves no longer reach it.
  car.heard.clear();
  Object::DestroyImmediate(car.wheel->GetGameObject());
  car.root->SetPosition({4, 0, 0});
  EXPECT_TRUE(car.heard.empty());
}

}  // namespace
