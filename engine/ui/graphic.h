#pragma once
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class Canvas;

// A picture an image shows: a named rectangle of a texture (none draws plain colour).
struct Sprite {
  std::string name;
  Vector2 size{0.0f};  // pixels
  const render::UiTexture* texture = nullptr;
  Vector2 uvMin{0.0f};  // top-left in the texture
  Vector2 uvMax{1.0f};
};

// Something drawn in an interface rectangle. A raycast target catches the pointer; it does so
// whatever its alpha, as a transparent blocker should.
class Graphic : public Component {
 public:
  [[nodiscard]] const engine::Color& GetColor() const { return _color; }
  void SetColor(const engine::Color& color) { _color = color; }
  [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }

  // The object's rectangle, or none when it has no RectTransform.
  [[nodiscard]] RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }
  [[nodiscard]] Canvas* GetCanvas() const;

  template <class V>
  void VisitFields(V& v) {
    v("_color", _color);
    v("_raycastTarget", _raycastTarget);
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  engine::Color _color = engine::Color::White();
  bool _raycastTarget = true;
};

class Image : public Graphic {
 public:
  ENGINE_CLONEABLE(Image)
  enum class Type : std::uint8_t { Simple, Filled };
  enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left (where the filled arc starts).
  enum class FillOrigin : std::uint8_t { Origin0, Origin1, Origin2, Origin3 };

  [[nodiscard]] const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  [[nodiscard]] Type GetType() const { return _type; }
  void SetType(Type type) { _type = type; }
  [[nodiscard]] FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  [[nodiscard]] FillOrigin GetFillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
  [[nodiscard]] bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
  // How much of a filled image shows, 0 … 1.
  [[nodiscard]] float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }
  // The sprite's own size (0 without a sprite), for layout.
  [[nodiscard]] Vector2 PreferredSize() const { return _sprite ? _sprite->size : Vector2(0.0f); }

  template <class V>
  void VisitFields(V& v) {
    Graphic::VisitFields(v);
    v("_sprite", _spriteName);
    v("_type", _type);
    v("_fillMethod", _fillMethod);
    v("_fillOrigin", _fillOrigin);
    v("_fillClockwise", _fillClockwise);
    v("_fillAmount", _fillAmount);
  }
  // The sprite is named in content and found in the sheet; an unknown name draws plain.
  void OnAfterDeserialize();

 private:
  std::shared_ptr<const Sprite> _sprite;
  std::string _spriteName;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  FillOrigin _fillOrigin = FillOrigin::Origin0;
  bool _fillClockwise = true;
  float _fillAmount = 1.0f;
};

// A text label drawn with the game's fonts: rich-text tags, alignment, word wrap and, when asked,
// a size that shrinks until the text fits. Its layout is kept and redone only when the text, its
// style, its rectangle or the canvas scale change.
class Text : public Graphic {
 public:
  ENGINE_CLONEABLE(Text)
  Text() { SetRaycastTarget(false); }

  [[nodiscard]] const std::string& GetText() const { return _text; }
  // Reuses the text's storage: no allocation once it has held a text this long.
  void SetText(std::string_view text);
  void SetText(const char* text) { SetText(std::string_view(text ? text : "")); }
  void SetText(const std::string& text) { SetText(std::string_view(text)); }
  // Takes `length` characters from `start`, reusing the text's storage: the per-frame HUD
  // writers set labels this way without making strings. Throws for a range outside the array.
  void SetCharArray(const char* chars, int charsLength, int start, int length);
  [[nodiscard]] float FontSize() const { return _fontSize; }
  void SetFontSize(float size);
  [[nodiscard]] bool RichText() const { return _richText; }
  void SetRichText(bool value);
  // A font of content/fonts by file name without ".ttf"; "DejaVuSans" by default.
  [[nodiscard]] const std::string& FontName() const { return _font; }
  void SetFontName(std::string name);
  [[nodiscard]] TextAlignment Alignment() const { return _alignment; }
  void SetAlignment(TextAlignment alignment);
  [[nodiscard]] bool WordWrap() const { return _wordWrap; }
  void SetWordWrap(bool wrap);
  // Auto-size: the size steps down from FontSizeMax to FontSizeMin until the text fits.
  [[nodiscard]] bool AutoSize() const { return _autoSize; }
  void SetAutoSize(bool value);
  [[nodiscard]] float FontSizeMin() const { return _fontSizeMin; }
  [[nodiscard]] float FontSizeMax() const { return _fontSizeMax; }
  void SetFontSizeRange(float min, float max);

  // The layout for the current rectangle and canvas, redone here when something changed.
  const TextLayout& Layout();
  // The same for a rectangle size and canvas scale the caller already knows (the draw pass).
  const TextLayout& Layout(Vector2 rectSize, float canvasScale);
  // Size of the whole text on one line per hard break, and height wrapped at the current width.
  [[nodiscard]] float PreferredWidth();
  [[nodiscard]] float PreferredHeight();
  // How many times the layout was built; tests check the cache with it.
  [[nodiscard]] int LayoutBuilds() const { return _layoutBuilds; }

  template <class V>
  void VisitFields(V& v) {
    Graphic::VisitFields(v);
    v("_text", _text);
    v("_font", _font);
    v("_fontSize", _fontSize);
    v("_richText", _richText);
    v("_alignment", _alignment);
    v("_wordWrap", _wordWrap);
    v("_autoSize", _autoSize);
    v("_fontSizeMin", _fontSizeMin);
    v("_fontSizeMax", _fontSizeMax);
  }
  // A bad alignment in content is logged and falls back to top left.
  void OnAfterDeserialize();

 private:
  void MarkDirty() {
    _dirty = true;
    ++_version;
  }
  void Rebuild(Vector2 size, float scale, bool wrap, TextLayout& into);
  std::string _text;
  std::string _font = "DejaVuSans";
  float _fontSize = 36.0f;
  bool _richText = true;
  TextAlignment _alignment = TextAlignment::TopLeft;
  bool _wordWrap = true;
  bool _autoSize = false;
  float _fontSizeMin = 18.0f;
  float _fontSizeMax = 72.0f;

  TextLayout _layout;
  TextLayout _measure;
  bool _dirty = true;
  Vector2 _layoutSize{-1.0f};
  float _layoutScale = 0.0f;
  std::uint64_t _layoutAtlas = ~0ull;
  int _layoutBuilds = 0;
  std::uint64_t _version = 1;
  std::uint64_t _measureVersion = 0;
  float _measureScale = 0.0f;
  float _measureWidth = 0.0f;
  Vector2 _measured{0.0f};
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::Image, "Engine.UI.Image");
ENGINE_TYPE_NAME(engine::ui::Text, "Engine.UI.Text");
