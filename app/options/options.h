#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/ads/ad_mediation.h"

namespace app::options {

// What the command line asks of a run.
struct Options {
  bool headless = false;
  bool help = false;
  long long frames = 120;                              // headless run length when framesGiven
  bool framesGiven = false;                            // else a headless run lasts until the start-up has arrived
  bool newPlayer = false;                              // start as a player who has never played
  bool returningPlayer = false;                        // start as a player who has done the start tutorials
  std::optional<engine::sdk::ads::TestAdOutcome> ads;  // how every test ad ends
  std::optional<std::string> dataDir;
  std::optional<std::uint32_t> seed;
  std::string screenshot;           // PNG of what the player sees after the last frame; empty: none
  std::optional<std::string> race;  // "list", or the id of a level a scripted driver plays headless
  bool noTraffic = false;           // the race runs on empty roads
};

inline constexpr long long kMaxFrames = 10'000'000;  // 46 hours of game time

// An option's effect on Options from its value (empty for a switch); a reason when the value is bad.
using Apply = std::function<std::optional<std::string>(Options&, std::string_view)>;

struct OptionSpec {
  const char* name;
  const char* value;  // what the value is called in the usage text; null for a switch
  const char* help;
  Apply apply;
};

// Every option, one line each; the usage text is made from this table.
const std::vector<OptionSpec>& OptionTable();

// The usage text: a line on what the game does, then one line per option.
std::string Usage();

struct ParseResult {
  Options options;
  std::optional<std::string> error;  // set: bad input, to be shown with the usage text (exit 2)
};

// Strict: an unknown option, a missing value or a bad one is an error, and so is an option the
// run asked for cannot honour (see Unhonoured). Values follow their option as the next argument
// or after "=". headlessByDefault is the start value of headless (no display to open a window on).
ParseResult Parse(const std::vector<std::string_view>& args, bool headlessByDefault);

// Why the options ask for something their run cannot do (the level list plays nothing, so it
// takes no frames, picture, seed, player or ads; --no-traffic needs a race); none when the run
// can honour them all. The run's kind is known from the options alone.
std::optional<std::string> Unhonoured(const Options& options);

// Whether a run starts headless: no display to open a window on. A video driver asked for by
// name (SDL_VIDEODRIVER, such as "offscreen") is a choice of a window; empty values count as unset.
bool HeadlessByDefault(const char* display, const char* waylandDisplay, const char* videoDriver);

}  // namespace app::options
