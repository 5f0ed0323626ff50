/*
 * Checks how font files that are whole, missing or cut short are loaded and reported. The fixture
 * copies the shipped fonts into the test's own data folder and points the content path there, so a
 * test can damage its copies while the shipped files stay as they are. Tests damage a copy first,
 * then create a UiResources and read both the fonts it returns and the lines it logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_resources.h"

namespace engine::ui {
namespace {

namespace fs = std::filesystem;

// A content folder of its own whose fonts the test sets up: the shipped ones, then broken.
class FontFileTest : public engine::testing::WorldFixture {
 protected:
  // The old content path is saved in the initialiser, before the body replaces it, so that the
  // destructor can put it back.
  FontFileTest() : _content(Application::ContentPath()) {
    fs::create_directories(dataDir.Path() / "fonts");
    for (const char* name : {"DejaVuSans", "DejaVuSans-Bold"})
      fs::copy_file(Shipped(name), FontFile(name), fs::copy_options::overwrite_existing);
    Application::SetContentPath(dataDir.Str());
  }
  ~FontFileTest() override { Application::SetContentPath(_content); }

  // Goes through the source folder and not the content path, which points at the copies once the
  // fixture is built.
  static fs::path Shipped(const std::string& name) {
    return fs::path(engine::testing::SourceDir()) / "content" / "fonts" / (name + ".ttf");
  }
  fs::path FontFile(const std::string& name) const { return dataDir.Path() / "fonts" / (name + ".ttf"); }
  void CutShort(const std::string& name, std::uintmax_t bytes) const { fs::resize_file(FontFile(name), bytes); }

 private:
  std::string _content;
};

TEST_F(FontFileTest, TheShippedFontsAreWholeAndLoad) {
  for (const char* name : {"DejaVuSans", "DejaVuSans-Bold"})
    EXPECT_EQ(Font::FileProblem(FontFile(name).string()), "") << name;
  UiResources resources;
  resources.CheckRegularFont();
  EXPECT_NE(resources.GetFont(""), nullptr);
  EXPECT_FALSE(log.Contains(LogType::Error, "font"));
}

TEST_F(FontFileTest, AMissingOrCutShortRegularFontIsSaidOnceAtStart) {
  struct Case {
    const char* what;
    std::uintmax_t keep;  // 0: the file is gone
    const char* line;
  };
  // Measured on the shipped file, since the copy changes size from case to case.
  const auto whole = fs::file_size(Shipped("DejaVuSans"));
  // A TrueType file opens with a 12-byte header followed by 16-byte table records. So 6 bytes end
  // inside the header and 20 end inside the first record, while the two longer cuts keep the
  // directory but lose table data.
  for (const Case& c : {Case{"missing", 0, "the regular font DejaVuSans is missing"},
                        Case{"header only", 6, "is cut short (no table directory)"},
                        Case{"cut in its directory", 20, "is cut short (in its table directory)"},
                        Case{"cut in its glyphs", 20000, "is cut short (its "},
                        Case{"last byte gone", whole - 1, "is cut short (its "}}) {
    log.Clear();
    // Brings back a whole file first, because the case before may have cut or removed it.
    fs::copy_file(Shipped("DejaVuSans"), FontFile("DejaVuSans"), fs::copy_options::overwrite_existing);
    if (c.keep == 0) fs::remove(FontFile("DejaVuSans"));
    else CutShort("DejaVuSans", c.keep);
    // A new object for each case, so no loaded font or earlier report carries over.
    UiResources resources;
    resources.CheckRegularFont();
    EXPECT_EQ(log.CountContaining(c.line), 1) << c.what;
    // Texts then draw nothing, and nothing more is said when they ask for it.
    EXPECT_EQ(resources.GetFont(""), nullptr) << c.what;
    EXPECT_EQ(resources.GetFont("DejaVuSans"), nullptr) << c.what;
    resources.CheckRegularFont();
    // Counted before the bold font is asked for, since its name also contains DejaVuSans and a
    // line about it would add to the count.
    EXPECT_EQ(log.CountContaining("DejaVuSans"), 1) << c.what;
    // The bold font stands on its own.
    EXPECT_NE(resources.GetFont("DejaVuSans-Bold"), nullptr) << c.what;
  }
}

TEST_F(FontFileTest, ACutShortFontAskedForByNameIsSaidOnceAndTheRegularOneStandsIn) {
  CutShort("DejaVuSans-Bold", 30000);
  UiResources resources;
  resources.CheckRegularFont();
  Font* regular = resources.GetFont("");
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(resources.GetFont("DejaVuSans-Bold"), regular);
  EXPECT_EQ(resources.GetFont("DejaVuSans-Bold"), regular);
  EXPECT_EQ(log.CountContaining("DejaVuSans-Bold.ttf is cut short"), 1);
}

}  // namespace
}  // namespace engine::ui
