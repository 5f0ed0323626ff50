/*
 * Checks that instantiating a prefab fills a component's declared references before its OnCreated
 * runs. The test registers the types, parses a small object tree from JSON, instantiates it and
 * reads what the component saw in that callback.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/utilities/set_ref_attribute.h"
#include "foundation/utilities/types.h"

using namespace engine;
using namespace foundation::utilities;

namespace {

// Reads its declared child in OnCreated, as the game's widgets do.
class Gauge : public Component {
 public:
  Ref<Transform> _needle;
  bool sawNeedleOnCreated = false;
  static void DeclareSetRefs(SetRefFields<Gauge>& refs) {
    refs.Add("_needle", &Gauge::_needle, SetRefAttribute("Needle"));
  }

 protected:
  void OnCreated() override {
    Component::OnCreated();
    // Records the state at callback time; checking _needle only after Instantiate could not tell
    // an early fill from a late one.
    sawNeedleOnCreated = static_cast<bool>(_needle);
  }
};

}  // namespace

// Has to match the "$type" string in the prefab JSON, which is how the content names this class.
ENGINE_TYPE_NAME(Gauge, "Tests.Utilities.Gauge");
namespace {
void RegisterTestTypes() {
  foundation::utilities::RegisterUtilitiesTypes();
  engine::serialization::TypeRegistry::Instance().RegisterAll<Gauge>();
  foundation::utilities::RegisterSetRefs<Gauge>("Gauge");
}
}  // namespace

TEST(SetRefFromContent, APrefabFillsDeclaredReferencesBeforeItsFirstCallback) {
  // Comes before the prefab is read, since both the type lookup and the reference filling rely on
  // these registrations.
  RegisterTestTypes();
  World world;
  auto tree = serialization::Json::parse(R"({
    "name": "Dashboard",
    "components": [{"$type": "Tests.Utilities.Gauge"}],
    "children": [{"name": "Face", "children": [{"name": "Needle"}]}]
  })");
  std::string error;
  auto prefab = assets::Prefab::FromJson(tree, &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* copy = prefab->Instantiate();
  auto* gauge = copy->GetComponent<Gauge>();
  ASSERT_NE(gauge, nullptr);
  EXPECT_TRUE(gauge->sawNeedleOnCreated);
  ASSERT_TRUE(gauge->_needle);
  // Needle sits two levels down, under Face, so the lookup by name reaches past direct children.
  EXPECT_EQ(gauge->_needle->GetGameObject()->Name(), "Needle");
}
