/*
 * Chooses a graphics quality level by looking the device up in a list, and applies the preset that
 * belongs to a level. InitializeModelList prepares the list and must finish before GetQuality can
 * search it. GetQuality prefers the level saved in PlayerPrefs, then searches by chipset, GPU and
 * device name in comparable form, reports the outcome and saves a hit or marks a miss.
 * ChangeGraphicsAsync applies a preset and publishes the level and its settings to the world's
 * GraphicsQualityState. List work runs on the thread pool, and control returns to the main thread
 * before state is written.
 */
#include "services/quality/device_quality_resolver.h"

#include <algorithm>
#include <cctype>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/sdk/device/device_info.h"
#include "engine/tasks/awaiters.h"
#include "engine/text/format.h"
#include "foundation/injection/service_locator.h"
#include "foundation/utilities/info_logger.h"
#include "services/contracts/graphics_quality.h"
#include "services/quality/custom_graphic_preset.h"
#include "services/quality/local_dynamic_quality_data.h"

namespace services::quality {

using contracts::EventParameter;
using contracts::EventParameters;
using engine::serialization::Json;

// data is filled by InitializeModelList. current and currentPreset change together in
// ChangeGraphicsAsync; until then the preset is null and the level is the default.
struct DeviceQualityResolver::State {
  std::optional<DynamicQualityData> data;
  bool initialized = false;
  QualityLevel current = DefaultQualityLevel;
  GraphicPreset* currentPreset = nullptr;
  engine::Event<QualityLevel> changed;
  bool servicesSet = false;
  std::shared_ptr<contracts::IFlagSource> flags;
  std::shared_ptr<contracts::IEventSink> analytics;
  foundation::utilities::InfoLogger logger{"DeviceQualityResolver", "cyan", true};
};

namespace {

// A remote list longer than this is not a device list.
constexpr std::size_t kMaxEntries = 20000;

DeviceQualityResolver::State& S() { return engine::World::Current().GetExtension<DeviceQualityResolver::State>(); }

void Log(const std::string& m, engine::LogType kind = engine::LogType::Log) { S().logger.Log(m, kind); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char above 127 may be, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Code points, so a cut never splits a character.
std::string CutTo(std::string s, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so just the other bytes count.
    // Cutting "aéb" to 2: a starts at byte 0, é at 1, b at 3, where two characters are already
    // counted, so 3 bytes stay: "aé".
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == maxChars) {
        s.resize(i);
        return s;
      }
      ++chars;
    }
  }
  return s;
}

std::string Identifier(std::string s) {
  s = Trim(s);
  return s.empty() ? std::string(DeviceQualityResolver::kFallback) : s;
}

// The identifiers before they are cut: long names are compared whole.
std::string RawDeviceModel() { return Identifier(engine::sdk::device::DeviceInfo::Facts().deviceModel); }

std::string RawGraphicModel() {
  const auto& f = engine::sdk::device::DeviceInfo::Facts();
  std::string vendor = Trim(f.graphicsVendor), name = Trim(f.graphicsRenderer);
  // The fallback stands for no value; left in, it would become part of the joined name.
  if (vendor == DeviceQualityResolver::kFallback) vendor.clear();
  if (name == DeviceQualityResolver::kFallback) name.clear();
  // Drops a vendor the renderer already starts with, whatever the letter case: "Acme" and "ACME
  // G1" give "Acme G1", not "Acme ACME G1". Lower keeps the byte length, so vendor.size() fits the
  // original text.
  if (!vendor.empty() && Lower(name).rfind(Lower(vendor), 0) == 0) name = Trim(name.substr(vendor.size()));
  if (vendor.empty() && name.empty()) return DeviceQualityResolver::kFallback;
  return Trim(vendor + " " + name);
}

std::string RawChipsetInfo() {
  const auto& f = engine::sdk::device::DeviceInfo::Facts();
  std::string maker = Trim(f.socManufacturer), model = Trim(f.socModel);
  if (maker == DeviceQualityResolver::kFallback) maker.clear();
  if (model == DeviceQualityResolver::kFallback) model.clear();
  if (maker.empty() && model.empty()) return DeviceQualityResolver::kFallback;
  return Trim(maker + " " + model);
}

std::shared_ptr<contracts::IFlagSource> Flags() {
  auto& s = S();
  // After SetServices the given pointers count even when null. Without it the locator is asked on
  // each call, so a flag source registered later is still found.
  if (s.servicesSet) return s.flags;
  std::shared_ptr<contracts::IFlagSource> out;
  foundation::injection::ServiceLocator::TryResolve(out);
  return out;
}

