/*
 * Loads fonts and sprites from the content folder on demand and remembers both what was found and
 * what was not. A lookup first searches the loaded entries, then tries the disk, and a name that
 * fails goes into a list of misses so that later lookups neither log it again nor, for fonts,
 * touch the disk again. Fonts share one FreeType library and one glyph atlas, while sprites are
 * regions of a single sheet that is read whole at the first sprite request.
 */
#include "engine/ui/ui_resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialization/content_file.h"
#include "engine/serialization/json.h"

namespace engine::ui {

UiResources::UiResources() {
  if (FT_Init_FreeType(&_library) != 0) {
    Debug::LogError("UiResources: FreeType did not start; texts draw nothing");
    _library = nullptr;
  }
  _sheet.id = kSpriteSheetId;
}

UiResources::~UiResources() {
  // Fonts go first, because shutting down the FreeType library also destroys the faces opened from
  // it.
  _fonts.clear();
  if (_library) FT_Done_FreeType(_library);
}

namespace {
std::string FontPath(std::string_view name) { return fmt::format("{}/fonts/{}.ttf", Application::ContentPath(), name); }
void ReportRegularFontMissing(const std::string& path) {
  Debug::LogError(fmt::format("UiResources: the regular font {} is missing ({}); texts draw nothing",
                              UiResources::kDefaultFont, path));
}
}  // namespace

void UiResources::CheckRegularFont() {
  if (_regularChecked) return;
  _regularChecked = true;
  const std::string name = kDefaultFont;
  // A failed GetFont has already listed the name, so it is not reported a second time here.
  if (std::find(_missingFonts.begin(), _missingFonts.end(), name) != _missingFonts.end()) return;
  for (auto& f : _fonts)
    if (f->Name() == name) return;
  const std::string path = FontPath(name);
  if (!std::filesystem::exists(path)) {
    ReportRegularFontMissing(path);
  } else if (const std::string problem = Font::FileProblem(path); !problem.empty()) {
    Debug::LogError(fmt::format("UiResources: the regular font file {} {}; texts draw nothing", path, problem));
  } else {
    return;
  }
  // Listing the default font as missing makes GetFont return null for it at once, without another
  // attempt or message.
  _missingFonts.push_back(name);
}

Font* UiResources::GetFont(std::string_view name) {
  if (name.empty()) name = kDefaultFont;
  for (auto& f : _fonts)
    if (f->Name() == name) return f.get();
  const bool known = std::find(_missingFonts.begin(), _missingFonts.end(), name) != _missingFonts.end();
  if (!known) {
    std::string path = FontPath(name);
    // The name becomes part of a path, so it has to pass the relative path check before any file
    // is opened.
    if (serialization::IsSafeRelativePath(name) && std::ifstream(path).good()) {
      if (auto font = Font::Load(std::string(name), path, _library, _atlas)) {
        _fonts.push_back(std::move(font));
        // The vector holds pointers to fonts, so the returned address stays valid when later loads
        // make the vector grow.
        return _fonts.back().get();
      }
    } else if (name == kDefaultFont) {
      ReportRegularFontMissing(path);
    } else {
      Debug::LogWarning(fmt::format("UiResources: no font named {}, using {}", name, kDefaultFont));
    }
    _missingFonts.emplace_back(name);
  }
  if (name == kDefaultFont) return nullptr;
  // Recurses one level at most, since the line above has already returned for the default font.
  return GetFont(kDefaultFont);
}

const render::UiTexture& UiResources::SpriteSheet() {
  LoadSheet();
  return _sheet;
}

std::shared_ptr<const Sprite> UiResources::GetSprite(std::string_view name) {
  LoadSheet();
  for (const auto& s : _sprites)
    if (s->name == name) return s;
  if (std::find(_missingSprites.begin(), _missingSprites.end(), name) == _missingSprites.end()) {
    Debug::LogWarning(fmt::format("UiResources: no sprite named {}", name));
    _missingSprites.emplace_back(name);
  }
  return nullptr;
}

void UiResources::LoadSheet() {
  if (_sheetLoaded) return;
  // Set before the attempt, so a broken sheet is reported once and not read again on each sprite
  // lookup.
  _sheetLoaded = true;
  const std::string folder = Application::ContentPath() + "/ui/";
  try {
    serialization::Json j;
    std::string error;
    if (!serialization::ReadJsonFile(folder + "sprites.json", j, &error)) throw std::runtime_error(error);
    const int width = j.at("width").get<int>();
    const int height = j.at("height").get<int>();
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) throw std::runtime_error("bad sheet size");
    const std::string pixelFile = j.at("pixels").get<std::string>();
    if (!serialization::IsSafeRelativePath(pixelFile))
      throw std::runtime_error("pixel file '" + pixelFile + "' is outside the ui folder");
    std::ifstream pixels(folder + pixelFile, std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(pixels)), std::istreambuf_iterator<char>());
    // Four bytes per pixel: a 64 by 32 sheet needs exactly 8192 bytes. The sheet's fields are
    // filled only after this check, so a short file leaves it without pixels.
    if (data.size() != static_cast<std::size_t>(width) * height * 4)
      throw std::runtime_error("pixel file has the wrong size");
    _sheet.width = width;
    _sheet.height = height;
    _sheet.alphaOnly = false;
    _sheet.pixels = std::move(data);
    _sheet.version = 1;
    for (const auto& s : j.at("sprites")) {
      auto sprite = std::make_shared<Sprite>();
      sprite->name = s.at("name").get<std::string>();
      const float x = s.at("x").get<float>(), y = s.at("y").get<float>();
      const float w = s.at("width").get<float>(), h = s.at("height").get<float>();
      sprite->size = {w, h};
      // Each sprite points into this object, so its texture pointer is good only as long as these
      // resources live.
      sprite->texture = &_sheet;
      // Half a texel in from the edges: filtering at the exact edge blends in the neighbour's
      // pixels, which showed as a dark seam on the plain white sprite.
      sprite->uvMin = {(x + 0.5f) / width, (y + 0.5f) / height};
      // On a sheet 100 wide, a sprite at x 10 with width 20 gets u from 0.105 to 0.295.
      sprite->uvMax = {(x + w - 0.5f) / width, (y + h - 0.5f) / height};
      _sprites.push_back(std::move(sprite));
    }
  } catch (const std::exception& e) {
    Debug::LogError(fmt::format("UiResources: sprite sheet not loaded ({}); sprites draw plain", e.what()));
  }
}

}  // namespace engine::ui
