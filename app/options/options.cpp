/*
 * Turns command-line words into an Options value, or into one error text for the first thing
 * wrong. A single table pairs each option's name with a callable that checks its value and writes
 * it into Options; the parser looks options up there and the usage text is printed from it, so a
 * new row reaches both. Arguments are applied from left to right, and the finished combination is
 * judged only afterwards. A callable returns a reason on failure and nullopt on success.
 */
#include "app/options/options.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace app::options {
namespace {

// The member pointer is captured by value, so the callable outlives this call. It ignores its text
// because Parse has already refused a value given to a switch.
Apply Switch(bool Options::*field) {
  return [field](Options& o, std::string_view) -> std::optional<std::string> {
    o.*field = true;
    return std::nullopt;
  };
}

// A whole number in [min, max], written in decimal digits only.
std::optional<unsigned long long> ParseWhole(std::string_view text, unsigned long long min, unsigned long long max) {
  unsigned long long n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  // from_chars accepts no leading space or plus sign, and no minus for an unsigned type. It stops
  // at the first non-digit, so "12x" yields 12 with ptr short of end and is refused here; a number
  // too big for 64 bits sets ec.
  if (text.empty() || ec != std::errc() || ptr != end || n < min || n > max) return std::nullopt;
  return n;
}

// T is named by the caller because the field may be an optional of it. The cast is unchecked, so
// max must fit T: for --seed, 4294967296 is refused instead of wrapping to 0.
template <class T, class Field>
Apply Whole(Field Options::*field, unsigned long long min, unsigned long long max, const char* name) {
  return [=](Options& o, std::string_view text) -> std::optional<std::string> {
    const auto n = ParseWhole(text, min, max);
    if (!n)
      return std::string(name) + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
             ", not '" + std::string(text) + "'";
    o.*field = static_cast<T>(*n);
    return std::nullopt;
  };
}

// A path that must not be empty; what says what it names in the error.
template <class Field>
Apply Path(Field Options::*field, const char* name, const char* what) {
  return [=](Options& o, std::string_view text) -> std::optional<std::string> {
    if (text.empty()) return std::string(name) + " takes " + what;
    // Works for a plain string and for an optional one, and copies the text so Options does not
    // depend on the arguments' storage.
    o.*field = std::string(text);
    return std::nullopt;
  };
}

}  // namespace

// Built on the first call and kept until the program ends, so references and pointers to its rows
// stay valid. Row order is the order of the usage text.
const std::vector<OptionSpec>& OptionTable() {
  static const std::vector<OptionSpec> table = {
      {"--headless", nullptr, "run without a window, on the game clock, and print what happens",
       Switch(&Options::headless)},
      {"--frames", "N",
       "end the run after N frames of 1/60 s, a headless race's counted from its level's load (default: until the "
       "menu or the first level is in, or the race ends; in a window until it is closed)",
       [](Options& o, std::string_view text) {
         // The number alone cannot show that it was asked for: "--frames 120" equals the default.
         o.framesGiven = true;
         return Whole<long long>(&Options::frames, 0, kMaxFrames, "--frames")(o, text);
       }},
      {"--data", "DIR", "the data folder for saved progress and preferences",
       Path(&Options::dataDir, "--data", "a folder")},
      {"--seed", "N", "seed of the world's random numbers",
       Whole<std::uint32_t>(&Options::seed, 0, UINT32_MAX, "--seed")},
      {"--screenshot", "FILE.png", "after the last frame, save what the player sees as a PNG",
       Path(&Options::screenshot, "--screenshot", "a file name")},
      {"--new-player", nullptr, "start as a brand-new player (progress and start tutorials reset)",
       [](Options& o, std::string_view) -> std::optional<std::string> {
         // Each of the two options checks for the other, so the pair is refused in either order,
         // while repeating one of them is harmless.
         if (o.returningPlayer) return std::string("--new-player and --returning-player exclude each other");
         o.newPlayer = true;
         return std::nullopt;
       }},
      {"--returning-player", nullptr, "start as a player who has done the start tutorials",
       [](Options& o, std::string_view) -> std::optional<std::string> {
         if (o.newPlayer) return std::string("--new-player and --returning-player exclude each other");
         o.returningPlayer = true;
         return std::nullopt;
       }},
      {"--ads", "watch|close|fail|nofill", "how every test ad ends (headless runs script them)",
       [](Options& o, std::string_view text) -> std::optional<std::string> {
         o.ads = engine::sdk::ads::ParseTestAdOutcome(text);
         if (!o.ads) return "--ads takes watch, close, fail or nofill, not '" + std::string(text) + "'";
         return std::nullopt;
       }},
      {"--race", "list|ID",
       "print every level id with its race kind, or play that level's race: in a window with the keyboard, headless "
       "with a scripted driver",
       Path(&Options::race, "--race", "list or a level id")},
      {"--no-traffic", nullptr, "with --race: no traffic on the roads", Switch(&Options::noTraffic)},
      {"--help", nullptr, "print this text and exit", Switch(&Options::help)},
  };
  return table;
}

