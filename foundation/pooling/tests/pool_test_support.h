#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "engine/testing/world_fixture.h"
#include "foundation/pooling/pool_options.h"
#include "foundation/pooling/types.h"

namespace pooling_tests {

// What the items' callbacks saw, in order.
struct Journal {
  struct Call {
    std::string what;  // "get" or "return"
    std::string probe;
    bool activeSelf;
    engine::Vector3 position;
  };
  std::vector<Call> calls;
};

// A pooled item's component that records its pool callbacks.
class Probe : public engine::Component, public foundation::pooling::IPoolCallbacks {
 public:
  ENGINE_CLONEABLE(Probe)
  std::shared_ptr<Journal> journal;
  std::string label = "probe";
  bool throwOnGet = false;

  void OnGetFromPool() override {
    Record("get");
    if (throwOnGet) throw std::runtime_error("probe failed");
  }
  void OnReturnToPool() override { Record("return"); }

 private:
  void Record(const char* what) {
    if (journal) journal->calls.push_back({what, label, GetGameObject()->ActiveSelf(), GetTransform()->Position()});
  }
};

// A component templates usually lack.
class Wheel : public engine::Component {
 public:
  ENGINE_CLONEABLE(Wheel)
};

class PoolFixture : public engine::testing::WorldFixture {
 protected:
  PoolFixture() : journal(std::make_shared<Journal>()) {
    foundation::pooling::RegisterPoolingTypes();
    carTemplate = engine::GameObject::Create("Car");
    auto* probe = carTemplate->AddComponent<Probe>();
    probe->journal = journal;
    carTemplate->SetActive(false);
  }

  std::shared_ptr<Journal> journal;
  engine::GameObject* carTemplate = nullptr;
};

}  // namespace pooling_tests

ENGINE_TYPE_NAME(pooling_tests::Probe, "Tests.Pooling.Probe");
ENGINE_TYPE_NAME(pooling_tests::Wheel, "Tests.Pooling.Wheel");
