#pragma once
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Canvas;

// A picture an image shows; headless, so only its name and size.
struct Sprite {
  std::string name;
  Vector2 size{0.0f};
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

  [[nodiscard]] const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
  // How much of a filled image shows, 0 … 1.
  [[nodiscard]] float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

  template <class V>
  void VisitFields(V& v) {
    Graphic::VisitFields(v);
    v("_fillAmount", _fillAmount);
  }
  void OnAfterDeserialize() { _fillAmount = Mathf::Clamp01(_fillAmount); }

 private:
  std::shared_ptr<const Sprite> _sprite;
  float _fillAmount = 1.0f;
};

// A text label; glyphs are not drawn yet, the content and style are kept for the screens.
class Text : public Graphic {
 public:
  ENGINE_CLONEABLE(Text)
  Text() { SetRaycastTarget(false); }

  [[nodiscard]] const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  // Takes `length` characters from `start`, reusing the text's storage: the per-frame HUD
  // writers set labels this way without making strings. Throws for a range outside the array.
  void SetCharArray(const char* chars, int charsLength, int start, int length);
  [[nodiscard]] float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  [[nodiscard]] bool RichText() const { return _richText; }
  void SetRichText(bool value) { _richText = value; }

  template <class V>
  void VisitFields(V& v) {
    Graphic::VisitFields(v);
    v("_text", _text);
    v("_fontSize", _fontSize);
    v("_richText", _richText);
  }

 private:
  std::string _text;
  float _fontSize = 36.0f;
  bool _richText = true;
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::Image, "Engine.UI.Image");
ENGINE_TYPE_NAME(engine::ui::Text, "Engine.UI.Text");
