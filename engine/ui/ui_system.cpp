/*
 * Rebuilds the interface's draw list once a frame, from a hook that runs after the late update.
 * Canvases that registered themselves are filtered and sorted, their layouts are brought up to
 * date, and then each tree is walked from parent to children, turning images and glyphs into
 * vertices, indices and draw commands. Rectangle, mapping, opacity and clip pass down the walk as
 * arguments, while the output list, canvas scale, screen height and current mapping sit in members
 * that must be set before anything is emitted. Later output is painted over earlier output, so the
 * walking order is the drawing order.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine::ui {

namespace {
std::uint32_t Tint(std::uint32_t rgba, float alpha) {
  if (alpha >= 1.0f) return rgba;
  const auto a = static_cast<std::uint32_t>(std::lround(static_cast<float>(rgba & 0xFFu) * Mathf::Clamp01(alpha)));
  return (rgba & 0xFFFFFF00u) | a;
}
}  // namespace

UiSystem::UiSystem(World& world) {
  // The hook refills the same list object each frame, so the renderer needs its address only once.
  _hook = world.AddHook(LoopHook::PostLateUpdate, HookOrder::UiDrawList, [this] { BuildDrawList(_list); });
  // The renderer draws this list over the world in the same frame's render step.
  World::Current().GetExtension<render::RenderSystem>().SetUiDrawList(&_list);
}

UiSystem::~UiSystem() {
  // Detaches only if the renderer still holds this list, so a list set by someone else in the
  // meantime stays in place.
  if (auto* renderer = World::Current().FindExtension<render::RenderSystem>();
      renderer && renderer->GetUiDrawList() == &_list)
    renderer->SetUiDrawList(nullptr);
}

void UiSystem::Add(Canvas* canvas) {
  // Registering a canvas twice has no effect; otherwise its whole tree would be drawn twice.
  for (const auto& c : _canvases)
    if (c.Get() == canvas) return;
  _canvases.emplace_back(canvas);
}

void UiSystem::Remove(Canvas* canvas) {
  // References whose canvas no longer exists are swept out along with the one asked for.
  std::erase_if(_canvases, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
}

void UiSystem::SortCanvases() {
  _sorted.clear();
  for (const auto& ref : _canvases) {
    Canvas* c = ref.Get();
    // Nested canvases are left out because the walk of their root reaches them; listing them here
    // would draw them again.
    if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) _sorted.push_back(c);
  }
  // Insertion sort: stable, in place and without a buffer; a frame has few canvases.
  for (std::size_t i = 1; i < _sorted.size(); ++i) {
    Canvas* c = _sorted[i];
    std::size_t j = i;
    // The strict comparison keeps canvases of equal order as they were registered: orders 5, 1, 5,
    // 0 become 0, 1, 5, 5 with the first 5 still ahead. Higher orders come last and so draw on
    // top.
    for (; j > 0 && _sorted[j - 1]->SortingOrder() > c->SortingOrder(); --j) _sorted[j] = _sorted[j - 1];
    _sorted[j] = c;
  }
}

std::uint32_t UiSystem::KindOf(const Component* c) {
  // The casts run once for each concrete type and the resulting bits are kept, so later components
  // of that type cost a short search. A new kind of component needs its own bit and cast below.
  const std::type_info* type = &typeid(*c);
  for (const auto& [t, kind] : _kinds)
    if (t == type) return kind;
  std::uint32_t kind = kNone;
  if (dynamic_cast<const RectTransform*>(c)) kind |= kRect;
  if (dynamic_cast<const Image*>(c)) kind |= kImage;
  if (dynamic_cast<const Text*>(c)) kind |= kText;
  if (dynamic_cast<const CanvasGroup*>(c)) kind |= kGroup;
  if (dynamic_cast<const RectMask2D*>(c)) kind |= kMask;
  if (dynamic_cast<const Canvas*>(c)) kind |= kCanvas;
  if (dynamic_cast<const LayoutGroup*>(c)) kind |= kLayoutGroup;
  if (dynamic_cast<const ContentSizeFitter*>(c)) kind |= kFitter;
  _kinds.emplace_back(type, kind);
  return kind;
}

// Fitters size their objects from their content, children first; then groups place their
// children, parents first (as LayoutRebuilder does, without a cast per component).
void UiSystem::FitPass(Transform* t) {
  GameObject* go = t->GetGameObject();
  // Checking the object's own flag is enough, because the descent stops at an inactive parent and
  // never gets to its children.
  if (!go->ActiveSelf()) return;
  const int count = t->ChildCount();
  for (int i = 0; i < count; ++i) FitPass(t->GetChild(i));
  for (const auto& c : go->Components())
    if ((KindOf(c.get()) & kFitter) && c->IsEnabled()) static_cast<ContentSizeFitter*>(c.get())->SetLayout();
}

void UiSystem::GroupPass(Transform* t) {
  GameObject* go = t->GetGameObject();
  if (!go->ActiveSelf()) return;
  for (const auto& c : go->Components())
    if ((KindOf(c.get()) & kLayoutGroup) && c->IsEnabled()) {
      static_cast<LayoutGroup*>(c.get())->SetLayout();
      // Only the first enabled group on an object places the children; a second one would
      // overwrite its positions.
      break;
    }
  const int count = t->ChildCount();
  for (int i = 0; i < count; ++i) GroupPass(t->GetChild(i));
}

void UiSystem::UpdateLayout() {
  SortCanvases();
  for (Canvas* c : _sorted) {
    // Sizes must be settled before the groups run, since placing the children depends on them.
    FitPass(c->GetTransform());
    GroupPass(c->GetTransform());
  }
}

void UiSystem::BuildDrawList(render::UiDrawList& out) {
  out.Clear();
  // This also refreshes the sorted canvas list that the loop below goes through.
  UpdateLayout();
  _out = &out;
  _screenHeight = static_cast<float>(Screen::Height());
  for (Canvas* canvas : _sorted) {
    _scale = canvas->ScaleFactor();
    Walk(canvas->GetTransform(), canvas->PixelRect(), Affine{}, 1.0f, Clip{});
  }
  _out = nullptr;
}

render::UiVertex UiSystem::Vertex(float x, float y, float u, float v, std::uint32_t rgba) const {
  // Maps canvas units to pixels and flips y, which grows upwards in the layout and downwards on
  // the screen. With no object scaling, a canvas scale of 2 and a screen 1080 high, the point
  // (100, 50) lands at (200, 980).
  return {(_m.sx * x + _m.tx) * _scale, _screenHeight - (_m.sy * y + _m.ty) * _scale, u, v, rgba};
}

void UiSystem::Walk(Transform* t, const Rect& parentRect, Affine m, float alpha, Clip clip) {
  GameObject* go = t->GetGameObject();
  if (!go->ActiveSelf()) return;
  const RectTransform* rt = nullptr;
  bool rootCanvas = false;
  std::uint32_t kinds = 0;
  // A separate first pass, because a group's opacity must apply to the object's own graphics even
  // when the group comes after them in the component list.
  for (const auto& c : go->Components()) {
    const std::uint32_t kind = KindOf(c.get());
    kinds |= kind;
    if ((kind & kRect) && !rt) rt = static_cast<const RectTransform*>(c.get());
    if (kind & kCanvas) rootCanvas = rootCanvas || static_cast<const Canvas*>(c.get())->IsRootCanvas();
    if ((kind & kGroup) && c->IsEnabled()) {
      const auto* group = static_cast<const CanvasGroup*>(c.get());
      // Opacities multiply down the tree: a group at 0.5 inside another at 0.5 gives 0.25, or 0.5
      // if it ignores its parents.
      alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
    }
  }
  if (alpha <= 0.0f) return;  // a fully faded group draws nothing below it
  Rect rect = parentRect;
  // A root canvas keeps the pixel rectangle it was given, and its own scale is not applied here
  // because the canvas scale factor already is.
  if (rt && !rootCanvas) {
    rect = rt->ComputeRect(parentRect);
    const Vector3& s = t->LocalScale();
    if (s.x != 1.0f || s.y != 1.0f) {
      // Scale about the pivot: p' = pivot + s (p - pivot), then the parent's mapping.
      const Vector2 pivot = rect.min() + rect.size() * rt->Pivot();
      // With the pivot at x 100 and a scale of 2, tx is -100, so 100 stays at 100 and 110 moves to
      // 120.
      const float tx = pivot.x - s.x * pivot.x, ty = pivot.y - s.y * pivot.y;
      m = {m.sx * s.x, m.sy * s.y, m.sx * tx + m.tx, m.sy * ty + m.ty};
    }
    if (s.x == 0.0f || s.y == 0.0f) return;  // squashed flat: nothing to see
  }
  // Vertex reads this member, and walking the children overwrites it. It is therefore set just
  // before this object's own output, while the children receive the local copy.
  _m = m;

  for (const auto& c : go->Components()) {
    // The test is the same in each round, so an object with nothing to draw or mask leaves at the
    // first one.
    if (!(kinds & (kImage | kText | kMask))) break;
    if (!c->IsEnabled()) continue;
    const std::uint32_t kind = KindOf(c.get());
    if (kind & kImage) EmitImage(*static_cast<Image*>(c.get()), rect, alpha, clip);
    else if (kind & kText) EmitText(*static_cast<Text*>(c.get()), rect, alpha, clip);
    else if (kind & kMask) {
      // A mask narrows the clip for components after it on this object and for all children. The
      // clip is a value argument, so siblings are unaffected. Sorting the corners is needed
      // because the y flip, or a negative scale, swaps them.
      const render::UiVertex low = Vertex(rect.xMin(), rect.yMin(), 0, 0, 0);
      const render::UiVertex high = Vertex(rect.xMax(), rect.yMax(), 0, 0, 0);
      const float x0 = std::min(low.x, high.x), x1 = std::max(low.x, high.x);
      const float y0 = std::min(low.y, high.y), y1 = std::max(low.y, high.y);
      if (!clip.active) clip = {true, x0, y0, x1, y1};
      else clip = {true, std::max(clip.x0, x0), std::max(clip.y0, y0), std::min(clip.x1, x1), std::min(clip.y1, y1)};
      // Masks that do not overlap are reduced to zero size: 0 to 100 against 150 to 200 gives 150
      // to 150. A negative width must not get through, because Begin uses -1 to mean no clipping.
      if (clip.x1 < clip.x0) clip.x1 = clip.x0;
      if (clip.y1 < clip.y0) clip.y1 = clip.y0;
    }
  }
  // Children draw after their parent; indices, since a child may not be added or removed here.
  const int count = t->ChildCount();
  for (int i = 0; i < count; ++i) Walk(t->GetChild(i), rect, m, alpha, clip);
}

std::uint32_t UiSystem::Begin(const render::UiTexture* texture, const Clip& clip, std::uint32_t indexCount) {
  render::UiDrawList& out = *_out;
  const std::uint32_t id = texture ? texture->id : 0;
  const float cx = clip.active ? clip.x0 : 0, cy = clip.active ? clip.y0 : 0;
  const float cw = clip.active ? clip.x1 - clip.x0 : -1, ch = clip.active ? clip.y1 - clip.y0 : -1;
  // Output joins the last command only if texture and clip both match. Searching further back
  // would save commands but break the painting order.
  if (out.commands.empty() || out.commands.back().texture != id || out.commands.back().clipX != cx ||
      out.commands.back().clipY != cy || out.commands.back().clipW != cw || out.commands.back().clipH != ch) {
    render::UiDrawCommand cmd;
    cmd.texture = id;
    cmd.firstIndex = static_cast<std::uint32_t>(out.indices.size());
    cmd.clipX = cx;
    cmd.clipY = cy;
    cmd.clipW = cw;
    cmd.clipH = ch;
    out.commands.push_back(cmd);
    if (texture && std::find(out.textures.begin(), out.textures.end(), texture) == out.textures.end())
      out.textures.push_back(texture);
  }
  out.commands.back().indexCount += indexCount;
  // Returns the index of the first vertex to be added, so the caller must call this before adding
  // vertices and then add exactly the number of indices it announced.
  return static_cast<std::uint32_t>(out.vertices.size());
}

void UiSystem::Quad(const render::UiTexture* texture, const Clip& clip, const render::UiVertex (&v)[4]) {
  if (clip.active) {
    // Corners 0 and 2 must be diagonal opposites, as they alone give the bounds. A quad that
    // merely touches the clip's edge is dropped.
    const float minX = std::min(v[0].x, v[2].x), maxX = std::max(v[0].x, v[2].x);
    const float minY = std::min(v[0].y, v[2].y), maxY = std::max(v[0].y, v[2].y);
    if (maxX <= clip.x0 || minX >= clip.x1 || maxY <= clip.y0 || minY >= clip.y1) return;  // clipped away
  }
  const std::uint32_t base = Begin(texture, clip, 6);
  for (const auto& vert : v) _out->vertices.push_back(vert);
  // Two triangles share the diagonal from corner 0 to corner 2: with base 8 the indices are 8, 9,
  // 10 and 8, 10, 11.
  const std::uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  for (std::uint32_t i : idx) _out->indices.push_back(i);
}

void UiSystem::EmitImage(Image& image, const Rect& r, float alpha, const Clip& clip) {
  const std::uint32_t rgba = Tint(PackColor(image.GetColor()), alpha);
  if ((rgba & 0xFFu) == 0) return;
  const Sprite* sprite = image.GetSprite().get();
  const render::UiTexture* texture = sprite ? sprite->texture : nullptr;
  const Vector2 uvMin = sprite && texture ? sprite->uvMin : Vector2(0.0f);
  const Vector2 uvMax = sprite && texture ? sprite->uvMax : Vector2(1.0f);
  // A point at fractions (fx, fy) of the rectangle, fy from the bottom.
  auto at = [&](float fx, float fy) {
    // Position and texture coordinates use the same fractions, so a partial fill uncovers the
    // picture instead of squeezing it. The v coordinate runs the other way, as the sheet's rows
    // start at the top.
    return Vertex(r.x + r.width * fx, r.y + r.height * fy, uvMin.x + (uvMax.x - uvMin.x) * fx,
                  uvMax.y - (uvMax.y - uvMin.y) * fy, rgba);
  };
  float fx0 = 0, fx1 = 1, fy0 = 0, fy1 = 1;
  const float fill = image.FillAmount();
  if (image.GetType() == Image::Type::Filled) {
    if (fill <= 0.0f) return;
    const bool fromFar = image.GetFillOrigin() == Image::FillOrigin::Origin1;
    if (image.GetFillMethod() == Image::FillMethod::Horizontal) {
      if (fromFar) fx0 = 1 - fill;
      else fx1 = fill;
    } else if (image.GetFillMethod() == Image::FillMethod::Vertical) {
      if (fromFar) fy0 = 1 - fill;
      else fy1 = fill;
    } else if (fill < 1.0f) {
      // A fan from the centre over the swept angle, through the corners it passes.
      constexpr float kPi = 3.14159265358979f;
      // Start directions in order are bottom, right, top and left; the mask below keeps the index
      // within the four entries.
      const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
      const float start = starts[static_cast<int>(image.GetFillOrigin()) & 3];
      const float dir = image.FillClockwise() ? -1.0f : 1.0f;
      const float sweep = fill * 2 * kPi;
      auto edge = [&](float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        // Dividing by the larger component pushes the direction out to the border of the
        // rectangle: 45 degrees reaches the corner (1, 1), and 0 degrees the middle of the right
        // side.
        const float m = std::max(std::fabs(c), std::fabs(s));
        return at(0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m);
      };
      const render::UiVertex centre = at(0.5f, 0.5f);
      render::UiVertex prev = edge(start);
      float done = 0;
      while (done < sweep) {
        // Next corner (odd multiple of 45 degrees) along the sweep, or the end.
        const float a = start + dir * done;
        // Starting at -90 degrees and turning counterclockwise, the quotient is -1.5, k is -1 and
        // the corner is at -45. Half a fill then ends its triangles after 45, 135 and 180 degrees.
        const float k = dir > 0 ? std::floor((a - kPi / 4) / (kPi / 2)) + 1 : std::ceil((a - kPi / 4) / (kPi / 2)) - 1;
        float corner = kPi / 4 + k * (kPi / 2);
        float step = std::fabs(corner - a);
        // When rounding finds the corner just reached, a whole quarter turn is taken instead, so
        // the loop keeps advancing.
        if (step < 1e-5f) step = kPi / 2;
        const float next = std::min(sweep, done + step);
        const render::UiVertex p = edge(start + dir * next);
        const std::uint32_t base = Begin(texture, clip, 3);
        _out->vertices.push_back(centre);
        _out->vertices.push_back(prev);
        _out->vertices.push_back(p);
        _out->indices.push_back(base);
        _out->indices.push_back(base + 1);
        _out->indices.push_back(base + 2);
        prev = p;
        done = next;
      }
      return;
    }
  }
  const render::UiVertex v[4] = {at(fx0, fy1), at(fx1, fy1), at(fx1, fy0), at(fx0, fy0)};
  Quad(texture, clip, v);
}

void UiSystem::EmitText(Text& text, const Rect& r, float alpha, const Clip& clip) {
  if (text.GetText().empty()) return;
  const TextLayout& layout = text.Layout(r.size(), _scale);
  const std::uint32_t own = PackColor(text.GetColor());
  const float ownAlpha = text.GetColor().a;
  for (const LaidGlyph& g : layout.Glyphs()) {
    // The text's own colour already contains its alpha, so an inheriting glyph takes only the
    // group's opacity. A glyph with its own colour needs both: 255 with 0.5 and 0.5 becomes 64.
    const std::uint32_t rgba = Tint(g.inheritColor ? own : g.rgba, g.inheritColor ? alpha : alpha * ownAlpha);
    // Glyph positions are relative to the rectangle's lower left corner and still in canvas units;
    // Vertex applies the scale.
    const float x0 = r.x + g.x0, x1 = r.x + g.x1, y0 = r.y + g.y0, y1 = r.y + g.y1;
    const render::UiVertex v[4] = {Vertex(x0, y1, g.u0, g.v0, rgba), Vertex(x1, y1, g.u1, g.v0, rgba),
                                   Vertex(x1, y0, g.u1, g.v1, rgba), Vertex(x0, y0, g.u0, g.v1, rgba)};
    Quad(g.texture, clip, v);
  }
}

}  // namespace engine::ui
