/*
 * Describes the game's sounds as JSON rather than as samples. Small helpers each return one layer
 * (a note sequence, a tone or a noise), Mix gathers layers into one sound, and At places a layer
 * in time. BuildSoundRecipes pairs the finished recipes with sound keys, and AudioContainerJson
 * builds the table that names clips by those same keys. Both take the keys from SoundKeys, so a
 * key has to be present in both results for its sound to be described and listed.
 */
#include "tools/content_gen/sound_generator.h"

#include <cmath>

#include "core/level_audio/sound_keys.h"

namespace tools::content_gen {
namespace {

using engine::serialization::Json;
namespace keys = core::level_audio::SoundKeys;

// Equal-tempered note frequency, A4 = 440 Hz, counted in semitones from A4.
double Note(int semitonesFromA4) { return std::round(440.0 * std::pow(2.0, semitonesFromA4 / 12.0) * 100.0) / 100.0; }
// Semitones from A4 of a few notes used below.
constexpr int C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12,
              C6 = 15, E6 = 19, G6 = 22, A2 = -24, C3 = -21, D3 = -19, E3 = -17, F3 = -16, G3 = -14, A3 = -12;

// Turns pairs of semitone and length into pairs of frequency and length, so {A4, 0.5} becomes
// [440.0, 0.5]. With rests set, the number 99 stands for a pause and is written as frequency 0;
// without it, 99 would be converted like a normal note.
Json Notes(std::initializer_list<std::pair<int, double>> notes, bool rests = false) {
  Json list = Json::array();
  for (auto [n, d] : notes) list.push_back(Json::array({rests && n == 99 ? 0.0 : Note(n), d}));
  return list;
}

// Decay and gap are written even at their defaults, unlike the optional fields of Tone and Noise.
Json Sequence(const char* wave, double amplitude, Json notes, double decay = 0, double gap = 0.02) {
  return Json{{"kind", "sequence"},        {"waveform", wave}, {"amplitude", amplitude},
              {"notes", std::move(notes)}, {"decay", decay},   {"gap", gap}};
}

// An end frequency that isn't positive means a steady pitch, and a decay of 0 means none. In both
// cases the field is left out of the recipe.
Json Tone(const char* wave, double f, double seconds, double amplitude, double endF = -1, double decay = 0) {
  Json j{{"kind", "tone"}, {"waveform", wave}, {"frequency", f}, {"duration", seconds}, {"amplitude", amplitude}};
  if (endF > 0) j["endFrequency"] = endF;
  if (decay > 0) j["decay"] = decay;
  return j;
}

// Attack is written only when it is above 0; the other fields are always there.
Json Noise(double seconds, double amplitude, double decay, double lowpass, double attack = 0) {
  Json j{{"kind", "noise"}, {"duration", seconds}, {"amplitude", amplitude}, {"decay", decay}, {"lowpass", lowpass}};
  if (attack > 0) j["attack"] = attack;
  return j;
}

// The layers are copied, because the elements of an initializer list can't be moved from. A
// duration of 0 leaves the field out, so the recipe then states no length of its own.
Json Mix(std::initializer_list<Json> layers, double duration = 0) {
  Json j{{"kind", "mix"}, {"layers", Json::array()}};
  for (const auto& l : layers) j["layers"].push_back(l);
  if (duration > 0) j["duration"] = duration;
  return j;
}

Json At(Json layer, double start, int repeat = 1, double interval = 0) {
  layer["start"] = start;
  if (repeat > 1) {
    layer["repeat"] = repeat;
    layer["interval"] = interval;
  }
  return layer;
}

// A car horn: two detuned square tones a minor third apart.
Json Horn(double seconds, double amplitude) {
  // 415.3 / 349.23 is about 1.189, which is three semitones. Each tone gets half the amplitude, so
  // the two together peak at no more than the amplitude asked for.
  return Mix({Tone("square", 349.23, seconds, amplitude * 0.5), Tone("square", 415.3, seconds, amplitude * 0.5)});
}

}  // namespace

// Collects the recipes in the order of the add calls, with the overtake blips last.
std::vector<SoundRecipe> BuildSoundRecipes() {
  std::vector<SoundRecipe> out;
  // The key is copied into a string of its own, so a recipe doesn't depend on the view it was
  // given.
  auto add = [&](std::string_view key, Json recipe) { out.push_back({std::string(key), std::move(recipe)}); };
  // The menu melody below has fourteen notes of one beat and a last one of two: 14 * 0.5 + 1 = 8
  // seconds, the same as its eight one-second bass notes. Changing a length means making up for it
  // elsewhere to keep the loop even.
  const double beat = 0.5;  // 120 beats a minute
  // Music: loops of eight seconds.
  add(keys::MainMenuMusic,
      Mix({Sequence("triangle", 0.35, Notes({{C3, 1}, {A2, 1}, {F3, 1}, {G3, 1}, {C3, 1}, {A2, 1}, {F3, 1}, {G3, 1}})),
           Sequence("square", 0.12,
                    Notes({{E5, beat},
                           {G5, beat},
                           {C6, beat},
                           {G5, beat},
                           {C5, beat},
                           {E5, beat},
                           {A5, beat},
                           {E5, beat},
                           {A4, beat},
                           {C5, beat},
                           {F4, beat},
                           {A4, beat},
                           {B4, beat},
                           {D5, beat},
                           {G5, 2 * beat}}),
                    0.8)},
          8.0));
  // The bass riff, played twice over the eight seconds.
  const Json bass = Sequence("saw", 0.25,
                             Notes({{A2, 0.25},
                                    {A2, 0.25},
                                    {A3, 0.25},
                                    {A2, 0.25},
                                    {A2, 0.25},
                                    {A2, 0.25},
                                    {A3, 0.25},
                                    {A2, 0.25},
                                    {F3, 0.25},
                                    {F3, 0.25},
                                    {F3 + 12, 0.25},
                                    {F3, 0.25},
                                    {G3, 0.25},
                                    {G3, 0.25},
                                    {G3 + 12, 0.25},
                                    {G3, 0.25}}),
                             2.0);
  // The riff is 16 * 0.25 = 4 seconds long, so its second copy starts at 4.0. The kick and the
  // hi-hat repeat 16 times every 0.5 s to fill the eight seconds. The melody's notes also add up
  // to 4 seconds and play over the second half only.
  add(keys::RaceBackgroundMusic,
      Mix({bass, At(bass, 4.0), At(Tone("sine", 90, 0.2, 0.6, 45, 18), 0, 16, 0.5),  // kick on every beat
           At(Noise(0.06, 0.2, 60, 9000), 0.25, 16, 0.5),                            // hi-hat between them
           At(Sequence("square", 0.1, Notes({{E5, 0.5}, {A5, 0.5}, {G5, 1.0}, {E5, 0.5}, {D5, 0.5}, {C5, 1.0}}), 1.0),
              4.0)},
          8.0));
  // Four bass notes of 2 seconds lie under twelve notes of one beat and a closing one of four: 6 +
  // 2 = 8 seconds. Notes without a constant are written as an octave above one that has it, as in
  // F4 + 12.
  add(keys::RaceResultMusic,
      Mix({Sequence("triangle", 0.3, Notes({{C3, 2}, {F3, 2}, {G3, 2}, {C3, 2}})), Sequence("sine", 0.2,
                                                                                            Notes({{C5, beat},
                                                                                                   {E5, beat},
                                                                                                   {G5, beat},
                                                                                                   {C6, beat},
                                                                                                   {A4, beat},
                                                                                                   {C5, beat},
                                                                                                   {F4 + 12, beat},
                                                                                                   {A5, beat},
                                                                                                   {B4, beat},
                                                                                                   {D5, beat},
                                                                                                   {G5, beat},
                                                                                                   {B4 + 12, beat},
                                                                                                   {C6, 4 * beat}}),
                                                                                            0.6)},
          8.0));
  // Crashes and horns.
  add(keys::CrashImpactSmall, Mix({Noise(0.45, 0.8, 9, 1200), Tone("sine", 70, 0.35, 0.7, 40, 10)}));
  // Horn splits the amplitude, so each tone here gets 0.25.
  add(keys::CrashHorn, Horn(0.35, 0.5));
  // Each tone gets 0.3, the same as in the first blast of the hard horn below. That blast ends at
  // 0.25 s and the second starts at 0.35 s, which leaves a short break between them.
  add(keys::CrashHornMedium, Horn(0.7, 0.6));
  // Two blasts, the second held: the horn's two tones for each.
  add(keys::CrashHornHard,
      Mix({Tone("square", 349.23, 0.25, 0.3), Tone("square", 415.3, 0.25, 0.3),
           At(Tone("square", 349.23, 1.0, 0.35), 0.35), At(Tone("square", 415.3, 1.0, 0.35), 0.35)}));
  // A car rushing past: filtered noise that swells and fades.
  add(keys::VehiclePassedWhoosh, Noise(0.7, 0.6, 5, 1500, 0.3));
  // Timers and alerts.
  add(keys::WarningTimerSound, Tone("sine", 880, 0.18, 0.6, -1, 14));
  // The 99 entries are pauses, which is why the last argument of Notes is true here. Three beeps
  // and two pauses come to 0.56 s.
  add(keys::HurryUpAlertSound,
      Sequence("square", 0.3, Notes({{A5, 0.12}, {99, 0.06}, {A5, 0.12}, {99, 0.06}, {A5, 0.2}}, true), 4));
  // Objectives and results.
  add(keys::FinishLineCross, Sequence("square", 0.25, Notes({{C5, 0.1}, {E5, 0.1}, {G5, 0.1}, {C6, 0.4}}), 3));
  add(keys::ObjectiveComplete, Sequence("sine", 0.45, Notes({{C6, 0.12}, {E6, 0.12}, {G6, 0.35}}), 5));
  add(keys::ObjectiveCompleteSoft, Sequence("triangle", 0.25, Notes({{G5, 0.12}, {C6, 0.3}}), 6));
  // The pitch slides down from 330 to 140 Hz over the 0.6 s.
  add(keys::ObjectiveFailedSound, Tone("saw", 330, 0.6, 0.35, 140, 2));
  add(keys::ResultSound, Sequence("sine", 0.4, Notes({{G5, 0.15}, {C6, 0.5}}), 4));
  add(keys::VictoryTitle,
      Sequence("square", 0.25, Notes({{G4, 0.15}, {C5, 0.15}, {E5, 0.15}, {G5, 0.3}, {E5, 0.15}, {G5, 0.6}}), 1.5));
  // Steps downwards; C4 - 1 is the B below, which has no constant.
  add(keys::DefeatTitle, Sequence("triangle", 0.4, Notes({{E4, 0.3}, {D4, 0.3}, {C4, 0.3}, {C4 - 1, 0.8}}), 1.5));
  // Coins, rewards and buttons.
  add(keys::ButtonClaimReward, Sequence("square", 0.25, Notes({{B4 + 12, 0.08}, {E6, 0.3}}), 8));
  add(keys::RewardClaimedSound,
      Sequence("square", 0.22, Notes({{E5, 0.07}, {G5, 0.07}, {C6, 0.07}, {E6, 0.07}, {G6, 0.3}}), 6));
  // The end frequency is one and a half times the start, so the click slides up by a fifth.
  add(keys::PlayButtonPressed, Tone("sine", 660, 0.07, 0.5, 990, 40));
  add(keys::RaceDetailPlayButtonPressed, Tone("sine", 740, 0.07, 0.5, 1100, 40));
  // The two notes start at 0.08 s, before the 0.12 s of noise is over, so the parts run into each
  // other.
  add(keys::VehiclePurchase,
      Mix({Noise(0.12, 0.4, 30, 6000), At(Sequence("sine", 0.4, Notes({{C6, 0.1}, {G6, 0.4}}), 5), 0.08)}));
  // Overtakes: a blip that climbs with the combo.
  int step = 0;
  // The order of the keys sets the pitch. The first blip slides from 659.26 Hz up seven semitones
  // to 987.77 Hz, and each later one starts two semitones higher than the one before.
  for (std::string_view key : keys::Overtakes()) {
    add(key, Tone("triangle", Note(E5 + 2 * step), 0.16, 0.45, Note(E5 + 2 * step + 7), 10));
    ++step;
  }
  return out;
}

// Keys and values are two parallel lists: the entry at an index belongs to the key at that index,
// so both loops push to the two lists together.
Json AudioContainerJson() {
  Json keysList = Json::array(), values = Json::array();
  // Fills in the fields that the music and effect entries have in common. The distance and blend
  // values are written for flat sounds too; only is3dSound tells the two apart.
  auto entry = [](std::string_view key, int type, double volume, bool is3d) {
    return Json{{"audioType", type},
                {"audioClip", std::string(key)},
                {"defaultVolume", volume},
                {"is3dSound", is3d},
                {"spatialBlend", 0.8},
                {"pitch", 1.0},
                {"spread", 180.0},
                {"minDistance", 1.0},
                {"maxDistance", 300.0},
                {"hasPriority", false},
                {"priority", 0}};
  };
  for (std::string_view key : keys::Music()) {
    keysList.push_back(std::string(key));
    values.push_back(entry(key, 2, 0.6, false));
  }
  for (std::string_view key : keys::Effects()) {
    // Crashes, horns and pass-bys sound where they happen.
    const bool world = key == keys::CrashImpactSmall || key == keys::CrashHorn || key == keys::CrashHornMedium ||
                       key == keys::CrashHornHard || key == keys::VehiclePassedWhoosh;
    keysList.push_back(std::string(key));
    Json e = entry(key, 1, world ? 0.9 : 0.8, world);
    // Only this clip gets a priority; the others keep the false and 0 set by entry.
    if (key == keys::CrashImpactSmall) {
      e["hasPriority"] = true;
      e["priority"] = 64;
    }
    values.push_back(std::move(e));
  }
  // Overtake clips have a list of their own with fewer fields. It follows the same key order as
  // the recipes, so a later position means a higher blip.
  Json overtakes = Json::array();
  for (std::string_view key : keys::Overtakes())
    overtakes.push_back(Json{{"clip", std::string(key)}, {"defaultVolume", 0.8}, {"pitch", 1.0}});
  Json j = Json::object();
  j["$type"] = "Core.LevelAudio.PrototypeAudioContainer";
  j["clips"] = Json{{"keyData", keysList}, {"valueData", values}};
  j["overtakeClips"] = overtakes;
  j["minWhooshPitch"] = 0.9;
  j["maxWooshPitch"] = 1.3;
  return j;
}

}  // namespace tools::content_gen
