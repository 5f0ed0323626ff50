/*
 * Loads project settings and checks the layer names they set, once from the game's own file and
 * once from bad input. Layers is static state shared by all tests, so each one resets it first.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"

using namespace engine;

TEST(ProjectSettings, TheGameNamesTheLayersItReliesOn) {
  Layers::ResetToDefaults();
  ASSERT_TRUE(serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json"));
  // An unknown name gives -1, so this also proves the layer exists.
  for (const char* name : {"Road", "PlayerVehicle", "TrafficVehicle"}) EXPECT_GE(Layers::NameToLayer(name), 8) << name;
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
}

TEST(ProjectSettings, BadFilesAreLoggedAndKeepTheEngineLayers) {
  engine::testing::TempDir dir;
  engine::testing::LogCapture log;
  Layers::ResetToDefaults();
  // "40" and "x" are rejected and make the load return false, yet the valid "9" still takes
  // effect.
  engine::testing::WriteFile(dir.Path() / "bad.json", R"({"layers":{"40":"Far","x":"Odd","9":"Fine"}})");
  EXPECT_FALSE(serialization::LoadProjectSettings((dir.Path() / "bad.json").string()));
  EXPECT_EQ(Layers::NameToLayer("Fine"), 9);
  EXPECT_EQ(Layers::NameToLayer("Far"), -1);
  EXPECT_FALSE(serialization::LoadProjectSettings((dir.Path() / "missing.json").string()));
  EXPECT_TRUE(log.Contains(LogType::Error, "missing.json"));
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
}
