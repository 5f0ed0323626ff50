/*
 * Checks which relative paths count as staying inside a content folder, and how JSON files are
 * read. ReadJsonFile hands its reason back through a string, while LoadJsonFile returns an
 * optional and logs the reason behind the caller's tag, so the failure test covers both with files
 * in a temporary folder.
 */
#include <gtest/gtest.h>

#include "engine/serialization/content_file.h"
#include "engine/testing/world_fixture.h"

using namespace engine;

TEST(ContentFile, OnlyNamesThatStayInsideTheFolderAreSafe) {
  // Only a whole ".." segment is refused, after either slash, so "a..b" passes. "a/.." fails
  // although it never climbs above the folder.
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"Car", true},         {"sounds/UI/Click", true}, {"a..b", true},      {"./here", true},
      {"", false},           {"/etc/passwd", false},    {"\\share", false},  {"..", false},
      {"../outside", false}, {"a/../../b", false},      {"a\\..\\b", false}, {"a/..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(serialization::IsSafeRelativePath(c.name), c.safe) << c.name;
  // The length 3 keeps the zero byte inside the view; without it the view would end at "a", a
  // harmless name.
  EXPECT_FALSE(serialization::IsSafeRelativePath(std::string_view("a\0b", 3)));
}

TEST(ContentFile, FailuresNameTheFileAndTheReason) {
  engine::testing::TempDir dir;
  const std::string good = (dir.Path() / "good.json").string();
  const std::string broken = (dir.Path() / "broken.json").string();
  const std::string missing = (dir.Path() / "missing.json").string();
  engine::testing::WriteFile(good, R"({"a": 1})");
  engine::testing::WriteFile(broken, "{not json");

  serialization::Json json;
  std::string error;
  ASSERT_TRUE(serialization::ReadJsonFile(good, json, &error)) << error;
  EXPECT_EQ(json["a"], 1);
  EXPECT_FALSE(serialization::ReadJsonFile(broken, json, &error));
  EXPECT_NE(error.find("'" + broken + "' is not valid JSON"), std::string::npos) << error;
  EXPECT_FALSE(serialization::ReadJsonFile(missing, json, &error));
  EXPECT_EQ(error, "cannot open '" + missing + "'");

  engine::testing::LogCapture log;
  EXPECT_TRUE(serialization::LoadJsonFile(good, "Test").has_value());
  EXPECT_EQ(log.Count(LogType::Error), 0);
  EXPECT_FALSE(serialization::LoadJsonFile(missing, "Test").has_value());
  EXPECT_TRUE(log.Contains(LogType::Error, "[Test] cannot open '" + missing + "'"));
}