std::shared_ptr<contracts::IEventSink> Analytics() {
  auto& s = S();
  if (s.servicesSet) return s.analytics;
  if (!s.analytics) foundation::injection::ServiceLocator::TryResolve(s.analytics);
  return s.analytics;
}

// The remote list, or none (logged) when it is not a valid list.
std::optional<std::vector<DynamicQualityData::Entry>> RemoteList(const Json& value) {
  if (!value.is_array()) {
    Log("Remote device quality list is not a JSON array; using the shipped list", engine::LogType::Error);
    return std::nullopt;
  }
  // An empty array is not an error: the shipped list stays, without a log.
  if (value.empty()) return std::nullopt;
  if (value.size() > kMaxEntries) {
    Log("Remote device quality list has " + std::to_string(value.size()) + " entries; using the shipped list",
        engine::LogType::Error);
    return std::nullopt;
  }
  // A throw drops the half-read entries with it, so the list is taken whole or not at all.
  try {
    std::vector<DynamicQualityData::Entry> entries;
    engine::serialization::ReadValue(value, entries);
    return entries;
  } catch (const std::exception& e) {
    Log(std::string("Remote device quality list is malformed (") + e.what() + "); using the shipped list",
        engine::LogType::Error);
    return std::nullopt;
  }
}

}  // namespace

bool DeviceQualityResolver::IsEmptyOrDash(std::string_view s) { return s.empty() || s == kFallback; }

// Without regular expressions: outside texts are matched in linear time.
std::string DeviceQualityResolver::ToComparableFormat(std::string_view text) {
  if (IsEmptyOrDash(text)) return kFallback;
  // Parenthesised parts with the spaces before them: "Adreno (TM) 740" -> "Adreno 740".
  std::string s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      // The search stops at a line break, so a bracket not closed on its own line is kept as text
      // here; the letter-and-digit filter below drops it.
      const std::size_t close = text.find_first_of(")\n", i + 1);
      if (close != std::string_view::npos && text[close] == ')') {
        while (!s.empty() && IsSpace(s.back())) s.pop_back();
        i = close;
        continue;
      }
    }
    s += text[i];
  }
  s = Trim(Lower(s));
  // A leading count: "2x Mali" -> "Mali".
  std::size_t d = 0;
  while (d < s.size() && std::isdigit(static_cast<unsigned char>(s[d]))) ++d;
  // The space after x is required, so a name such as "3x5 chip" keeps its digits. For "2x mali" d
  // is 1, the space is at 2, e ends at 3 and "mali" remains.
  if (d > 0 && d < s.size() && s[d] == 'x' && d + 1 < s.size() && IsSpace(s[d + 1])) {
    std::size_t e = d + 1;
    while (e < s.size() && IsSpace(s[e])) ++e;
    s.erase(0, e);
  }
  // A trailing core count: "mali-g78 mp14" -> "mali-g78".
  std::size_t t = s.size();
  while (t > 0 && std::isdigit(static_cast<unsigned char>(s[t - 1]))) --t;
  // For "mali-g78 mp14" t stops at 11, after the p; bytes 9 and 10 are "mp", 8 is the space, and
  // the text is cut to 8 bytes. t >= 3 keeps the three look-backs inside the string.
  if (t < s.size() && t >= 3 && s[t - 2] == 'm' && (s[t - 1] == 'p' || s[t - 1] == 'c') && IsSpace(s[t - 3]))
    s.resize(t - 3);
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) out += c;
  if (out.empty()) return kFallback;
  // The text is plain ASCII by now, so cutting by bytes cannot split a character.
  return out.substr(0, kMaxIdentifierLength);
}

std::string DeviceQualityResolver::GetDeviceModel() { return CutTo(RawDeviceModel(), kMaxIdentifierLength); }
std::string DeviceQualityResolver::GetGraphicModel() { return CutTo(RawGraphicModel(), kMaxIdentifierLength); }
std::string DeviceQualityResolver::GetChipsetInfo() { return CutTo(RawChipsetInfo(), kMaxIdentifierLength); }

void DeviceQualityResolver::SetServices(std::shared_ptr<contracts::IFlagSource> flags,
                                        std::shared_ptr<contracts::IEventSink> analytics) {
  auto& s = S();
  s.servicesSet = true;
  s.flags = std::move(flags);
  s.analytics = std::move(analytics);
}

bool DeviceQualityResolver::IsInitialized() { return S().initialized; }
const DynamicQualityData* DeviceQualityResolver::ActiveData() {
  auto& s = S();
  return s.data ? &*s.data : nullptr;
}

