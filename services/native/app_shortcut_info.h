#pragma once
#include <string>

namespace services::native {

// One home-screen shortcut of the app.
struct AppShortcutInfo {
  AppShortcutInfo(std::string type, std::string title, std::string subtitle)
      : Type(std::move(type)), Title(std::move(title)), Subtitle(std::move(subtitle)) {}
  std::string Type;
  std::string Title;
  std::string Subtitle;
};

}  // namespace services::native
