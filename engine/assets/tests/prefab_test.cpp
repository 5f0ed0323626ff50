/*
 * Checks the JSON side of assets: building object trees from prefabs, refusing broken ones with a
 * reason, reading and writing references and embedded assets, GUID text and catalog parsing.
 * Prefab tests use the content fixture, while the plain tests need no world. Failures come in two
 * forms: prefab loading returns null and fills an error string, while populating a struct throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/assets/catalog.h"
#include "engine/assets/prefab.h"
#include "engine/assets/tests/test_types.h"
#include "engine/serialization/type_registry.h"

using namespace engine;
using namespace engine::assets;
using assets_test::CarBody;
using assets_test::Tuning;
using assets_test::Wheel;
using engine::serialization::Json;

namespace {

// Pairs the two ways a struct can hold an asset: by reference, written as a GUID string, and
// embedded, written as an object with its "$type".
struct Holder {
  AssetReferenceT<Tuning> tuning;
  std::vector<std::unique_ptr<Tuning>> items;
  template <class V>
  void VisitFields(V& v) {
    v("tuning", tuning);
    v("items", items);
  }
};

class PrefabTest : public assets_test::ContentFixture {
 protected:
  std::unique_ptr<Prefab> LoadCar() {
    std::string error;
    auto prefab = Prefab::LoadFile(engine::testing::SourceDir() + "/engine/assets/tests/data/car.json", &error);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one. Callers check for null themselves.
    EXPECT_NE(prefab, nullptr) << error;
    return prefab;
  }
};

TEST_F(PrefabTest, BuildsTheTreeWithFieldsAndReferencesBeforeAnyCallback) {
  auto prefab = LoadCar();
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefab->Name(), "Car");
  GameObject* car = prefab->Instantiate();
  EXPECT_EQ(car->Name(), "Car(Clone)");
  EXPECT_EQ(car->Layer(), 3);
  EXPECT_EQ(car->Tag(), "Player");
  EXPECT_FLOAT_EQ(car->GetTransform()->Position().z, 2.0f);

  auto* body = car->GetComponent<CarBody>();
  ASSERT_NE(body, nullptr);
  Transform* wheelObject = car->GetTransform()->Find("Axle/Wheel");
  ASSERT_NE(wheelObject, nullptr);
  EXPECT_FLOAT_EQ(wheelObject->LocalScale().x, 2.0f);
  // The reference must lead to the wheel inside this copy, not to something in the prefab; the
  // check on the second copy at the end relies on the same rule.
  EXPECT_EQ(body->frontWheel.Get(), wheelObject->GetGameObject()->GetComponent<Wheel>());
  EXPECT_EQ(body->cabin.Get(), car->GetTransform()->Find("Cabin")->GetGameObject());
  // Both recorded values start at -1, so 1200 and 0.4 can only have been stored by OnCreated
  // itself, after the fields and the reference to the wheel were in place.
  EXPECT_FLOAT_EQ(body->massOnCreate, 1200.0f) << "fields are set before OnCreated";
  EXPECT_FLOAT_EQ(body->wheelRadiusOnCreate, 0.4f) << "the whole tree exists before OnCreated";

  GameObject* cabin = body->cabin.Get();
  EXPECT_FALSE(cabin->ActiveSelf());
  EXPECT_FALSE(cabin->GetComponent<Wheel>()->IsEnabled());

  // Copies are independent of each other.
  GameObject* second = prefab->Instantiate(Vector3(0, 5, 0), Quaternion(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(second->GetTransform()->Position().y, 5.0f);
  EXPECT_NE(second->GetComponent<CarBody>()->frontWheel.Get(), body->frontWheel.Get());
}

TEST_F(PrefabTest, RejectsTreesThatCannotBeBuilt) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Reference paths start with the root's own name. "A/B" fails because A has no child B, while
  // "A" is found but carries no Wheel, which gives a different reason. Errors inside a child name
  // its full path, as in "object 'A/B'".
  const Case cases[] = {
      {R"([1,2])", "not a JSON object"},
      {R"({"name":"A","components":[{"$type":"Nope"}]})", "unknown component type 'Nope'"},
      {R"({"name":"A","components":[{"$type":"Tests.Addressables.Tuning"}]})", "is not a component"},
      {R"({"name":"A","components":[{"$type":"Wheel","radius":"big"}]})", "radius"},
      {R"({"name":"A","components":[{"$type":"CarBody","cabin":{"$ref":"A/B"}}]})", "no object at the path 'A/B'"},
      {R"({"name":"A","components":[{"$type":"CarBody","frontWheel":{"$ref":"A"}}]})",
       "no component of the referenced type"},
      {R"({"name":"A","components":[{"$type":"CarBody","cabin":"A"}]})", "object reference"},
      {R"({"name":"A","layer":"NoSuchLayer"})", "unknown layer"},
      {R"({"name":"A","position":[1,2,3]})", "expected an object"},
      {R"({"name":"A","children":[{"name":"B","active":"yes"}]})", "object 'A/B'"},
      {R"({"name":"A","components":[{"radius":1}]})", "no \"$type\""},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each text is valid JSON, so parse does not throw and the refusal comes from FromJson.
    EXPECT_EQ(Prefab::FromJson(Json::parse(c.json), &error), nullptr) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
  }
}

TEST(AssetJson, ReferencesAndEmbeddedAssetsReadAndWrite) {
  // This test has no fixture to register the types, and "$type" cannot be resolved without them.
  assets_test::RegisterTestTypes();
  Holder h;
  serialization::Populate(Json::parse(R"({"tuning":"0123456789abcdef0123456789abcdef",
      "items":[{"$type":"Tests.Addressables.Tuning","grip":4},null]})"),
                          h);
  EXPECT_EQ(h.tuning.AssetGUID(), "0123456789abcdef0123456789abcdef");
  ASSERT_EQ(h.items.size(), 2u);
  EXPECT_FLOAT_EQ(h.items[0]->grip, 4.0f);
  EXPECT_EQ(h.items[1], nullptr);
  // The grip read as 4 is written as 4.0 because the field is a float; the null item keeps its
  // place in the list.
  EXPECT_EQ(
      serialization::ToJson(h).dump(),
      R"({"tuning":"0123456789abcdef0123456789abcdef","items":[{"$type":"Tests.Addressables.Tuning","grip":4.0},null]})");

  Holder bad;
  EXPECT_THROW(serialization::Populate(Json::parse(R"({"tuning":5})"), bad), serialization::SerializationError);
  // The type name is a registered one, but a Wheel is not a Tuning and cannot go into this list.
  EXPECT_THROW(serialization::Populate(Json::parse(R"({"items":[{"$type":"Tests.Addressables.Wheel"}]})"), bad),
               serialization::SerializationError);
}

TEST(Guid, AcceptsTheUsualForms) {
  EXPECT_TRUE(IsGuidText("0123456789abcdef0123456789ABCDEF"));
  EXPECT_TRUE(IsGuidText("01234567-89ab-cdef-0123-456789abcdef"));
  EXPECT_TRUE(IsGuidText("{01234567-89ab-cdef-0123-456789abcdef}"));
  EXPECT_FALSE(IsGuidText(""));
  EXPECT_FALSE(IsGuidText("Levels/Level_0"));
  // Right length, but the last character is g, which is not a hex digit.
  EXPECT_FALSE(IsGuidText("0123456789abcdef0123456789abcdeg"));
  // One underscore stands where a dash belongs.
  EXPECT_FALSE(IsGuidText("01234567-89ab-cdef-0123_456789abcdef"));
}

TEST(Catalog, LeavesOutBadEntriesWithALogLine) {
  engine::testing::LogCapture log;
  ContentCatalog catalog;
  // Nine entries, of which only the first is good. The other eight each give one error line that
  // names the source, hence the two counts of 8. The second "Ok" is dropped and the first one
  // stays.
  catalog.Parse(R"({"entries":[
      {"address":"Ok","file":"ok.json","type":"DataAsset","labels":["L"]},
      {"file":"a.json","type":"DataAsset"},
      {"address":"Escape","file":"../outside.json","type":"DataAsset"},
      {"address":"Abs","file":"/etc/passwd","type":"DataAsset"},
      {"address":"Kind","file":"k.json","type":"Texture"},
      {"address":"Guid","file":"g.json","type":"DataAsset","guid":"not-a-guid"},
      {"address":"Labels","file":"l.json","type":"DataAsset","labels":"L"},
      {"address":"Ok","file":"again.json","type":"DataAsset"},
      7]})",
                "test-catalog.json");
  ASSERT_EQ(catalog.Locations().size(), 1u);
  EXPECT_EQ(catalog.Locations()[0].primaryKey, "Ok");
  EXPECT_EQ(log.Count(LogType::Error), 8);
  EXPECT_EQ(log.CountContaining("test-catalog.json"), 8);
  EXPECT_TRUE(log.Contains("used twice"));
  EXPECT_EQ(catalog.Locator().Keys(), (std::vector<std::string>{"Ok", "L"}));

  log.Clear();
  // Parsing starts afresh: the entry kept above is gone even though the new text cannot be read.
  catalog.Parse("{oops", "broken.json");
  EXPECT_TRUE(catalog.Locations().empty());
  EXPECT_TRUE(log.Contains(LogType::Error, "broken.json"));
}

}  // namespace
