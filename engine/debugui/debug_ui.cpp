/*
 * Runs a private ImGui context inside the game and hands its output to the renderer as an overlay.
 * A PostLateUpdate hook calls Frame, which feeds touches and keys to ImGui, lets OnDraw listeners
 * build their windows and has Convert rewrite the result into _list. The renderer keeps a pointer
 * to _list, so it is detached when the interface is hidden or destroyed. Methods that switch the
 * ImGui context put the previous one back.
 */
#include "engine/debugui/debug_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"

namespace engine::debugui {

namespace {

// Far from the ids the interface hands out for its atlases and sprites.
constexpr std::uint32_t kFontTexture = 0x0DEB0001u;

// ImGui packs colours as ABGR in memory order; the renderer reads 0xRRGGBBAA.
std::uint32_t ToRgba(ImU32 c) {
  // For example, 0x80332211 has red 0x11, green 0x22, blue 0x33 and alpha 0x80, and becomes
  // 0x11223380.
  const std::uint32_t r = c & 0xFFu, g = (c >> 8) & 0xFFu, b = (c >> 16) & 0xFFu, a = (c >> 24) & 0xFFu;
  return (r << 24) | (g << 16) | (b << 8) | a;
}

// The editing keys ImGui asks for, by its own key index.
constexpr std::pair<ImGuiKey, input::KeyCode> kKeys[] = {
    {ImGuiKey_Tab, input::KeyCode::Tab},
    {ImGuiKey_LeftArrow, input::KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, input::KeyCode::RightArrow},
    {ImGuiKey_UpArrow, input::KeyCode::UpArrow},
    {ImGuiKey_DownArrow, input::KeyCode::DownArrow},
    {ImGuiKey_Home, input::KeyCode::Home},
    {ImGuiKey_End, input::KeyCode::End},
    {ImGuiKey_Delete, input::KeyCode::Delete},
    {ImGuiKey_Backspace, input::KeyCode::Backspace},
    {ImGuiKey_Space, input::KeyCode::Space},
    {ImGuiKey_Enter, input::KeyCode::Return},
    {ImGuiKey_Escape, input::KeyCode::Escape},
};

}  // namespace

DebugUi::DebugUi(World& world) : _world(&world) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  _context = ImGui::CreateContext();
  ImGui::SetCurrentContext(_context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the tools is written to disk
  io.LogFilename = nullptr;
  // Lets ImGui put more vertices in one list than a 16-bit index can reach; Convert must then add
  // VtxOffset to each index.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  // KeyMap holds positions in KeysDown, so FeedInput has to write to these same KeyCode values.
  for (const auto& [imguiKey, key] : kKeys) io.KeyMap[imguiKey] = static_cast<int>(key);
  ImGui::StyleColorsDark();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  _font.id = kFontTexture;
  _font.width = width;
  _font.height = height;
  _font.version = 1;
  // Copied because the pixel buffer belongs to ImGui; four bytes per pixel, so 512 by 64 takes
  // 131072 bytes.
  _font.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  // ImGui returns this id in its draw commands, where Convert narrows it back to 32 bits to match
  // _font.id.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(kFontTexture)));
  ImGui::SetCurrentContext(previous);
  _hook = world.AddHook(LoopHook::PostLateUpdate, HookOrder::Default, [this] { Frame(); });
}

DebugUi::~DebugUi() {
  // The hook captures this, so it must go before the object does.
  _world->RemoveHook(_hook);
  // FindExtension is used so that destruction doesn't create a renderer just to detach from it.
  if (auto* render = _world->FindExtension<render::RenderSystem>()) {
    if (render->GetOverlayDrawList() == &_list) render->SetOverlayDrawList(nullptr);
  }
  ImGui::DestroyContext(_context);
}

// The user pointer serves purely as an identity, and showing twice counts once. With two users,
// the first to hide changes nothing visible; the second empties the list and drops a held press.
void DebugUi::SetShown(const void* user, bool shown) {
  const auto at = std::find(_shownBy.begin(), _shownBy.end(), user);
  if (shown && at == _shownBy.end()) _shownBy.push_back(user);
  if (!shown && at != _shownBy.end()) _shownBy.erase(at);
  if (_shownBy.empty()) {
    _list.Clear();
    _pointerDown = false;
  }
}

bool DebugUi::WantsPointer() const {
  if (!IsVisible()) return false;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(_context);
  // ImGui works this flag out in NewFrame, so the answer comes from the latest frame drawn.
  const bool wants = ImGui::GetIO().WantCaptureMouse;
  ImGui::SetCurrentContext(previous);
  return wants;
}

// Needs _context to be current. The first touch acts as the left mouse button and further touches
// are ignored.
void DebugUi::FeedInput() {
  ImGuiIO& io = ImGui::GetIO();
  auto& input = _world->GetExtension<input::InputSystem>();
  const float height = static_cast<float>(Screen::Height());
  // The game's screen space counts rows from the bottom, ImGui's from the top.
  const auto& touches = input.Touches();
  if (!touches.empty()) {
    const auto& t = touches.front();
    // With a height of 1080, the game's row 0 becomes ImGui's row 1079.
    io.MousePos = ImVec2(t.position.x, height - 1 - t.position.y);
    _pointerDown = t.phase != input::TouchPhase::Ended && t.phase != input::TouchPhase::Canceled;
  } else {
    // MousePos keeps its last value, so the release lands where the finger was.
    _pointerDown = false;
  }
  io.MouseDown[0] = _pointerDown;
  for (const auto& entry : kKeys) io.KeysDown[static_cast<int>(entry.second)] = input.GetKey(entry.second);
}

void DebugUi::Frame() {
  auto& render = _world->GetExtension<render::RenderSystem>();
  if (!IsVisible()) {
    if (render.GetOverlayDrawList() == &_list) render.SetOverlayDrawList(nullptr);
    return;
  }
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(_context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize =
      ImVec2(static_cast<float>(std::max(Screen::Width(), 1)), static_cast<float>(std::max(Screen::Height(), 1)));
  // ImGui needs a positive delta, while a world step may have a delta of zero.
  io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1.0f / 1000.0f);
  FeedInput();
  ImGui::NewFrame();
  OnDraw.Invoke();
  ImGui::Render();
  // Must come before the context is switched back, since GetDrawData reads the current one.
  Convert();
  ImGui::SetCurrentContext(previous);
  render.SetOverlayDrawList(&_list);
}

void DebugUi::Convert() {
  _list.Clear();
  _list.textures.push_back(&_font);
  const ImDrawData* data = ImGui::GetDrawData();
  if (!data) return;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* cmds = data->CmdLists[n];
    // Each ImGui list numbers its vertices from zero, but they share one array here. After a first
    // list of 100 vertices, index 5 of the second becomes 105, plus the command's VtxOffset.
    const auto base = static_cast<std::uint32_t>(_list.vertices.size());
    for (const ImDrawVert& v : cmds->VtxBuffer)
      _list.vertices.push_back({v.pos.x, v.pos.y, v.uv.x, v.uv.y, ToRgba(v.col)});
    for (const ImDrawCmd& cmd : cmds->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      render::UiDrawCommand out;
      out.texture = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(cmd.TextureId));
      out.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
      out.indexCount = cmd.ElemCount;
      out.clipX = cmd.ClipRect.x;
      out.clipY = cmd.ClipRect.y;
      // ClipRect holds two corners, not a size: (10, 20, 110, 70) gives a width of 100 and a
      // height of 50. An inverted rectangle is cut to zero.
      out.clipW = std::max(cmd.ClipRect.z - cmd.ClipRect.x, 0.0f);
      out.clipH = std::max(cmd.ClipRect.w - cmd.ClipRect.y, 0.0f);
      for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
        _list.indices.push_back(base + cmd.VtxOffset + cmds->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]);
      }
      _list.commands.push_back(out);
    }
  }
}

}  // namespace engine::debugui
