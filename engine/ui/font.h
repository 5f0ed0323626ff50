#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/ui_draw_list.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace engine::ui {

// Glyph coverage of every font, packed in rows into one alpha-only texture. When it is full it
// starts over (and its generation moves on, so texts lay themselves out again).
class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;
  explicit GlyphAtlas(std::uint32_t textureId);

  struct Slot {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // A free rectangle of that size (1 pixel of padding around it), or false when full.
  bool Allocate(int width, int height, Slot& slot);
  void Blit(const Slot& slot, const std::uint8_t* rows, int pitch);
  void Reset();

  [[nodiscard]] const render::UiTexture& Texture() const { return _texture; }
  [[nodiscard]] std::uint64_t Generation() const { return _generation; }

 private:
  render::UiTexture _texture;
  int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
  std::uint64_t _generation = 0;
};

// A glyph drawn at one pixel size: where it sits in the atlas and how it sits on the pen.
struct RasterGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;       // pixels
  int bearingX = 0, bearingY = 0;  // from the pen to the top-left, pixels, y up
};

// One font file: HarfBuzz shapes with it (in font units), FreeType draws its glyphs.
class Font {
 public:
  // Null and a log line when the file cannot be read or is cut short.
  static std::unique_ptr<Font> Load(const std::string& name, const std::string& path, FT_LibraryRec_* library,
                                    GlyphAtlas& atlas);
  // What is wrong with a font file, or empty when it can be used: unreadable, not a font, or cut
  // short (a table of its directory ends past the end of the file). Reads only the directory.
  [[nodiscard]] static std::string FileProblem(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] hb_font_t* Shaper() const { return _hbFont; }
  [[nodiscard]] int UnitsPerEm() const { return _unitsPerEm; }
  // Line metrics in ems (ascender positive, descender negative).
  [[nodiscard]] float Ascender() const { return _ascender; }
  [[nodiscard]] float Descender() const { return _descender; }
  [[nodiscard]] float LineHeight() const { return _lineHeight; }

  // The glyph at a pixel size, drawn into the atlas the first time it is asked for. The first
  // glyph of a size brings the digits and number signs of that size with it, so a counter that
  // shows a new digit later (a clock, a speed) draws nothing new and allocates nothing.
  const RasterGlyph& Glyph(std::uint32_t glyphId, int pixelSize);

 private:
  Font(std::string name, FT_FaceRec_* face, hb_font_t* hbFont, GlyphAtlas& atlas);
  std::string _name;
  FT_FaceRec_* _face = nullptr;
  hb_font_t* _hbFont = nullptr;
  GlyphAtlas& _atlas;
  std::uint64_t _atlasGeneration = 0;
  int _unitsPerEm = 2048;
  float _ascender = 0.8f, _descender = -0.2f, _lineHeight = 1.2f;
  int _currentPixelSize = 0;
  RasterGlyph Rasterise(std::uint32_t glyphId, int pixelSize);
  void AddNumberGlyphs(int pixelSize);
  std::unordered_map<std::uint64_t, RasterGlyph> _glyphs;
  std::vector<int> _sizesWithNumbers;  // sizes whose digits are in the atlas
};

}  // namespace engine::ui