std::string Usage() {
  std::string text =
      "Usage: laneweave [options]\n"
      "Starts Laneweave in a window where a usable display is present, else headless.\n\nOptions:\n";
  // Used for both measuring and printing, so the two cannot disagree. A switch has a null value,
  // which must not reach std::string.
  auto left = [](const OptionSpec& spec) {
    return std::string("  ") + spec.name + (spec.value ? std::string(" ") + spec.value : "");
  };
  std::size_t column = 0;
  // The longest left part, "  --ads watch|close|fail|nofill", has 31 characters, so the help
  // starts at column 33.
  for (const OptionSpec& spec : OptionTable()) column = std::max(column, left(spec).size() + 2);
  for (const OptionSpec& spec : OptionTable()) {
    std::string line = left(spec);
    // Only ever pads: column is at least two more than the length of any left part.
    line.resize(column, ' ');
    text += line + spec.help + "\n";
  }
  return text;
}

ParseResult Parse(const std::vector<std::string_view>& args, bool headlessByDefault) {
  ParseResult r;
  r.options.headless = headlessByDefault;
  const std::size_t argc = args.size();
  for (std::size_t i = 0; i < argc; ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inlineValue;
    // Only the first "=" splits, so "--data=a=b" gives the value "a=b".
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : OptionTable())
      if (arg == s.name) spec = &s;
    if (!spec) {
      r.error = "unknown option '" + std::string(args[i]) + "'";
      return r;
    }
    std::string_view value;
    if (spec->value) {
      // An inline value wins even when empty, so "--data=" reaches the option's own check.
      // Otherwise the next argument is consumed whatever it looks like, and the ++i keeps it from
      // being read as an option.
      if (inlineValue) value = *inlineValue;
      else if (i + 1 < argc) value = args[++i];
      else {
        r.error = std::string(spec->name) + " needs a value (" + spec->value + ")";
        return r;
      }
    } else if (inlineValue) {
      r.error = std::string(spec->name) + " takes no value";
      return r;
    }
    if (auto why = spec->apply(r.options, value)) {
      r.error = std::move(*why);
      return r;
    }
  }
  // Has to wait for the whole line, since "--seed 2 --race list" is only seen to clash at its
  // second option.
  if (!r.options.help) r.error = Unhonoured(r.options);
  return r;
}

std::optional<std::string> Unhonoured(const Options& o) {
  if (o.race && *o.race == "list") {
    // Array order decides which option is named when several clash. --data and --headless are not
    // listed, so they pass with the level list.
    const std::pair<bool, const char*> asked[] = {
        {o.framesGiven, "--frames"},   {!o.screenshot.empty(), "--screenshot"},   {o.seed.has_value(), "--seed"},
        {o.newPlayer, "--new-player"}, {o.returningPlayer, "--returning-player"}, {o.ads.has_value(), "--ads"},
        {o.noTraffic, "--no-traffic"},
    };
    for (const auto& [given, name] : asked)
      if (given) return std::string(name) + " has nothing to act on: --race list only prints the levels";
  }
  if (o.noTraffic && !o.race) return std::string("--no-traffic is for a race: add --race ID");
  return std::nullopt;
}

bool HeadlessByDefault(const char* display, const char* waylandDisplay, const char* videoDriver) {
  // The pointer is tested before its first character is read, so null is accepted.
  auto set = [](const char* v) { return v && *v; };
  return !set(display) && !set(waylandDisplay) && !set(videoDriver);
}

}  // namespace app::options
