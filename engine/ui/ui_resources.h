#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ui_draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// The interface's shared pictures in one world: the fonts the game ships, the glyph atlas they
// draw into and the sprite sheet (content/ui/sprites.json). Loaded on first use.
class UiResources {
 public:
  static constexpr std::uint32_t kGlyphAtlasId = 1;
  static constexpr std::uint32_t kSpriteSheetId = 2;
  static constexpr const char* kDefaultFont = "DejaVuSans";

  UiResources();
  ~UiResources();
  UiResources(const UiResources&) = delete;
  UiResources& operator=(const UiResources&) = delete;

  // The current world's resources.

  // A font by name ("DejaVuSans", "DejaVuSans-Bold"): content/fonts/<name>.ttf. An unknown name
  // is logged once and gets the default font; none only when no font file can be read.
  Font* GetFont(std::string_view name);
  // Checks the regular (default) font file at start, before any text is drawn: a missing or cut
  // short file gets one error line (and texts draw nothing). Once per world.
  void CheckRegularFont();
  [[nodiscard]] GlyphAtlas& Atlas() { return _atlas; }

  // A sprite of the sheet by name, or none (logged once per name).
  std::shared_ptr<const Sprite> GetSprite(std::string_view name);
  [[nodiscard]] const render::UiTexture& SpriteSheet();

 private:
  void LoadSheet();
  FT_LibraryRec_* _library = nullptr;
  GlyphAtlas _atlas{kGlyphAtlasId};
  std::vector<std::unique_ptr<Font>> _fonts;
  std::vector<std::string> _missingFonts;
  bool _regularChecked = false;
  bool _sheetLoaded = false;
  render::UiTexture _sheet;
  std::vector<std::shared_ptr<const Sprite>> _sprites;
  std::vector<std::string> _missingSprites;
};

}  // namespace engine::ui
