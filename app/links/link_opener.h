#pragma once
#include <string>

#include "engine/core/event.h"

namespace app::links {

// Opens a link the game asks for (the main menu's community button): in a window the platform
// hands it to the browser or the app that takes it; headless there is nothing to open it with,
// so one line says what would have opened.
void OpenLink(const std::string& url, bool windowed);

// Opens every link the game asks for while it lives.
class LinkOpener {
 public:
  explicit LinkOpener(bool windowed);

 private:
  engine::Subscription _requested;
};

}  // namespace app::links
