/*
 * Turns the renderers, lights, detail groups, volumes and probes registered with a world into one
 * frame of backend calls. RenderFrame builds a view, lets the detail groups choose levels, expands
 * the drawn renderers into pooled items, sorts pointers to those items and gathers equal ones into
 * batches. Probe capture, the shadow pass and the main pass then work from that one sorted order,
 * so the sort and BuildBatches have to come before them. Pointers into the item pool and batch
 * indexes hold for a single frame. Materials are owned here too, and destroyed ones are freed by a
 * separate end-of-frame hook.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_features.h"
#include "engine/render/shadow_cascades.h"
#include "engine/render/ui_draw_list.h"

namespace engine::render {
namespace {

const int kColorId = Shader::PropertyToID("_Color");
const int kMainTexId = Shader::PropertyToID("_MainTex");

// Null means there is nothing to look through: items then all get distance 0, and only queue and
// registration order sort them.
camera::Camera* ViewCamera() {
  if (camera::Camera* main = camera::Camera::Main()) return main;
  if (auto* rig = World::Current().FindExtension<camera::CameraRig>())
    if (!rig->Cameras().empty()) return rig->Cameras().front();
  return nullptr;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : _world(&world), _backend(std::make_unique<NullRenderBackend>()) {
  _plainMaterial.SetColor(kColorId, Color::White());
  // The hooks live as long as the world, and so does this system.
  _world->AddHook(LoopHook::Render, HookOrder::Render, [this] { RenderFrame(); });
  // Freeing waits for the end of the frame because items and draw calls hold raw material pointers
  // while the frame is drawn.
  _world->AddHook(LoopHook::EndOfFrame, HookOrder::Render, [this] { FreeDestroyedMaterials(); });
}

RenderSystem::~RenderSystem() {
  // Renderers still enabled must not report to a system that is gone.
  for (Renderer* renderer : _renderers) renderer->_registration.Reset();
}

// Passing null installs the null backend, so _backend can be dereferenced everywhere here without
// a check.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  _backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

namespace {

// Takes one entry out of an unordered list in constant time; `index` names where each entry
// stands and is kept true for the one moved into the gap.
template <class IndexOf>
void SwapOut(std::vector<Renderer*>& list, int at, IndexOf index) {
  // With [A, B, C] and at = 0, C moves into slot 0, its index becomes 0 and the list ends as [C,
  // B]. The removed entry's own index is left as it was; the caller resets it.
  const auto slot = static_cast<std::size_t>(at);
  if (slot + 1 != list.size()) {
    list[slot] = list.back();
    index(list[slot]) = at;
  }
  list.pop_back();
}

}  // namespace

// Adding twice to the same system does nothing, and a renderer registered with another system
// leaves that one first, so its indexes refer to one system's lists at a time.
void RenderSystem::Add(Renderer* renderer) {
  Renderer::Registration& r = renderer->_registration;
  if (r.system == this) return;
  if (r.system) r.system->Remove(renderer);
  r.system = this;
  // SwapOut shuffles the lists, so their order can't break ties between draws; this number does. A
  // renderer switched off and on again gets a new one and moves behind the others.
  r.sequence = ++_nextSequence;
  r.listed = static_cast<int>(_renderers.size());
  _renderers.push_back(renderer);
  // Starts as not drawn, so LodHiddenChanged appends the renderer to _drawn unless it is hidden
  // already.
  r.drawn = -1;
  LodHiddenChanged(renderer);
}

// Reset comes last because both swaps still need the indexes it clears.
void RenderSystem::Remove(Renderer* renderer) {
  Renderer::Registration& r = renderer->_registration;
  if (r.system != this) return;
  SwapOut(_renderers, r.listed, [](Renderer* moved) -> int& { return moved->_registration.listed; });
  if (r.drawn >= 0) SwapOut(_drawn, r.drawn, [](Renderer* moved) -> int& { return moved->_registration.drawn; });
  r.Reset();
}

// Compares the hidden flag with actual membership of _drawn, so calling it again without a change
// does nothing.
void RenderSystem::LodHiddenChanged(Renderer* renderer) {
  Renderer::Registration& r = renderer->_registration;
  if (renderer->IsLodHidden() && r.drawn >= 0) {
    SwapOut(_drawn, r.drawn, [](Renderer* moved) -> int& { return moved->_registration.drawn; });
    r.drawn = -1;
  } else if (!renderer->IsLodHidden() && r.drawn < 0) {
    r.drawn = static_cast<int>(_drawn.size());
    _drawn.push_back(renderer);
  }
}

// Sequence first, then slot: (5, 1) comes before (7, 0). No two items of a frame share both
// numbers, so sorts that end here give the same result every time.
bool RenderSystem::Earlier(const Item* a, const Item* b) {
  if (a->order != b->order) return a->order < b->order;
  return a->call.materialIndex < b->call.materialIndex;
}

void RenderSystem::Add(Light* light) {
  if (std::find(_lights.begin(), _lights.end(), light) == _lights.end()) _lights.push_back(light);
}

// Erasing keeps the remaining lights in order, which matters because MakeView uses the first one.
void RenderSystem::Remove(Light* light) { std::erase(_lights, light); }

void RenderSystem::Add(LODGroup* group) {
  for (const LodEntry& e : _lodGroups)
    if (e.group == group) return;
  _lodGroups.push_back({group, group->GetTransform(), 0.0f, 0.0f, 0.0f, 0, false});
}

void RenderSystem::Remove(LODGroup* group) {
  std::erase_if(_lodGroups, [group](const LodEntry& e) { return e.group == group; });
}

// Clearing known makes the next ChooseLods measure the group again and choose afresh, even if its
// share has not moved.
void RenderSystem::LodChoiceChanged(LODGroup* group) {
  for (LodEntry& e : _lodGroups)
    if (e.group == group) e.known = false;
}

void RenderSystem::Add(PostProcessVolume* volume) {
  if (std::find(_volumes.begin(), _volumes.end(), volume) == _volumes.end()) _volumes.push_back(volume);
}

void RenderSystem::Remove(PostProcessVolume* volume) { std::erase(_volumes, volume); }

// The comparison is strict, so the volume added first wins a tie: with priorities 1, 3, 3 the
// second one is returned.
const PostProcessVolume* RenderSystem::ActiveVolume() const {
  const PostProcessVolume* best = nullptr;
  for (const PostProcessVolume* v : _volumes)
    if (!best || v->Priority() > best->Priority()) best = v;
  return best;
}

void RenderSystem::PostProcess() {
  // Cleared before the early return, so a frame without a volume reports no grading instead of the
  // last one's.
  _postLastFrame.reset();
  const PostProcessVolume* volume = ActiveVolume();
  if (!volume) return;
  PostProcessSettings settings = volume->Settings().Clamped();
  // Read during the frame, after the camera handlers have run, so a handler that switches motion
  // blur off takes effect in the same frame. The recorded settings show the blur as 0 as well.
  if (!RendererData::Shared().IsActive(RendererData::kMotionBlur)) settings.motionBlur = 0.0f;
  _postLastFrame = settings;
  _backend->PostProcess(settings);
}

void RenderSystem::Add(ReflectionProbe* probe) {
  if (std::find(_probes.begin(), _probes.end(), probe) == _probes.end()) _probes.push_back(probe);
}

void RenderSystem::Remove(ReflectionProbe* probe) {
  // The backend is told only when the probe was really listed; removing an unknown probe does
  // nothing.
  if (std::erase(_probes, probe) > 0) _backend->ReleaseReflectionProbe(probe->GetInstanceID());
}

void RenderSystem::ChooseLods(const FrameView& view) {
  if (_lodGroups.empty()) return;
  const int finest = _world->GetExtension<RenderPipelineSettings>().maximumLodLevel;
  const camera::Camera* cam = view.hasCamera ? ViewCamera() : nullptr;
  // Half the height of the view at distance 1. The clamp keeps the angle away from 0 and 180
  // degrees, where the tangent would be zero or blow up.
  const float halfHeight = cam ? std::tan(std::clamp(cam->FieldOfView(), 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad) : 1.0f;
  // A group whose share stays where its last choice holds is not touched: a thousand far cars
  // cost their positions only.
  for (LodEntry& e : _lodGroups) {
    float share = 1.0f;  // without a camera, as if close
    if (cam) {
      const float distance = glm::length(e.transform->Position() - view.cameraPosition);
      if (e.known && e.finest == finest) {
        // The share is the group's size over the height of the view at its distance. At 60 degrees
        // halfHeight is about 0.577, so a group of size 2 at distance 10 has 2 / (2 * 10 * 0.577),
        // about 0.17. Almost on top of the camera the division is skipped and a huge share stands
        // in. The size is the cached one; it is measured again only when the share leaves its
        // range.
        share = distance > 1e-3f ? e.size / (2.0f * distance * halfHeight) : 1e9f;
        if (share >= e.shareLow && share < e.shareHigh) continue;
      }
      e.size = e.group->Size();
      share = distance > 1e-3f ? e.size / (2.0f * distance * halfHeight) : 1e9f;
    }
    e.group->Show(e.group->ChooseLod(share, finest));
    e.group->SameLodShares(share, e.shareLow, e.shareHigh);
    e.finest = finest;
    // Without a camera, or a size still to be measured (meshes not yet set), choose every frame.
    e.known = cam && e.size > 0.0f;
  }
}

// The list may reallocate, but the material itself stays where it is, so the returned pointer
// holds until FreeDestroyedMaterials erases its entry.
Material* RenderSystem::Adopt(std::unique_ptr<Material> material) {
  Material* raw = material.get();
  _materials.push_back(std::move(material));
  return raw;
}

// Also refreshes _shadowFrame, which DrawShadows reads later in the frame, and remembers which bad
// settings have been reported.
FrameView RenderSystem::MakeView() {
  FrameView view;
  view.screenWidth = Screen::Width();
  view.screenHeight = Screen::Height();
  const auto& settings = _world->GetExtension<RenderPipelineSettings>();
  float scale = settings.renderScale;
  // Written as a negated range so that NaN, which fails every comparison, lands here too. A scale
  // of 1.5 becomes 1 and -2 becomes 0.1.
  if (!(scale > 0.0f && scale <= 1.0f)) {
    // Too large or not a number: full size; zero or below: the smallest share drawn.
    const float fixed = std::isnan(scale) || scale > 1.0f ? 1.0f : 0.1f;
    // One line per bad value, not one a frame.
    if (!(scale == _warnedScale || (std::isnan(scale) && std::isnan(_warnedScale))))
      Debug::LogWarning(engine::LogTag{"Render"},
                        fmt::format("render scale {} is outside (0, 1]; drawing at {}", scale, fixed));
    // Valid scales leave this alone, so 2, then 1, then 2 again logs once.
    _warnedScale = scale;
    scale = fixed;
  }
  // A valid but tiny scale is raised without a warning: 0.01 draws at 0.05.
  view.renderScale = std::max(scale, 0.05f);
  if (settings.textureMipLimit < 0 && settings.textureMipLimit != _warnedMipLimit)
    Debug::LogWarning(engine::LogTag{"Render"},
                      fmt::format("texture mip limit {} is negative; using 0", settings.textureMipLimit));
  // Stored every frame, good or bad: a steady -1 logs once, while -1, 0, -1 logs twice.
  _warnedMipLimit = settings.textureMipLimit;
  view.textureMipLimit = std::max(settings.textureMipLimit, 0);

  if (camera::Camera* cam = ViewCamera()) {
    const Transform* t = cam->GetTransform();
    view.hasCamera = true;
    view.cameraPosition = t->Position();
    // The view is the inverse of the camera's translation and rotation; its scale is left out, so
    // a scaled camera object does not stretch the picture.
    view.view = glm::inverse(glm::translate(Matrix4x4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation()));
    const float nearClip = std::max(cam->NearClipPlane(), 1e-4f);
    // Keeps far beyond near, since equal planes would make the projection divide by zero.
    const float farClip = std::max(cam->FarClipPlane(), nearClip * 1.001f);
    // The camera looks along +z, so a left-handed lens matches its world-to-screen maths.
    view.projection = glm::perspectiveLH_NO(cam->FieldOfView() * Mathf::Deg2Rad, cam->Aspect(), nearClip, farClip);
    const auto& r = cam->Rect();
    view.rectX = r.x, view.rectY = r.y, view.rectWidth = r.width, view.rectHeight = r.height;
  }
  // Only the first light in the list reaches the view; the loop ends after one turn, and with no
  // lights the view keeps its defaults.
  for (const Light* light : _lights) {
    const Transform* t = light->GetTransform();
    view.lightDirection = t->Forward();
    view.lightColor = light->GetColor() * light->Intensity();
    break;
  }
  // Cleared first, so a frame without a camera does not reuse the cascades of the frame before.
  _shadowFrame.setup = ShadowSetup{};
  if (view.hasCamera) {
    const camera::Camera* cam = ViewCamera();
    const ShadowEye eye{view.cameraPosition,  cam->GetTransform()->Rotation(),
                        cam->FieldOfView(),   cam->Aspect(),
                        cam->NearClipPlane(), cam->FarClipPlane()};
    _shadowFrame = ComputeShadowCascades(settings, eye, view.lightDirection);
  }
  view.shadows = _shadowFrame.setup;
  return view;
}

void RenderSystem::RenderFrame() {
  // One camera draws a frame here: its handlers run before anything of it is drawn.
  if (camera::Camera* cam = ViewCamera()) _beginCameraRendering.Invoke(cam);
  _backend->BeginFrame(Time::FrameCount());
  const FrameView view = MakeView();
  // Has to finish before the walk over _drawn below, because switching a level adds renderers to
  // that list or takes them out.
  ChooseLods(view);
  const bool shadows = view.shadows.Enabled();

  std::size_t count = 0;
  auto next = [&]() -> Item& {
    // Items are overwritten and never erased, so each keeps the storage its values have grown to.
    // A reused item still holds last frame's texture and batch until BuildBatches sets them.
    if (count == _items.size()) _items.emplace_back().values.Reserve(kDrawPropertyRoom);
    return _items[count++];
  };
  // Only the renderers that can draw: hidden levels left the list when their group switched.
  for (const Renderer* renderer : _drawn) {
    const Mesh* mesh = renderer->GetMesh().get();
    const Matrix4x4 model = renderer->GetTransform()->LocalToWorldMatrix();
    float distance = 0.0f;
    if (view.hasCamera) {
      const Vector3 centre = mesh ? (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f : Vector3(0);
      // The squared distance sorts the same way and saves a root: 3 and 5 away compare as 9 and
      // 25.
      distance = glm::length2(Vector3(model * Vector4(centre, 1.0f)) - view.cameraPosition);
    }
    // The bounding sphere casters are culled by, only when there are shadows to cast.
    Vector3 worldCentre(0.0f);
    float radius = 0.0f;
    if (shadows && mesh) {
      worldCentre = Vector3(model * Vector4((mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f, 1.0f));
      // The first three columns carry the scale of each axis, and the largest is used so that the
      // sphere covers the mesh under uneven scaling. Bounds of 2x2x2 have a half diagonal of 1.73;
      // scaled by (1, 1, 3) the radius is 5.2.
      const float scale =
          std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
      radius = glm::length(mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f * scale;
    }
    const int slots = renderer->MaterialCount();
    // A mesh without slots still gets one turn, with the plain material. Slots without a mesh are
    // handed on too, with a null mesh, which the batch and shadow tests then leave out.
    for (int slot = 0; slot < std::max(slots, mesh ? 1 : 0); ++slot) {
      const Material* material = slots == 0 ? &_plainMaterial : renderer->SharedMaterialAt(slot);
      if (!material) continue;
      Item& item = next();
      renderer->ResolveProperties(*material, slot, item.values);
      item.order = renderer->_registration.sequence;
      item.queue = material->RenderQueue();
      item.distance = distance;
      item.centre = worldCentre;
      item.radius = radius;
      item.call = DrawCall{renderer, slot, material, nullptr, mesh, model, material->IsTransparent()};
    }
  }
  _order.clear();
  for (std::size_t i = 0; i < count; ++i) {
    // Linked only now because growing _items during the walk can move every item, which would
    // leave an earlier pointer dangling.
    _items[i].call.properties = &_items[i].values;
    _order.push_back(&_items[i]);
  }
  // Ties keep the order the renderers were added in (std::sort, unlike stable_sort, needs no
  // buffer).
  std::sort(_order.begin(), _order.end(), [](const Item* a, const Item* b) {
    if (a->queue != b->queue) return a->queue < b->queue;
    if (a->distance != b->distance) {
      // Both items share a queue here, so testing one is enough. Of squared distances 4 and 9, the
      // opaque pair draws 4 first and the transparent pair 9 first, so the near surface blends
      // over the far one.
      const bool transparent = a->queue >= Material::TransparentQueue;
      return transparent ? a->distance > b->distance : a->distance < b->distance;
    }
    return Earlier(a, b);
  });
  BuildBatches();
  CaptureProbes(view);
  // Zeroed out here, not in DrawShadows, so a frame with shadows off reports none.
  _shadowDrawCalls = 0;
  if (shadows) DrawShadows();
  _backend->BeginView(view);
  DrawSorted();
  PostProcess();
  if (_screenEffectDrawList) _backend->DrawUi(*_screenEffectDrawList);
  if (_uiDrawList) _backend->DrawUi(*_uiDrawList);
  if (_overlayDrawList) _backend->DrawUi(*_overlayDrawList);
  _backend->EndFrame();
}

void RenderSystem::BuildBatches() {
  // Opaque slots of one mesh and texture go as one instanced call: the traffic of one model
  // costs one call, however many cars are out. The batch is drawn where its nearest member
  // stands in the order.
  _batchable.clear();
  _batches.clear();
  for (Item* item : _order) {
    item->batch = -1;
    const Mesh* mesh = item->call.mesh;
    // Transparent slots stay out, since drawing them together would break their far-to-near order.
    if (mesh && !mesh->Indices().empty() && !item->call.transparent && item->queue < Material::TransparentQueue) {
      item->texture = item->values.GetTexture(kMainTexId);
      _batchable.push_back(item);
    }
  }
  // Brings equal mesh, texture and queue side by side, so the single pass below finds each batch
  // as one run.
  std::sort(_batchable.begin(), _batchable.end(), [](const Item* a, const Item* b) {
    if (a->call.mesh != b->call.mesh) return a->call.mesh->Id() < b->call.mesh->Id();
    if (a->texture != b->texture) return std::less<const Texture*>()(a->texture, b->texture);
    if (a->queue != b->queue) return a->queue < b->queue;
    return Earlier(a, b);
  });
  for (std::size_t i = 0; i < _batchable.size();) {
    std::size_t j = i + 1;
    // The material is not compared, because every instance carries its own material and values:
    // cars of different colours can share a batch. The queue is, so no member is drawn ahead of an
    // earlier queue.
    while (j < _batchable.size() && _batchable[j]->call.mesh == _batchable[i]->call.mesh &&
           _batchable[j]->texture == _batchable[i]->texture && _batchable[j]->queue == _batchable[i]->queue)
      ++j;
    // A run of one stays at batch -1 and is drawn alone. Keys A A A B C C give batches {0, 3} and
    // {4, 2}, with B on its own.
    if (j - i >= 2) {
      const int index = static_cast<int>(_batches.size());
      _batches.push_back({i, j - i, false});
      for (std::size_t k = i; k < j; ++k) _batchable[k]->batch = index;
    }
    i = j;
  }
}

// The same test that lets an item into _batchable, so DrawShadows can take batch members as
// casters without asking again. The two conditions have to change together.
bool RenderSystem::CastsShadow(const Item& item) {
  return item.call.mesh && !item.call.mesh->Indices().empty() && !item.call.transparent &&
         item.queue < Material::TransparentQueue;
}

void RenderSystem::DrawShadows() {
  // Every cascade draws the opaque slots whose spheres reach its box; a batch stays one call
  // per cascade with the copies that reach it.
  _backend->BeginShadows(_shadowFrame.setup);
  for (int c = 0; c < _shadowFrame.setup.cascadeCount; ++c) {
    _backend->BeginShadowCascade(c);
    for (const Item* item : _order) {
      if (item->batch >= 0 || !CastsShadow(*item)) continue;
      if (!_shadowFrame.Touches(c, item->centre, item->radius)) continue;
      _backend->DrawShadowCaster(item->call);
      ++_shadowDrawCalls;
    }
    for (const Batch& batch : _batches) {
      _instances.clear();
      const Item* first = nullptr;
      for (std::size_t k = batch.first; k < batch.first + batch.count; ++k) {
        const Item* member = _batchable[k];
        if (!_shadowFrame.Touches(c, member->centre, member->radius)) continue;
        // The first member that reaches the cascade lends its call to the batch. With two of five
        // members in reach, one call goes out with two instances; with none, no call is made.
        if (!first) first = member;
        _instances.push_back({member->call.renderer, member->call.materialIndex, member->call.material,
                              member->call.properties, member->call.localToWorld});
      }
      if (!first) continue;
      DrawCall call = first->call;
      // The call only views _instances, which the next batch clears and refills, so the view is
      // good for the length of the backend call.
      call.instances = {_instances.data(), _instances.size()};
      _backend->DrawShadowCaster(call);
      ++_shadowDrawCalls;
    }
  }
}

void RenderSystem::CaptureProbes(const FrameView& view) {
  if (_probes.empty()) return;
  // Grown with the frame's own lists, so the frame a capture is asked in allocates nothing more.
  _probeCalls.reserve(_order.capacity());
  // What the frame draws opaque is what a probe sees; a frame with no probe asking pays nothing.
  bool asked = false;
  for (const ReflectionProbe* probe : _probes) asked = asked || probe->WantsCapture();
  if (!asked) return;
  _probeCalls.clear();
  // Batch members are listed one by one here, without instancing. The pointers lead into _items
  // and last only for this frame.
  for (const Item* item : _order)
    if (CastsShadow(*item)) _probeCalls.push_back(&item->call);
  for (ReflectionProbe* probe : _probes) {
    if (!probe->WantsCapture()) continue;
    ProbeCapture capture;
    capture.probeId = probe->GetInstanceID();
    capture.position = probe->GetTransform()->Position();
    capture.resolution = probe->Resolution();
    // Keeps the far plane at least twice as far out as the near one, whatever the probe asks for.
    capture.farClip = std::max(probe->FarClipPlane(), capture.nearClip * 2.0f);
    _backend->CaptureReflectionProbe(capture, view, {_probeCalls.data(), _probeCalls.size()});
    probe->CaptureDone();
    ++_probeCaptures;
  }
}

void RenderSystem::DrawSorted() {
  _drawCalls = 0;
  for (const Item* item : _order) {
    if (item->batch < 0) {
      _backend->Draw(item->call);
      ++_drawCalls;
      continue;
    }
    Batch& batch = _batches[static_cast<std::size_t>(item->batch)];
    // _order meets the nearest member first, and that one draws the whole batch. With members at
    // places 2, 5 and 9, everything goes out at 2, and 5 and 9 are skipped.
    if (batch.drawn) continue;
    batch.drawn = true;
    _instances.clear();
    // The nearest first, then the rest as they were sorted.
    _instances.push_back({item->call.renderer, item->call.materialIndex, item->call.material, item->call.properties,
                          item->call.localToWorld});
    for (std::size_t k = batch.first; k < batch.first + batch.count; ++k) {
      const Item* member = _batchable[k];
      // The leading item is already at the front of the list; adding it again would draw it twice.
      if (member == item) continue;
      _instances.push_back({member->call.renderer, member->call.materialIndex, member->call.material,
                            member->call.properties, member->call.localToWorld});
    }
    DrawCall call = item->call;
    call.instances = {_instances.data(), _instances.size()};
    _backend->Draw(call);
    ++_drawCalls;
  }
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  std::optional<Image> image = _backend->ReadPixels();
  if (!image) {
    Debug::LogWarning(engine::LogTag{"Render"},
                      fmt::format("no picture for {}: the {} backend draws nothing", path, _backend->Name()));
    return false;
  }
  // Once there is a picture, the result is whatever WritePng returns.
  return WritePng(path, *image);
}

void RenderSystem::FreeDestroyedMaterials() {
  std::erase_if(_materials, [](const std::unique_ptr<Material>& m) { return !m->IsAlive(); });
}

// Like Instantiate, hands the material to the current world's system and returns a borrowed
// pointer the caller must not delete.
Material* Material::Create(std::string name) {
  return World::Current().GetExtension<RenderSystem>().Adopt(std::make_unique<Material>(std::move(name)));
}

Material* Material::Instantiate(const Material& source) {
  return World::Current().GetExtension<RenderSystem>().Adopt(std::make_unique<Material>(source));
}

}  // namespace engine::render
