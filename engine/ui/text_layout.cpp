/*
 * Turns a string with inline tags into positioned quads for drawing. Build runs the steps in
 * order: Parse cuts the text into styled byte ranges, Shape turns these into measured items with
 * HarfBuzz, BreakLines groups the items into lines, and Place writes the quads. Each step after
 * Parse reads a member vector filled by an earlier one, so the order is fixed. Parse runs once per
 * Build, while Shape and BreakLines can be repeated at other font sizes, which auto-sizing relies
 * on. Segments hold byte offsets, so Shape must be given the same text that Parse read.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>
#include <hb.h>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_resources.h"

namespace engine::ui {

// Clamping comes first so that no channel can spill into its neighbour's byte. Values are rounded,
// not cut: 0.5 becomes 127.5 and then 128.
std::uint32_t PackColor(const Color& c) {
  auto channel = [](float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<std::uint32_t>(std::lround(v * 255.0f));
  };
  return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

namespace {

// Slot 0 holds the label's own style, so 15 nested tags fit on top of it.
constexpr int kMaxStyleDepth = 16;

// A small fixed stack: nesting deeper than this keeps the innermost style it could hold.
template <class T>
struct StyleStack {
  T values[kMaxStyleDepth];
  int depth = 0;
  void Reset(T base) {
    values[0] = base;
    depth = 1;
  }
  void Push(T v) {
    if (depth < kMaxStyleDepth) values[depth++] = v;
    else values[kMaxStyleDepth - 1] = v;
  }
  // The base entry is never removed, so a closing tag without an opening one changes nothing and
  // Top still has a value to return.
  void Pop() {
    if (depth > 1) --depth;
  }
  // Reset must have run before: with depth 0 this would read in front of the array.
  [[nodiscard]] T Top() const { return values[depth - 1]; }
};

// Succeeds only if the whole text is a number, so "12px" is refused. Use out only when the result
// is true, because a refused text may still have written to it.
bool ParseFloat(std::string_view s, float& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return false;
  // from_chars accepts a minus sign but no plus sign, so "+5" needs this.
  if (s.front() == '+') s.remove_prefix(1);
  auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Takes off outer spaces and then one pair of matching quotes. Spaces inside the quotes stay, and
// so does a lone quote, thanks to the length check.
std::string_view Unquote(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

// Accepts "#" with exactly six or eight hex digits and writes rgba only on success. Colour names
// are refused, so Parse shows such a tag as text.
bool ParseHexColor(std::string_view s, std::uint32_t& rgba) {
  s = Unquote(s);
  if (s.empty() || s.front() != '#') return false;
  s.remove_prefix(1);
  if (s.size() != 6 && s.size() != 8) return false;
  std::uint32_t v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  // Six digits carry no alpha and get full opacity: "#FF8000" becomes 0xFF8000FF.
  rgba = s.size() == 6 ? (v << 8 | 0xFFu) : v;
  return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

TextLayout::TextLayout() : _buffer(hb_buffer_create()) {}
TextLayout::~TextLayout() { hb_buffer_destroy(_buffer); }
// A copy gets a HarfBuzz buffer of its own and takes over no layout. Sharing the pointer would
// make both destructors release the same buffer.
TextLayout::TextLayout(const TextLayout&) : _buffer(hb_buffer_create()) {}
// The target keeps its own buffer and its own layout; nothing is taken from the source.
TextLayout& TextLayout::operator=(const TextLayout&) { return *this; }

void TextLayout::Parse(std::string_view text, const TextStyle& style, UiResources& resources) {
  _segments.clear();
  struct Colour {
    std::uint32_t rgba;
    bool inherit;  // the label's own colour, read when drawn
  };
  // One stack per property, so closing a colour does not touch a size opened inside it. Sizes are
  // kept as factors of the style's font size, voffsets as plain canvas pixels.
  StyleStack<Colour> colors;
  StyleStack<float> sizes;
  StyleStack<float> voffsets;
  const std::uint32_t baseColor = PackColor(style.color);
  colors.Reset({baseColor, true});
  sizes.Reset(1.0f);
  voffsets.Reset(0.0f);

  std::uint32_t runStart = 0;
  // Closes the run of plain text before end with the styles in force now. It must therefore be
  // called before a push or pop, or the text in front of a tag would get the tag's style. It
  // leaves runStart alone; the caller moves it.
  auto flush = [&](std::uint32_t end) {
    if (end > runStart) {
      Segment s;
      s.start = runStart;
      s.length = end - runStart;
      s.rgba = colors.Top().inherit ? baseColor : colors.Top().rgba;
      s.inheritColor = colors.Top().inherit;
      s.sizeScale = sizes.Top();
      s.voffset = voffsets.Top();
      _segments.push_back(s);
    }
  };

  std::uint32_t i = 0;
  const auto n = static_cast<std::uint32_t>(text.size());
  while (i < n) {
    const char c = text[i];
    if (c == '\n') {
      flush(i);
      Segment s;
      // A line break is a segment of its own and keeps the current size, which gives an empty line
      // its height.
      s.start = i;
      s.newline = true;
      s.sizeScale = sizes.Top();
      _segments.push_back(s);
      runStart = ++i;
      continue;
    }
    if (c != '<' || !style.richText) {
      ++i;
      continue;
    }
    const std::size_t close = text.find('>', i + 1);
    // A "<" that is never closed is an ordinary character and stays in the run.
    if (close == std::string_view::npos) {
      ++i;
      continue;
    }
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    bool known = true;
    std::uint32_t rgba = 0;
    float number = 0;
    if (StartsWith(tag, "color=") && ParseHexColor(tag.substr(6), rgba)) {
      flush(i);
      colors.Push({rgba, false});
    } else if (tag == "/color") {
      flush(i);
      colors.Pop();
    } else if (StartsWith(tag, "size=") && !tag.substr(5).empty() && tag.back() == '%' &&
               ParseFloat(tag.substr(5, tag.size() - 6), number) && number > 0) {
      flush(i);
      // The factor refers to the style's size, not to the enclosing tag: 50% inside 50% is still
      // 0.5.
      sizes.Push(number / 100.0f);
    } else if (StartsWith(tag, "size=") && ParseFloat(Unquote(tag.substr(5)), number) && number > 0 &&
               style.fontSize > 0) {
      flush(i);
      // An absolute size becomes a factor as well, so auto-sizing shrinks it along with the rest:
      // 18 in a style of 36 is 0.5, and at a reduced size of 20 it is drawn at 10.
      sizes.Push(number / style.fontSize);
    } else if (tag == "/size") {
      flush(i);
      sizes.Pop();
    } else if (StartsWith(tag, "voffset=") && ParseFloat(Unquote(tag.substr(8)), number)) {
      flush(i);
      voffsets.Push(number);
    } else if (tag == "/voffset") {
      flush(i);
      voffsets.Pop();
    } else if (StartsWith(tag, "sprite name=") || StartsWith(tag, "sprite=")) {
      const std::string_view name = Unquote(tag.substr(tag.find('=') + 1));
      auto sprite = resources.GetSprite(name);
      flush(i);
      // A sprite that is not found leaves no segment, but the tag still counts as known and is not
      // shown as text.
      if (sprite) {
        Segment s;
        s.start = i;
        s.sprite = sprite.get();  // the resources keep it alive for the world's life
        s.rgba = 0xFFFFFFFFu;
        s.sizeScale = sizes.Top();
        s.voffset = voffsets.Top();
        _segments.push_back(s);
      }
    } else {
      known = false;
    }
    if (!known) {
      Debug::LogWarning(fmt::format("Text: unknown tag <{}> shown as text", tag));
      // Moves past the "<" alone and leaves runStart, so the tag stays in the run as text. A valid
      // tag inside it is still found: in "<b <color=#FF0000>" the scan goes on to the second "<".
      ++i;
      continue;
    }
    i = static_cast<std::uint32_t>(close + 1);
    runStart = i;
  }
  // The text after the last tag or line break has nothing behind it to close it.
  flush(n);
}

void TextLayout::Shape(std::string_view text, const TextStyle& style, float size) {
  _items.clear();
  Font* font = style.font;
  // Turns font units into parts of the font size: at 1000 units per em, an advance of 500 is 18
  // pixels at size 36.
  const float perUnit = font ? 1.0f / static_cast<float>(font->UnitsPerEm()) : 0.0f;
  for (const Segment& seg : _segments) {
    const float segSize = size * seg.sizeScale;
    if (seg.newline) {
      Item it;
      it.newline = true;
      it.size = segSize;
      it.cluster = seg.start;
      _items.push_back(it);
      continue;
    }
    if (seg.sprite) {
      Item it;
      it.sprite = seg.sprite;
      it.size = segSize;
      it.voffset = seg.voffset;
      it.rgba = seg.rgba;
      it.cluster = seg.start;
      // A sprite without height counts as square, which avoids dividing by zero.
      const float aspect = seg.sprite->size.y > 0 ? seg.sprite->size.x / seg.sprite->size.y : 1.0f;
      // The sprite is as tall as the font from descender to ascender, the same box that Place
      // draws. Without a font, Place uses 0.8 and -0.2, which also add up to one font size.
      const float height = font ? (font->Ascender() - font->Descender()) * segSize : segSize;
      it.advance = height * aspect;
      _items.push_back(it);
      continue;
    }
    // Without a font, text is left out, but line breaks and sprites still take their place.
    if (!font) continue;
    hb_buffer_clear_contents(_buffer);
    // The whole text is passed with the range to shape, so the clusters that come back are byte
    // offsets into the full text. Each segment is shaped alone, so no ligature or kerning crosses
    // a change of style.
    hb_buffer_add_utf8(_buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(seg.start),
                       static_cast<int>(seg.length));
    // Script and direction are guessed from the buffer's characters, so the text has to be in it
    // already.
    hb_buffer_guess_segment_properties(_buffer);
    hb_shape(font->Shaper(), _buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(_buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(_buffer, &count);
    for (unsigned g = 0; g < count; ++g) {
      Item it;
      // After shaping, HarfBuzz keeps the font's glyph index in codepoint, not the character.
      it.glyphId = infos[g].codepoint;
      it.cluster = infos[g].cluster;
      it.advance = static_cast<float>(pos[g].x_advance) * perUnit * segSize;
      it.xOffset = static_cast<float>(pos[g].x_offset) * perUnit * segSize;
      it.yOffset = static_cast<float>(pos[g].y_offset) * perUnit * segSize;
      it.size = segSize;
      it.voffset = seg.voffset;
      it.rgba = seg.rgba;
      it.inheritColor = seg.inheritColor;
      it.space = it.cluster < text.size() && (text[it.cluster] == ' ' || text[it.cluster] == '\t');
      _items.push_back(it);
    }
  }
}

// Breaks at the last space before the item that would go past maxWidth. With a width of 50 and
// items of 10, "ab cde" overflows at "e": the first line is "ab" with width 20, and the second
// starts at "c" and ends with width 30. A word with no space before it on its line is not split
// and runs over.
void TextLayout::BreakLines(const TextStyle& style, float maxWidth, float size) {
  _lines.clear();
  Line line;
  line.maxSize = 0;
  float x = 0;
  int lastSpace = -1;
  float widthAtSpace = 0;
  auto finish = [&](int end, float width) {
    line.end = end;
    line.width = width;
    // A line without items still needs a height, so it takes the size being tried.
    if (line.maxSize <= 0) line.maxSize = size;
    _lines.push_back(line);
  };
  const int n = static_cast<int>(_items.size());
  for (int i = 0; i < n; ++i) {
    const Item& it = _items[i];
    if (it.newline) {
      if (line.maxSize <= 0) line.maxSize = it.size;
      finish(i, x);
      line = Line{};
      line.begin = i + 1;
      x = 0;
      lastSpace = -1;
      continue;
    }
    if (it.space) {
      lastSpace = i;
      // The width before the space, so the space at a break does not shift centred or
      // right-aligned text.
      widthAtSpace = x;
    } else if (style.wrap && x + it.advance > maxWidth && lastSpace >= line.begin && x > 0) {
      finish(lastSpace, widthAtSpace);
      const int begin = lastSpace + 1;
      line = Line{};
      line.begin = begin;
      x = 0;
      // The items between the space and the current one move to the new line, so their width and
      // largest size are added up again.
      for (int k = begin; k < i; ++k) {
        x += _items[k].advance;
        line.maxSize = std::max(line.maxSize, _items[k].size);
      }
      lastSpace = -1;
    }
    line.maxSize = std::max(line.maxSize, it.size);
    x += it.advance;
  }
  // Runs even without items, so empty text gives one line and a trailing line break gives an empty
  // last one.
  finish(n, x);
}

void TextLayout::Place(const TextStyle& style, Vector2 rectSize, float size) {
  _glyphs.clear();
  Font* font = style.font;
  const float ascender = font ? font->Ascender() : 0.8f;
  const float lineHeight = font ? font->LineHeight() : 1.2f;
  float total = 0, widest = 0;
  for (const Line& l : _lines) {
    total += lineHeight * l.maxSize;
    widest = std::max(widest, l.width);
  }
  _textSize = {widest, total};
  _lineCount = static_cast<int>(_lines.size());
  _fontSizeUsed = size;

  // TextAlignment lists its values row by row, three to a row: Right is 5, which gives column 2
  // and row 1.
  const int column = static_cast<int>(style.alignment) % 3;
  const int row = static_cast<int>(style.alignment) / 3;
  float top = rectSize.y;
  // y points up, so top is the upper edge of the block. A block of 40 in a height of 100 starts at
  // 70 when centred and ends at 30.
  if (row == 1) top = (rectSize.y + total) * 0.5f;
  else if (row == 2) top = total;

  const float scale = style.pixelScale > 0 ? style.pixelScale : 1.0f;
  float lineTop = top;
  for (int li = 0; li < _lineCount; ++li) {
    const Line& l = _lines[li];
    // Mixed sizes share one baseline, set by the largest item so that it fits under the line's
    // top.
    const float baseline = lineTop - ascender * l.maxSize;
    float x = 0;
    if (column == 1) x = (rectSize.x - l.width) * 0.5f;
    else if (column == 2) x = rectSize.x - l.width;
    for (int i = l.begin; i < l.end; ++i) {
      const Item& it = _items[i];
      if (it.newline) continue;
      if (it.sprite) {
        LaidGlyph g;
        const float descender = font ? font->Descender() : -0.2f;
        g.x0 = x;
        g.x1 = x + it.advance;
        g.y0 = baseline + it.voffset + descender * it.size;
        g.y1 = baseline + it.voffset + ascender * it.size;
        g.u0 = it.sprite->uvMin.x;
        g.v0 = it.sprite->uvMin.y;
        g.u1 = it.sprite->uvMax.x;
        g.v1 = it.sprite->uvMax.y;
        g.texture = it.sprite->texture;
        g.rgba = it.rgba;
        g.sprite = it.sprite;
        g.cluster = it.cluster;
        g.line = li;
        _glyphs.push_back(g);
      } else if (!it.space && font) {
        // Glyphs are rasterized at screen size and their measures divided back into canvas pixels:
        // size 18 at scale 2 uses a 36-pixel glyph, and a bitmap 20 wide covers 10. The size is
        // never below one pixel.
        const int pixels = std::max(1, static_cast<int>(std::lround(it.size * scale)));
        const RasterGlyph& r = font->Glyph(it.glyphId, pixels);
        // A glyph without pixels gives no quad, but its advance below still counts.
        if (r.width > 0 && r.height > 0) {
          LaidGlyph g;
          g.x0 = x + it.xOffset + static_cast<float>(r.bearingX) / scale;
          g.x1 = g.x0 + static_cast<float>(r.width) / scale;
          g.y1 = baseline + it.voffset + it.yOffset + static_cast<float>(r.bearingY) / scale;
          g.y0 = g.y1 - static_cast<float>(r.height) / scale;
          g.u0 = r.u0;
          g.v0 = r.v0;
          g.u1 = r.u1;
          g.v1 = r.v1;
          g.texture = nullptr;  // the glyph atlas; filled in by whoever draws
          g.rgba = it.rgba;
          g.inheritColor = it.inheritColor;
          g.glyphId = it.glyphId;
          g.cluster = it.cluster;
          g.line = li;
          _glyphs.push_back(g);
        }
      }
      x += it.advance;
    }
    lineTop -= lineHeight * l.maxSize;
  }
}

void TextLayout::Build(std::string_view text, const TextStyle& style, Vector2 size, UiResources& resources,
                       float fontSizeMin) {
  _built = true;
  Parse(text, style, resources);
  const float maxWidth = size.x;
  float fontSize = style.fontSize > 0 ? style.fontSize : 1.0f;
  // Leaves the items and lines of the candidate behind, so the last call decides what Place will
  // use. It rasterizes no glyphs, so trying sizes does not fill the atlas.
  auto fits = [&](float candidate) {
    Shape(text, style, candidate);
    BreakLines(style, maxWidth, candidate);
    const float lineHeight = style.font ? style.font->LineHeight() : 1.2f;
    float total = 0, widest = 0;
    for (const Line& l : _lines) {
      total += lineHeight * l.maxSize;
      widest = std::max(widest, l.width);
    }
    // The small margin absorbs rounding errors. The width is checked even when wrapping, because a
    // long word can stick out.
    return total <= size.y + 0.01f && widest <= size.x + 0.01f;
  };
  // If the full size fits, neither branch runs, and the layout left by this call is used as it is.
  if (fontSizeMin > 0 && fontSizeMin < fontSize && !fits(fontSize)) {
    // Auto-size: the largest whole size from the minimum up that fits, found by halving.
    int lo = static_cast<int>(std::ceil(fontSizeMin)), hi = static_cast<int>(std::floor(fontSize)) - 1;
    // Stays at the smallest whole size if none fits; the text then runs over. With a minimum of
    // 10, a size of 36 and 20 as the largest fit, the sizes tried are 22, 15, 18, 20 and 21.
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (fits(static_cast<float>(mid))) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    fontSize = std::max(fontSizeMin, static_cast<float>(best));
    // The last size tried may not be the best one, 21 instead of 20 in that case, so the chosen
    // size is laid out again.
    fits(fontSize);
  } else if (fontSizeMin <= 0 || fontSizeMin >= fontSize) {
    Shape(text, style, fontSize);
    BreakLines(style, maxWidth, fontSize);
  }
  // Glyphs drawn for one size may fill the atlas and make it start over; lay out once more then.
  GlyphAtlas& atlas = resources.Atlas();
  const std::uint64_t generation = atlas.Generation();
  Place(style, size, fontSize);
  // A new generation means that coordinates stored earlier in the first pass may point at replaced
  // glyphs. Place starts by clearing the quads, so running it again is enough.
  if (atlas.Generation() != generation) Place(style, size, fontSize);
  for (LaidGlyph& g : _glyphs)
    if (!g.sprite) g.texture = &atlas.Texture();
}

}  // namespace engine::ui
