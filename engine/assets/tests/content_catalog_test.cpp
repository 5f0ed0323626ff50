#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/catalog.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::assets;

// The game's own catalog: every entry is kept and names a file that exists.
TEST(GameContentCatalog, EveryEntryIsWellFormedAndItsFileExists) {
  engine::testing::LogCapture log;
  const std::string root = engine::testing::SourceDir() + "/content";
  ContentCatalog catalog;
  catalog.Load(root);
  EXPECT_EQ(log.Count(LogType::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
  for (const ResourceLocation& loc : catalog.Locations())
    EXPECT_TRUE(std::filesystem::exists(root + "/" + loc.internalId)) << loc.primaryKey << ": " << loc.internalId;
}
