/*
 * Checks and opens font files, draws their glyphs with FreeType on first request and packs the
 * coverage into an alpha-only texture. A request goes from the cache in Glyph to Rasterise, which
 * reserves an atlas slot, copies the bitmap in and returns its texture coordinates. Fonts hold the
 * atlas by reference, so it must outlive them. Its generation number keeps them in step: a font
 * whose stored number differs drops its cached glyphs before looking anything up.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/core/log.h"

namespace engine::ui {

GlyphAtlas::GlyphAtlas(std::uint32_t textureId) {
  _texture.id = textureId;
  _texture.width = kSize;
  _texture.height = kSize;
  _texture.alphaOnly = true;
  _texture.version = 1;
  _texture.pixels.assign(static_cast<std::size_t>(kSize) * kSize, 0);
}

// Fills shelves left to right and opens a new one below the tallest slot so far. With _shelfX at
// 1000, a width of 23 still fits (1000 + 23 + 1 = 1024), while 24 starts the next shelf at x 1.
// Sizes above 1022 are refused first, before the shelf position changes.
bool GlyphAtlas::Allocate(int width, int height, Slot& slot) {
  if (width + 2 > kSize || height + 2 > kSize) return false;
  if (_shelfX + width + 1 > kSize) {
    _shelfY += _shelfHeight + 1;
    _shelfX = 1;
    _shelfHeight = 0;
  }
  if (_shelfY + height + 1 > kSize) return false;
  slot = {_shelfX, _shelfY, width, height};
  _shelfX += width + 1;
  if (height > _shelfHeight) _shelfHeight = height;
  return true;
}

// Source rows lie pitch bytes apart, atlas rows kSize apart, so each row is copied separately.
void GlyphAtlas::Blit(const Slot& slot, const std::uint8_t* rows, int pitch) {
  for (int row = 0; row < slot.height; ++row)
    std::memcpy(&_texture.pixels[static_cast<std::size_t>(slot.y + row) * kSize + slot.x], rows + row * pitch,
                static_cast<std::size_t>(slot.width));
  ++_texture.version;
}

// Voids every slot handed out before. Blit moves only the version on; the generation moves here
// alone, as the sign that stored coordinates no longer hold.
void GlyphAtlas::Reset() {
  std::fill(_texture.pixels.begin(), _texture.pixels.end(), 0);
  _shelfX = _shelfY = 1;
  _shelfHeight = 0;
  ++_texture.version;
  ++_generation;
}

std::string Font::FileProblem(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be read";
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  auto readU32 = [&in](std::uint32_t& v) {
    unsigned char b[4];
    if (!in.read(reinterpret_cast<char*>(b), 4)) return false;
    // Font files store numbers high byte first, whatever the machine's own order.
    v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    return true;
  };
  std::uint32_t version = 0, counts = 0;
  if (!readU32(version) || !readU32(counts)) return "is cut short (no table directory)";
  // TrueType, Apple TrueType and OpenType with CFF outlines; a collection is left to FreeType.
  if (version == 0x74746366u) return {};
  if (version != 0x00010000u && version != 0x74727565u && version != 0x4F54544Fu) return "is not a font file";
  // The table count is the upper half of this word. The records start at byte 12 and take 16 bytes
  // each.
  const std::uint32_t tables = counts >> 16;
  in.seekg(12);
  for (std::uint32_t i = 0; i < tables; ++i) {
    std::uint32_t tag = 0, checksum = 0, offset = 0, length = 0;
    if (!readU32(tag) || !readU32(checksum) || !readU32(offset) || !readU32(length))
      return "is cut short (in its table directory)";
    // Added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass the test.
    if (std::uint64_t{offset} + length > size) {
      const char name[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                            static_cast<char>(tag), 0};
      return fmt::format("is cut short (its {} table ends at byte {}, the file at {})", name,
                         std::uint64_t{offset} + length, size);
    }
  }
  return {};
}

std::unique_ptr<Font> Font::Load(const std::string& name, const std::string& path, FT_LibraryRec_* library,
                                 GlyphAtlas& atlas) {
  // FreeType opens a file cut short and then draws nothing of the glyphs past the cut, silently.
  if (const std::string problem = FileProblem(path); !problem.empty()) {
    Debug::LogError(fmt::format("Font: the font file {} {}; it is not used", path, problem));
    return nullptr;
  }
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    Debug::LogError(fmt::format("Font: cannot read font file {}", path));
    return nullptr;
  }
  // HarfBuzz reads the file on its own and shapes in font units, so the pixel sizes FreeType
  // draws at never change the advances.
  hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
  hb_face_t* hbFace = hb_face_create(blob, 0);
  // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face,
  // so only hbFont remains to be released.
  hb_blob_destroy(blob);
  hb_font_t* hbFont = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  hb_font_set_scale(hbFont, static_cast<int>(face->units_per_EM), static_cast<int>(face->units_per_EM));
  return std::unique_ptr<Font>(new Font(name, face, hbFont, atlas));
}

// Takes ownership of both handles. Metrics become fractions of an em, so an ascender of 800 in
// 1000 units gives 0.8; zero units fall back to 2048 to keep the divisions valid.
Font::Font(std::string name, FT_FaceRec_* face, hb_font_t* hbFont, GlyphAtlas& atlas)
    : _name(std::move(name)), _face(face), _hbFont(hbFont), _atlas(atlas), _atlasGeneration(atlas.Generation()) {
  _unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
  const float em = static_cast<float>(_unitsPerEm);
  _ascender = static_cast<float>(face->ascender) / em;
  _descender = static_cast<float>(face->descender) / em;
  _lineHeight = static_cast<float>(face->height) / em;
}

Font::~Font() {
  hb_font_destroy(_hbFont);
  FT_Done_Face(_face);
}

namespace {
// Size in the upper 32 bits, glyph in the lower, so one glyph at two sizes gets two entries.
constexpr std::uint64_t GlyphKey(std::uint32_t glyphId, int pixelSize) {
  return (static_cast<std::uint64_t>(pixelSize) << 32) | glyphId;
}
}  // namespace

// The returned reference holds until the cache is cleared, which a later call can do when the
// atlas has started over.
const RasterGlyph& Font::Glyph(std::uint32_t glyphId, int pixelSize) {
  if (_atlasGeneration != _atlas.Generation()) {
    _glyphs.clear();
    _sizesWithNumbers.clear();
    _atlasGeneration = _atlas.Generation();
  }
  const std::uint64_t key = GlyphKey(glyphId, pixelSize);
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  if (std::find(_sizesWithNumbers.begin(), _sizesWithNumbers.end(), pixelSize) == _sizesWithNumbers.end()) {
    AddNumberGlyphs(pixelSize);
    // The glyph asked for may be one of the digits or signs just drawn.
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  }
  const RasterGlyph g = Rasterise(glyphId, pixelSize);
  return _glyphs.emplace(key, g).first->second;
}

void Font::AddNumberGlyphs(int pixelSize) {
  _sizesWithNumbers.push_back(pixelSize);
  const std::uint64_t generation = _atlas.Generation();
  for (const char c : std::string_view("0123456789.,:/%+-")) {
    const std::uint32_t id = FT_Get_Char_Index(_face, static_cast<FT_ULong>(c));
    // Index 0 means the font has no glyph for the character.
    if (id == 0 || _glyphs.contains(GlyphKey(id, pixelSize))) continue;
    const RasterGlyph g = Rasterise(id, pixelSize);
    // A full atlas started over while drawing them: what was added so far is gone with it.
    if (_atlas.Generation() != generation) return;
    _glyphs.emplace(GlyphKey(id, pixelSize), g);
  }
}

RasterGlyph Font::Rasterise(std::uint32_t glyphId, int pixelSize) {
  RasterGlyph g;
  // The face keeps its last size, so it is set again only on a change.
  if (_currentPixelSize != pixelSize) {
    FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixelSize));
    _currentPixelSize = pixelSize;
  }
  // On failure the glyph stays all zero, and Glyph caches it like any other, so it is not retried
  // while that entry lasts.
  if (FT_Load_Glyph(_face, glyphId, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_Bitmap& bm = _face->glyph->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.bearingX = _face->glyph->bitmap_left;
    g.bearingY = _face->glyph->bitmap_top;
    // Blank glyphs such as a space take no slot.
    if (g.width > 0 && g.height > 0) {
      GlyphAtlas::Slot slot;
      if (!_atlas.Allocate(g.width, g.height, slot)) {
        // Full: start over. Texts laid out against the old atlas see its generation move on.
        Debug::LogWarning("GlyphAtlas: full, starting over");
        _atlas.Reset();
        _glyphs.clear();
        _sizesWithNumbers.clear();
        // Without this the next Glyph call would see a foreign generation and throw away the glyph
        // being drawn now.
        _atlasGeneration = _atlas.Generation();
        // A glyph too large even for an empty atlas gets zero size and is not copied.
        if (!_atlas.Allocate(g.width, g.height, slot)) g.width = g.height = 0;
      }
      if (g.width > 0) {
        _atlas.Blit(slot, bm.buffer, bm.pitch);
        const float size = static_cast<float>(GlyphAtlas::kSize);
        g.u0 = static_cast<float>(slot.x) / size;
        g.v0 = static_cast<float>(slot.y) / size;
        g.u1 = static_cast<float>(slot.x + slot.width) / size;
        g.v1 = static_cast<float>(slot.y + slot.height) / size;
      }
    }
  }
  return g;
}

}  // namespace engine::ui
