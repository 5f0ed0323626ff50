/*
 * Holds the data behind drawn images and labels, and turns a label's text and style into a
 * laid-out form on demand. The label setters here only record a change through MarkDirty; the work
 * waits until Layout or a Preferred call needs it. Drawing and measuring keep separate layouts,
 * both filled by Rebuild, so asking for a preferred size leaves the drawn layout alone. Fonts,
 * sprites and the atlas come from the current world's UiResources.
 */
#include "engine/ui/graphic.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_resources.h"
#include "engine/core/world.h"

namespace engine::ui {

// Null when no parent holds a canvas; the text methods below then lay out at scale 1.
Canvas* Graphic::GetCanvas() const {
  Canvas* c = GetComponentInParent<Canvas>(true);
  return c ? c->RootCanvas() : nullptr;
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  _sprite = std::move(sprite);
  // Read from the member, since the parameter has been moved from. VisitFields stores this name
  // rather than the pointer, so the two must change together.
  _spriteName = _sprite ? _sprite->name : std::string();
}

void Image::OnAfterDeserialize() {
  // Loading writes the fields directly and bypasses SetFillAmount, so its 0 to 1 range is restored
  // here.
  _fillAmount = Mathf::Clamp01(_fillAmount);
  // An enum over a byte can hold values with no enumerator. One bad value resets all three,
  // because an origin has meaning only together with its fill method.
  if (static_cast<int>(_type) > static_cast<int>(Type::Filled) ||
      static_cast<int>(_fillMethod) > static_cast<int>(FillMethod::Radial360) ||
      static_cast<int>(_fillOrigin) > static_cast<int>(FillOrigin::Origin3)) {
    Debug::LogWarning(fmt::format("Image: unknown image type, fill method or origin ({}, {}, {}); drawing it whole",
                                  static_cast<int>(_type), static_cast<int>(_fillMethod),
                                  static_cast<int>(_fillOrigin)));
    _type = Type::Simple;
    _fillMethod = FillMethod::Radial360;
    _fillOrigin = FillOrigin::Origin0;
  }
  _sprite = _spriteName.empty() ? nullptr : World::Current().GetExtension<UiResources>().GetSprite(_spriteName);
}

void Text::OnAfterDeserialize() {
  if (static_cast<int>(_alignment) > static_cast<int>(TextAlignment::BottomRight)) {
    Debug::LogWarning(fmt::format("Text: unknown alignment {}, using top left", static_cast<int>(_alignment)));
    _alignment = TextAlignment::TopLeft;
  }
  if (_fontSizeMin > _fontSizeMax) std::swap(_fontSizeMin, _fontSizeMax);
  // Loaded fields bypass the setters, so both caches are told here that they are stale.
  MarkDirty();
}

void Text::SetText(std::string_view text) {
  if (text == _text) return;
  _text.assign(text.data(), text.size());
  MarkDirty();
}

void Text::SetCharArray(const char* chars, int charsLength, int start, int length) {
  if (!chars && length > 0) throw ArgumentError("SetCharArray: no characters");
  // The negative checks come first, so the subtraction cannot overflow as start + length could.
  // With 10 characters, start 8 and length 3, 8 > 7 throws.
  if (start < 0 || length < 0 || charsLength < 0 || start > charsLength - length)
    throw ArgumentError("SetCharArray: the range lies outside the array");
  SetText(std::string_view(chars ? chars + start : "", static_cast<std::size_t>(length)));
}

void Text::SetFontSize(float size) {
  if (size == _fontSize) return;
  _fontSize = size;
  MarkDirty();
}
void Text::SetRichText(bool value) {
  if (value == _richText) return;
  _richText = value;
  MarkDirty();
}
void Text::SetFontName(std::string name) {
  if (name == _font) return;
  _font = std::move(name);
  MarkDirty();
}
void Text::SetAlignment(TextAlignment alignment) {
  if (alignment == _alignment) return;
  _alignment = alignment;
  MarkDirty();
}
void Text::SetWordWrap(bool wrap) {
  if (wrap == _wordWrap) return;
  _wordWrap = wrap;
  MarkDirty();
}
void Text::SetAutoSize(bool value) {
  if (value == _autoSize) return;
  _autoSize = value;
  MarkDirty();
}
void Text::SetFontSizeRange(float min, float max) {
  if (min > max) std::swap(min, max);
  _fontSizeMin = min;
  _fontSizeMax = max;
  MarkDirty();
}

// Shared by drawing and measuring, which differ in size, wrap and target. With auto-size on, the
// maximum is the starting size and the minimum goes along as the lower limit; otherwise -1 goes in
// its place.
void Text::Rebuild(Vector2 size, float scale, bool wrap, TextLayout& into) {
  UiResources& resources = World::Current().GetExtension<UiResources>();
  TextStyle style;
  style.font = resources.GetFont(_font);
  style.fontSize = _autoSize ? _fontSizeMax : _fontSize;
  style.color = GetColor();
  style.alignment = _alignment;
  style.wrap = wrap;
  style.richText = _richText;
  style.pixelScale = scale;
  into.Build(_text, style, size, resources, _autoSize ? _fontSizeMin : -1.0f);
}

const TextLayout& Text::Layout() {
  const RectTransform* rt = GetRectTransform();
  const Canvas* canvas = GetCanvas();
  return Layout(rt ? rt->CanvasRect().size() : Vector2(0.0f), canvas ? canvas->ScaleFactor() : 1.0f);
}

const TextLayout& Text::Layout(Vector2 size, float scale) {
  const std::uint64_t atlas = World::Current().GetExtension<UiResources>().Atlas().Generation();
  if (_dirty || !_layout.Built() || size != _layoutSize || scale != _layoutScale || atlas != _layoutAtlas) {
    Rebuild(size, scale, _wordWrap, _layout);
    _dirty = false;
    _layoutSize = size;
    _layoutScale = scale;
    // Read again after the build: if building moved the generation on, the earlier value would
    // force another rebuild on the next call.
    _layoutAtlas = World::Current().GetExtension<UiResources>().Atlas().Generation();
    ++_layoutBuilds;
  }
  return _layout;
}

float Text::PreferredWidth() {
  const Canvas* canvas = GetCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  if (_measureVersion != _version || _measureScale != scale || _measureWidth != -1.0f) {
    // The huge width with wrapping off leaves hard breaks as the only line ends. Width -1 is the
    // cache key for this unwrapped measurement, telling it apart from those made by
    // PreferredHeight.
    Rebuild({1e9f, 1e9f}, scale, false, _measure);
    _measureVersion = _version;
    _measureScale = scale;
    _measureWidth = -1.0f;
    _measured = _measure.TextSize();
  }
  return _measured.x;
}

float Text::PreferredHeight() {
  const RectTransform* rt = GetRectTransform();
  const Canvas* canvas = GetCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // Only a wrapping label's height depends on its rectangle, so without wrapping a resize does not
  // cause a new measurement.
  const float width = rt && _wordWrap ? rt->CanvasRect().width : 1e9f;
  if (_measureVersion != _version || _measureScale != scale || _measureWidth != width) {
    Rebuild({width, 1e9f}, scale, _wordWrap, _measure);
    _measureVersion = _version;
    _measureScale = scale;
    _measureWidth = width;
    _measured = _measure.TextSize();
  }
  return _measured.y;
}

}  // namespace engine::ui
