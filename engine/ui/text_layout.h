#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/ui_draw_list.h"

struct hb_buffer_t;

namespace engine::ui {

class Font;
struct Sprite;
class UiResources;

// Where a text block sits in its rectangle.
enum class TextAlignment : std::uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

// 0xRRGGBBAA from a colour (each channel clamped to 0..1).
std::uint32_t PackColor(const Color& c);

struct TextStyle {
  Font* font = nullptr;
  float fontSize = 36.0f;  // canvas pixels
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::TopLeft;
  bool wrap = true;
  bool richText = true;
  float pixelScale = 1.0f;  // screen pixels per canvas pixel, the size glyphs are drawn at
};

// One quad of a laid-out text, in canvas pixels from the rectangle's lower-left corner, y up.
struct LaidGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the top row
  // The colour when laid out; a glyph that inherits draws with the label's current colour,
  // the others (colour tags, sprites) with their own and the label's alpha.
  std::uint32_t rgba = 0xFFFFFFFFu;
  bool inheritColor = false;
  const render::UiTexture* texture = nullptr;
  std::uint32_t glyphId = 0;       // the font's glyph, 0 for a sprite
  std::uint32_t cluster = 0;       // byte offset of the character in the text
  const Sprite* sprite = nullptr;  // an inline sprite, else none
  int line = 0;
};

// Rich text read into styled pieces, shaped with HarfBuzz, broken into lines and placed in a
// rectangle. Keeps its buffers between builds, so building again allocates nothing once they
// have grown.
class TextLayout {
 public:
  TextLayout();
  ~TextLayout();
  TextLayout(const TextLayout&);
  TextLayout& operator=(const TextLayout&);

  // Lays out `text` in a rectangle of `size`. `fontSizeMin` below the style's size shrinks the
  // text in steps of one until it fits (auto-size). Unknown tags are logged and shown as text.
  void Build(std::string_view text, const TextStyle& style, Vector2 size, UiResources& resources,
             float fontSizeMin = -1.0f);

  [[nodiscard]] const std::vector<LaidGlyph>& Glyphs() const { return _glyphs; }
  [[nodiscard]] int LineCount() const { return _lineCount; }
  // The widest line and the height of all lines, in canvas pixels.
  [[nodiscard]] Vector2 TextSize() const { return _textSize; }
  [[nodiscard]] float FontSizeUsed() const { return _fontSizeUsed; }
  // False until the first Build (a copy starts unbuilt).
  [[nodiscard]] bool Built() const { return _built; }

 private:
  struct Segment {
    std::uint32_t start = 0, length = 0;
    std::uint32_t rgba = 0;
    float sizeScale = 1.0f;
    float voffset = 0.0f;
    const Sprite* sprite = nullptr;
    bool newline = false;
    bool inheritColor = false;
  };
  struct Item {
    std::uint32_t glyphId = 0;
    std::uint32_t cluster = 0;
    float advance = 0, xOffset = 0, yOffset = 0;
    float size = 0, voffset = 0;
    std::uint32_t rgba = 0;
    const Sprite* sprite = nullptr;
    bool space = false, newline = false;
    bool inheritColor = false;
  };
  struct Line {
    int begin = 0, end = 0;
    float width = 0, maxSize = 0;
  };
  void Parse(std::string_view text, const TextStyle& style, UiResources& resources);
  void Shape(std::string_view text, const TextStyle& style, float size);
  void BreakLines(const TextStyle& style, float maxWidth, float size);
  void Place(const TextStyle& style, Vector2 rectSize, float size);

  hb_buffer_t* _buffer = nullptr;
  std::vector<Segment> _segments;
  std::vector<Item> _items;
  std::vector<Line> _lines;
  std::vector<LaidGlyph> _glyphs;
  int _lineCount = 0;
  Vector2 _textSize{0.0f};
  float _fontSizeUsed = 0.0f;
  bool _built = false;
};

}  // namespace engine::ui