engine::Task<> DeviceQualityResolver::InitializeModelList(std::optional<std::vector<DynamicQualityData::Entry>> list) {
  State& s = S();
  if (s.initialized) co_return;
  std::optional<std::vector<DynamicQualityData::Entry>> entries = std::move(list);
  if (!entries) {
    // The shipped list comes first and stays when the flag source is missing, not ready or gives
    // no usable list.
    if (auto* local = LocalDynamicQualityData::Instance()) entries = local->data.entries;
    auto flags = Flags();
    if (flags && flags->IsInitialized()) {
      if (auto value = flags->GetFeatureJson("TQL_DynamicQualityData"); value && !value->is_null())
        if (auto remote = RemoteList(*value)) entries = std::move(remote);
    }
  }
  // initialized stays false, so a later call can try again.
  if (!entries) co_return;
  co_await engine::SwitchToThreadPool();
  DynamicQualityData data;
  data.entries = std::move(*entries);
  for (auto& e : data.entries) {
    e.ComparableName = ToComparableFormat(e.modelName);
    // A name such as "(TM)" is not empty but reduces to kFallback; marking it keeps it out of the
    // search.
    e.IsEmpty = IsEmptyOrDash(e.modelName) || IsEmptyOrDash(e.ComparableName);
  }
  co_await engine::SwitchToMainThread();
  // Published after the switch back, so state is written on the main thread; the names were
  // computed on a local copy.
  s.data = std::move(data);
  s.initialized = true;
}

engine::Task<std::pair<std::optional<QualityLevel>, std::optional<CompareBy>>> DeviceQualityResolver::FindQualityLevel(
    std::string gpu, std::string device, std::string chipset, bool debug) {
  State& s = S();
  if (!s.initialized || !s.data) {
    Log("Not initialized yet!", engine::LogType::Error);
    co_return std::pair<std::optional<QualityLevel>, std::optional<CompareBy>>{};
  }
  const DynamicQualityData* data = &*s.data;
  co_await engine::SwitchToThreadPool();
  std::optional<QualityLevel> level;
  std::optional<CompareBy> kind;
  std::string found;
  // The order is the priority: chipset, then GPU, then device. The first key with a match ends the
  // search, and among equal entries the earliest in the list wins.
  for (auto [k, key] : {std::pair{CompareBy::ChipsetInfo, &chipset}, std::pair{CompareBy::GPUModel, &gpu},
                        std::pair{CompareBy::DeviceModel, &device}}) {
    if (IsEmptyOrDash(*key)) continue;
    // Bindings named through init-captures: clang 14 (the fuzz build) cannot capture them.
    auto it = std::find_if(data->entries.begin(), data->entries.end(),
                           [k = k, key = key](const DynamicQualityData::Entry& e) {
                             return !e.IsEmpty && e.compareBy == k && e.ComparableName == *key;
                           });
    if (it != data->entries.end()) {
      level = it->qualityLevel;
      kind = k;
      found = *key;
      break;
    }
  }
  co_await engine::SwitchToMainThread();
  if (debug && kind)
    Log(engine::text::Format("Founded when modelToCompare is {0} and compareBy is {1}", found, ToString(*kind)));
  co_return std::pair{level, kind};
}

