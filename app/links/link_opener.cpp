/*
 * Connects the main menu's static link event to SDL_OpenURL, or to a printed line when headless,
 * through a subscription the opener holds.
 */
#include "app/links/link_opener.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "engine/core/log.h"
#include "ui/screens/main_menu_screens.h"

namespace app::links {

void OpenLink(const std::string& url, bool windowed) {
  if (!windowed) {
    std::printf("link: %s (headless: not opened)\n", url.c_str());
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0)
    engine::Debug::LogError(engine::LogTag{"LinkOpener"},
                            std::string("the link could not be opened: ") + SDL_GetError());
}

// The handler copies the flag and does not capture `this`, so it reads nothing from the opener.
LinkOpener::LinkOpener(bool windowed)
    : _requested(ui::screens::MainMenuScreen::OnOpenLinkRequested.SubscribeScoped(
          [windowed](const std::string& url) { OpenLink(url, windowed); })) {}

}  // namespace app::links
