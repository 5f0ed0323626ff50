// Random bytes as a prefab or a scene file (the first byte picks): checking never crashes, and
// a file that passes the check builds completely, runs a frame and goes away with its world.
#include <string>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/game_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::serialization::Json;
  using fuzzing::Check;
  if (size == 0) return 0;
  fuzzing::QuietHeadless();
  fuzzing::RegisterGameTypes();
  Json json;
  if (!engine::serialization::TryParse(fuzzing::AsText(data + 1, size - 1), json)) return 0;

  engine::World world;
  std::string why;
  if (data[0] % 2 == 0) {
    auto prefab = engine::assets::Prefab::FromJson(json, &why);
    if (!prefab) {
      Check(!why.empty(), "a refused prefab says why");
      return 0;
    }
    Check(prefab->Instantiate() != nullptr, "a checked prefab builds");
  } else {
    if (!engine::assets::ValidateSceneFile(json, &why)) {
      Check(!why.empty(), "a refused scene says why");
      return 0;
    }
    std::vector<const Json*> roots;
    if (auto it = json.find("objects"); it != json.end())
      for (const Json& o : *it) roots.push_back(&o);
    world.Scenes().RegisterScene("FuzzScene", [&](engine::Scene&) { (void)engine::assets::BuildObjectTrees(roots); });
    Check(world.Scenes().LoadScene("FuzzScene") != nullptr, "a checked scene loads");
  }
  world.StepFrames(2);
  return 0;
}