engine::Task<QualityLevel> DeviceQualityResolver::GetQuality() {
  auto& prefs = engine::prefs::PlayerPrefs::Shared();
  const std::string stored = prefs.GetString(kPrefsKey, "");
  if (!stored.empty()) {
    // A saved level is returned without a search or an event, even before initialisation. Text
    // that does not parse falls through to a new search.
    if (auto level = contracts::ParseQualityLevel(stored)) {
      Log("Quality level already founded before: " + stored);
      co_return *level;
    }
    Log("Cannot parse enum: " + stored);
  }
  if (!IsInitialized()) {
    Log("Not initialized yet!", engine::LogType::Error);
    // Neither key is written here, so this early answer does not count as a miss.
    co_return DefaultQualityLevel;
  }
  // Keys are built from the uncut names: ToComparableFormat drops characters before it cuts, so
  // cutting first could lose letters that belong in the key. The cut copies serve the event and
  // the log.
  const std::string rawGpu = RawGraphicModel(), rawDevice = RawDeviceModel(), rawChipset = RawChipsetInfo();
  const std::string gpu = CutTo(rawGpu, kMaxIdentifierLength), device = CutTo(rawDevice, kMaxIdentifierLength),
                    chipset = CutTo(rawChipset, kMaxIdentifierLength);
  const std::string gpuKey = ToComparableFormat(rawGpu), deviceKey = ToComparableFormat(rawDevice),
                    chipsetKey = ToComparableFormat(rawChipset);
  auto [level, kind] = co_await FindQualityLevel(gpuKey, deviceKey, chipsetKey, false);

  const std::string block = "Device Info\ngraphicModel: " + gpu + "\ndeviceModel: " + device +
                            "\nchipsetInfo: " + chipset + "\ngraphicModelComparableFormat: " + gpuKey +
                            "\ndeviceModelComparableFormat: " + deviceKey +
                            "\nchipsetInfoComparableFormat: " + chipsetKey;
  EventParameters p;
  p.emplace_back("graphicModel", EventParameter::FromString(gpu));
  p.emplace_back("deviceModel", EventParameter::FromString(device));
  p.emplace_back("chipsetInfo", EventParameter::FromString(chipset));
  p.emplace_back("graphicModel_formatted", EventParameter::FromString(gpuKey));
  p.emplace_back("deviceModel_formatted", EventParameter::FromString(deviceKey));
  p.emplace_back("chipsetInfo_formatted", EventParameter::FromString(chipsetKey));
  auto analytics = Analytics();
  if (level && kind) {
    p.emplace_back("quality_level", EventParameter::FromString(std::string(contracts::ToString(*level))));
    p.emplace_back("compare_by", EventParameter::FromString(std::string(ToString(*kind))));
    if (analytics) analytics->ReportEvent("dynamic_quality_found", std::move(p));
    Log(engine::text::Format("Quality level founded: {0}, Compared by: {1}", contracts::ToString(*level),
                             ToString(*kind)));
    Log(block);
    prefs.SetString(kPrefsKey, contracts::ToString(*level));
    // A hit clears an earlier miss, or NeedsLookup would keep asking for a search.
    prefs.DeleteKey(kNotFoundPrefsKey);
    prefs.Save();
    co_return *level;
  }
  Log("Suitable quality level not found in data. Will apply default: " +
      std::string(contracts::ToString(DefaultQualityLevel)));
  Log(block);
  if (analytics) analytics->ReportEvent("dynamic_quality_not_found", std::move(p));
  // Remember the miss, so start-up looks again once a newer list may know the device.
  prefs.SetInt(kNotFoundPrefsKey, 1);
  prefs.Save();
  // The default is returned but not saved under kPrefsKey; a saved level would end later calls
  // before they search.
  co_return DefaultQualityLevel;
}

bool DeviceQualityResolver::NeedsLookup(std::optional<QualityLevel> savedLevel) {
  return !savedLevel || engine::prefs::PlayerPrefs::Shared().GetInt(kNotFoundPrefsKey, 0) == 1;
}

void DeviceQualityResolver::ForgetNotFound() {
  auto& prefs = engine::prefs::PlayerPrefs::Shared();
  if (!prefs.HasKey(kNotFoundPrefsKey)) return;
  prefs.DeleteKey(kNotFoundPrefsKey);
  prefs.Save();
}

engine::Task<> DeviceQualityResolver::ChangeGraphicsAsync(QualityLevel level) {
  const std::string name(contracts::ToString(level));
  Log("Changing graphics: " + name);
  if (!engine::Application::IsPlaying()) {
    Log("Not playing!", engine::LogType::Error);
    co_return;
  }
  auto* local = LocalDynamicQualityData::Instance();
  GraphicPreset* preset = local ? local->FindPreset(level) : nullptr;
  if (!preset) {
    Log("Graphic preset not found for " + name, engine::LogType::Error);
    co_return;
  }
  co_await engine::NextFrame();
  // State is changed after this finishes; if it throws, the old level and preset stay current.
  co_await preset->ApplyAsync();
  co_await engine::NextFrame();
  State& s = S();
  s.currentPreset = preset;
  s.current = level;
  // The car and camera code reads the level and the game settings through the contract.
  auto& published = engine::World::Current().GetExtension<contracts::GraphicsQualityState>();
  // For a preset of another type the cast gives null: isCustomPreset becomes false and the three
  // settings keep their former values.
  const auto* custom = dynamic_cast<const CustomGraphicPreset*>(preset);
  published.level = level;
  published.isCustomPreset = custom != nullptr;
  if (custom) {
    published.enableRealtimeReflections = custom->enableRealtimeReflections;
    published.cameraRenderDistance = custom->cameraRenderDistance;
    published.enableWeather = custom->enableWeather;
  }
  // Raised once both states are filled, so a handler that reads them sees the new level.
  s.changed.Invoke(level);
  published.changed.Invoke(level);
  co_await engine::NextFrame();
  Log("Changed graphics: " + name);
}

QualityLevel DeviceQualityResolver::GetCurrentQualityLevel() { return S().current; }
GraphicPreset* DeviceQualityResolver::GetCurrentGraphicPreset() { return S().currentPreset; }
engine::Event<QualityLevel>& DeviceQualityResolver::QualityLevelChanged() { return S().changed; }

}  // namespace services::quality
