/*
 * Runs a debug options page that the developer can switch on over the game. An input hook polls
 * for the toggle, and a draw callback builds the page while it is open. Both capture this object,
 * so they must not outlive it. The page keeps no copy of the option values: each widget reads its
 * entry through the getter when drawn and writes back through the setter on an edit, so changes
 * made elsewhere show up too.
 */
#include "devtools/console/debug_console.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/debugui/debug_ui.h"
#include "engine/input/input_system.h"

namespace devtools::console {

using options::OptionEntry;
using options::OptionKind;

DebugConsole::DebugConsole(engine::World& world) : _world(&world) {
  auto& ui = world.GetExtension<engine::debugui::DebugUi>();
  _draw = ui.OnDraw.SubscribeScoped([this] {
    if (_open) DrawOptionsPage();
  });
  _hook = world.AddHook(engine::LoopHook::Input, engine::HookOrder::Default, [this] { CheckToggle(); });
}

DebugConsole::~DebugConsole() {
  // The hook holds a raw pointer to this console, so it goes first. The UI extension is looked up
  // with a call that may return null, because it can already be gone at teardown.
  _world->RemoveHook(_hook);
  if (auto* ui = _world->FindExtension<engine::debugui::DebugUi>()) ui->SetShown(this, false);
}

void DebugConsole::SetOpen(bool open) {
  _open = open;
  // The console registers as shown under its own pointer, the same key the destructor uses to
  // withdraw it.
  _world->GetExtension<engine::debugui::DebugUi>().SetShown(this, open);
  engine::Debug::Log(engine::LogTag{"DebugConsole"}, open ? "opened" : "closed");
}

void DebugConsole::CheckToggle() {
  auto& input = _world->GetExtension<engine::input::InputSystem>();
  // A tap of three fingers toggles once, when the third finger lands.
  const bool three = input.Touches().size() >= 3;
  // Only the change from fewer than three touches to three or more counts. With touch counts 2, 3,
  // 3 over three frames, the second frame alone is a tap.
  const bool tapped = three && !_threeFingersDown;
  _threeFingersDown = three;
  if (input.GetKeyDown(engine::input::KeyCode::F1) || tapped) SetOpen(!IsOpen());
}

namespace {

void DrawEntry(const OptionEntry& e) {
  // Scopes the widget's ID to this entry; each push needs the pop after the switch, so no case may
  // return early.
  ImGui::PushID(e.displayName.c_str());
  switch (e.kind) {
    case OptionKind::Bool: {
      bool v = e.get() != 0;
      if (ImGui::Checkbox(e.displayName.c_str(), &v)) e.set(v ? 1 : 0);
      break;
    }
    case OptionKind::Int: {
      int v = static_cast<int>(e.get());
      // The last argument is the step used with Ctrl held, ten times the normal one: a step of 5
      // gives 50.
      if (ImGui::InputInt(e.displayName.c_str(), &v, static_cast<int>(e.step), static_cast<int>(e.step) * 10)) e.set(v);
      break;
    }
    case OptionKind::Float: {
      float v = static_cast<float>(e.get());
      if (ImGui::InputFloat(e.displayName.c_str(), &v, static_cast<float>(e.step), static_cast<float>(e.step) * 5,
                            "%.1f")) {
        e.set(v);
      }
      break;
    }
    case OptionKind::Choice: {
      const int value = static_cast<int>(e.get());
      int index = 0;
      for (std::size_t i = 0; i < e.choices.size(); ++i) {
        // A value that matches no choice leaves the index at 0, so the first choice is shown
        // without being written to the option.
        if (e.choices[i].second == value) index = static_cast<int>(i);
      }
      if (ImGui::BeginCombo(e.displayName.c_str(), e.choices[static_cast<std::size_t>(index)].first.c_str())) {
        for (std::size_t i = 0; i < e.choices.size(); ++i) {
          if (ImGui::Selectable(e.choices[i].first.c_str(), static_cast<int>(i) == index)) e.set(e.choices[i].second);
        }
        ImGui::EndCombo();
      }
      break;
    }
    case OptionKind::Button:
      if (ImGui::Button(e.displayName.c_str())) e.invoke();
      break;
  }
  ImGui::PopID();
}

}  // namespace

void DebugConsole::DrawOptionsPage() {
  const float w = static_cast<float>(std::max(engine::Screen::Width(), 1));
  const float h = static_cast<float>(std::max(engine::Screen::Height(), 1));
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(std::min(w - 16, 460.0f), h - 16), ImGuiCond_Always);
  ImGui::Begin(kPageTitle, nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
  ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.45f);
  const std::string* category = nullptr;
  bool open = false;
  for (const auto& e : _options.Entries()) {
    // A header starts whenever the category differs from the previous entry's, so entries of one
    // category must be adjacent or it gets a second header.
    if (!category || *category != e.category) {
      category = &e.category;
      open = ImGui::CollapsingHeader(e.category.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
    }
    if (open) DrawEntry(e);
  }
  ImGui::PopItemWidth();
  ImGui::End();
}

}  // namespace devtools::console
