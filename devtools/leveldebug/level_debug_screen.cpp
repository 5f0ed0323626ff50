/*
 * Lets a developer pick a series, level, controller and steering assist, then start that level.
 * Opening pauses a running race and loads the series list, whose chosen entry then drives the
 * level list; closing gives the loads back and resumes the race if this screen paused it. Loads
 * are coroutines that can outlast both an opening and the screen itself. After a wait they
 * therefore check a weak pointer to the life token before touching members, and compare the
 * opening and request counters before publishing a list.
 */
#include "devtools/leveldebug/level_debug_screen.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include "core/level/level_data.h"
#include "core/level/race_series_data.h"
#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_flow.h"
#include "core/level/runtime/level_start_context.h"
#include "core/records/level_local_data.h"
#include "core/records/user_data.h"
#include "core/records/vehicle_control_data.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/debugui/debug_ui.h"
#include "engine/input/input_system.h"
#include "devtools/testsuite/test_suite.h"
#include "engine/tasks/awaiters.h"
#include "race/contracts/race_events.h"
#include "race/contracts/race_level.h"
#include "foundation/injection/service_locator.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/asset_load_params.h"
#include "foundation/loader/provided_asset.h"
#include "foundation/localdata/storage.h"
#include "vehicle/input/vehicle_input_provider.h"

namespace devtools::leveldebug {

namespace {

using foundation::injection::ServiceLocator;
using foundation::localdata::Storage;
using Clock = std::chrono::steady_clock;

const engine::LogTag kTag{"LevelDebugScreen"};

// Each load gets its own parameters with reference-counted release, so the Release below gives
// back one use and not the asset as a whole.
std::shared_ptr<foundation::loader::AssetLoadParams> ByReferenceCount() {
  return std::make_shared<foundation::loader::AssetLoadParams>(
      foundation::loader::AssetReleaseMethodType::ByReferenceCount);
}

template <class T>
void Release(foundation::loader::LoadResponse<T>& response) {
  // A response without a handle has nothing to give back. Clearing it afterwards makes a second
  // Release of the same response do nothing.
  if (const auto& use = response.ProvidedAssetHandle()) use->Release();
  response = {};
}

template <class T>
using Listed = std::vector<std::pair<int, foundation::loader::LoadResponse<T>>>;

// Every entry of `references` that loads, with its position in the list (the others are given
// back); nothing when the screen went while they loaded, with every use given back. All the
// loads start before the first wait, so `references` is read only then.
template <class T, class References>
engine::Task<std::optional<Listed<T>>> LoadListed(const References& references, std::weak_ptr<int> alive) {
  std::vector<engine::Task<foundation::loader::LoadResponse<T>>> loads;
  // Starting every load up front lets them overlap; the loop below only collects the results in
  // list order.
  for (const auto& reference : references) loads.push_back(reference.LoadAssetAsync(ByReferenceCount()));
  Listed<T> loaded;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    auto response = co_await loads[i];
    if (alive.expired()) {
      Release(response);
      for (auto& [at, earlier] : loaded) Release(earlier);
      co_return std::nullopt;
    }
    // The original position is stored because failures leave gaps. If entry 1 of three fails, the
    // list holds positions 0 and 2.
    if (response.IsSuccess() && response.Result()) loaded.emplace_back(static_cast<int>(i), std::move(response));
    else Release(response);
  }
  co_return std::move(loaded);
}

// Measured on the steady clock, so neither a paused game nor a change of the system time distorts
// it.
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The position in the list of the entry whose container position is `wanted`; 0 without one.
template <class List>
int PositionOf(const List& list, int wanted) {
  // With container positions 0, 2 and 3 listed, a wanted position of 2 gives 1, the place in the
  // shortened list.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].first == wanted) return static_cast<int>(i);
  return 0;
}

engine::Ref<vehicle::input::MobileVehicleInputProviderForPrototype>& CachedProvider() {
  static engine::Ref<vehicle::input::MobileVehicleInputProviderForPrototype> cached;
  return cached;
}

}  // namespace

void Selector::SetOptions(std::vector<std::string> list, int position) {
  options = std::move(list);
  // Holds the position inside the new list: position 7 with three options becomes 2, and an empty
  // list gives 0.
  index = options.empty() ? 0 : std::clamp(position, 0, static_cast<int>(options.size()) - 1);
}

void Selector::Choose(int position) {
  if (position < 0 || position >= static_cast<int>(options.size())) return;
  // The index moves before the event is raised because the series handler reads it to find which
  // levels to load. Picking the option already chosen raises the event as well.
  index = position;
  changed.Invoke(position);
}

LevelDebugScreen::LevelDebugScreen(engine::World& world) : _world(&world) {
  for (auto type : vehicle::inputtypes::kAllControllerTypes)
    _controllerTypes.emplace_back(vehicle::inputtypes::ToString(type), type);
  std::vector<std::string> names;
  for (const auto& [name, type] : _controllerTypes) names.push_back(name);
  _control.SetOptions(std::move(names), 0);
  // The order matters: OnAssistChanged takes position 0 as assist on.
  _assist.SetOptions({kAssist, kNoAssist}, 0);
  _subscriptions.push_back(
      _series.changed.SubscribeScoped([this](int) { OnRaceSeriesChanged(_life, _opening).Forget(); }));
  _subscriptions.push_back(_control.changed.SubscribeScoped([this](int index) { OnControllerChanged(index); }));
  _subscriptions.push_back(_assist.changed.SubscribeScoped([this](int index) { OnAssistChanged(index); }));
  // A race's load switches the car's steering stabilizer on: the flag follows.
  _subscriptions.push_back(race::contracts::RaceEvents::OnLevelLoaded.SubscribeScoped(
      [](const race::contracts::RaceLevelContext&) { SteeringStabilizerActive = true; }));
  auto& ui = world.GetExtension<engine::debugui::DebugUi>();
  _draw = ui.OnDraw.SubscribeScoped([this] {
    if (_open) Draw();
  });
  _hook = world.AddHook(engine::LoopHook::Input, engine::HookOrder::Default, [this] { CheckToggle(); });
}

LevelDebugScreen::~LevelDebugScreen() {
  // Dropping the token first makes the weak pointers of suspended coroutines expire, so they stop
  // before using members that are being destroyed.
  _life.reset();
  _world->RemoveHook(_hook);
  ReleaseSeries();
  if (auto* ui = _world->FindExtension<engine::debugui::DebugUi>()) ui->SetShown(this, false);
}

vehicle::input::MobileVehicleInputProviderForPrototype* LevelDebugScreen::GetPrototypeInputProvider() {
  auto& cached = CachedProvider();
  // The scene search runs only while the cached reference is empty, so repeated calls are cheap
  // once a provider is found. A failed search returns null and is tried again on the next call.
  if (!cached)
    cached = engine::World::Current().FindObjectOfType<vehicle::input::MobileVehicleInputProviderForPrototype>();
  return cached.Get();
}

void LevelDebugScreen::CheckToggle() {
  if (!_world->GetExtension<engine::input::InputSystem>().GetKeyDown(engine::input::KeyCode::F2)) return;
  if (_open) Close();
  else Open();
}

// Null when there is no level service, no current level, or the level's race is already gone. The
// context holds the race weakly, so callers get a shared pointer that keeps it alive while they
// use it.
std::shared_ptr<core::level::ILevelRace> LevelDebugScreen::RunningRace() const {
  std::shared_ptr<core::level::ILevelService> levels;
  if (!ServiceLocator::TryResolve(levels)) return nullptr;
  auto context = levels->CurrentLevelStartContext();
  return context ? context->raceStateManager.lock() : nullptr;
}

void LevelDebugScreen::Open() {
  if (_open) return;
  _open = true;
  // Counted up before the load starts, so the load carries the new number and anything left from
  // an earlier opening no longer matches.
  ++_opening;
  _world->GetExtension<engine::debugui::DebugUi>().SetShown(this, true);
  SelectSavedController();
  GetRaceSeries(_life, _opening).Forget();
  _pausedRace = false;
  if (auto race = RunningRace(); race && !race->IsPaused()) {
    race->PauseRace();
    // Reads the state back after asking, so the screen only claims a pause that took effect. A
    // race that was paused beforehand leaves the flag false and stays paused on close.
    _pausedRace = race->IsPaused();
  }
  engine::Debug::Log(kTag, "opened");
}

void LevelDebugScreen::Close() {
  if (!_open) return;
  _open = false;
  // Makes the lists still loading stale: they compare their number after the wait and give their
  // uses back.
  ++_opening;
  _world->GetExtension<engine::debugui::DebugUi>().SetShown(this, false);
  ReleaseSeries();
  if (_pausedRace) {
    // The race is looked up again, as it may have ended or been resumed by something else since
    // the screen opened.
    if (auto race = RunningRace(); race && race->IsPaused()) race->ResumeRace();
    _pausedRace = false;
  }
  engine::Debug::Log(kTag, "closed");
}

void LevelDebugScreen::SelectSavedController() {
  const auto saved = Storage::GetData<core::records::VehicleControlData>().currentController;
  for (std::size_t i = 0; i < _controllerTypes.size(); ++i) {
    if (_controllerTypes[i].second == saved) {
      // Sets the index directly and not through Choose, since showing the saved controller must
      // not save and apply it again. A saved type that is not in the list leaves the picker where
      // it was.
      _control.index = static_cast<int>(i);
      return;
    }
  }
}

void LevelDebugScreen::SetButtons(bool interactable) {
  _startInteractable = interactable;
  _closeInteractable = interactable;
}

void LevelDebugScreen::ReleaseLevels() {
  for (auto& [index, response] : _levelList) Release(response);
  _levelList.clear();
}

void LevelDebugScreen::ReleaseSeries() {
  ReleaseLevels();
  for (auto& [index, response] : _seriesList) Release(response);
  _seriesList.clear();
}

int LevelDebugScreen::HeldLoads() const {
  int held = 0;
  // Counts loader handles and not list entries, so an entry without a handle adds nothing.
  for (const auto& [index, response] : _seriesList) held += response.ProvidedAssetHandle() ? 1 : 0;
  for (const auto& [index, response] : _levelList) held += response.ProvidedAssetHandle() ? 1 : 0;
  return held;
}

int LevelDebugScreen::ChosenSeriesIndex() const {
  // The cast turns a negative index into a huge value, so the one comparison below rejects it as
  // well as an index past the end or an empty list.
  const auto at = static_cast<std::size_t>(_series.index);
  return at < _seriesList.size() ? _seriesList[at].first : -1;
}

int LevelDebugScreen::ChosenLevelIndex() const {
  const auto at = static_cast<std::size_t>(_level.index);
  return at < _levelList.size() ? _levelList[at].first : -1;
}

engine::Task<> LevelDebugScreen::GetRaceSeries(std::shared_ptr<int> life, int opening) {
  std::weak_ptr<int> alive = life;
  // Only the weak pointer is kept across waits. A strong one here would keep the token alive after
  // the destructor dropped it, and the expiry checks would never fire.
  life.reset();
  // Each exit with the screen alive must take this back exactly once. Exits after the screen has
  // gone skip it, because the counter went with it.
  ++_loading;
  const auto start = Clock::now();
  try {
    // A paused race has stopped the game clock: the wait is in real time.
    co_await engine::Delay(0.01, engine::DelayType::Unscaled);
    if (alive.expired()) co_return;
    // The screen was closed, or closed and opened again, during the short delay. Returning before
    // any picker is touched leaves them to the newer opening.
    if (opening != _opening) {
      --_loading;
      co_return;
    }
    _series.interactable = false;
    _level.interactable = false;
    _series.caption = "Loading series...";
    _level.caption = "Loading series...";
    SetButtons(false);
    // The uses from the last listing go back before new ones are requested, so the list is never
    // held twice.
    ReleaseSeries();
    auto* container = core::level::RaceSeriesDataContainer::Instance();
    if (!container) throw std::runtime_error("the race series container is missing");
    auto load = LoadListed<core::level::RaceSeriesData>(container->DataList(), alive);
    auto listed = co_await load;
    if (!listed) co_return;
    auto loaded = std::move(*listed);
    if (opening != _opening) {
      // Closed while loading: nothing is listed, everything goes back.
      for (auto& [index, response] : loaded) Release(response);
      --_loading;
      co_return;
    }
    _seriesList = std::move(loaded);
    std::vector<std::string> names;
    for (const auto& [index, response] : _seriesList) names.push_back(response.Result()->seriesName);
    const int saved = Storage::GetData<core::records::LevelLocalData>().currentSeriesIndex;
    // The saved series is preselected only until its saved level has been applied once; later
    // openings begin at the first series.
    _series.SetOptions(std::move(names), _savedPositionApplied ? 0 : PositionOf(_seriesList, saved));
    _series.caption.clear();
    _series.interactable = true;
    engine::Debug::Log(kTag, fmt::format("Race series loaded in {0} seconds", SecondsSince(start)));
    // The series part is done here; the level load that follows keeps its own count.
    --_loading;
    co_await OnRaceSeriesChanged(alive.lock(), opening);
  } catch (const std::exception& e) {
    if (!alive.expired()) {
      --_loading;
      engine::Debug::LogError(kTag, std::string("Loading the race series failed: ") + e.what());
    }
  }
}

// The levels of the series the picker shows now.
engine::Task<> LevelDebugScreen::OnRaceSeriesChanged(std::shared_ptr<int> life, int opening) {
  std::weak_ptr<int> alive = life;
  life.reset();
  if (alive.expired() || opening != _opening) co_return;
  // Tells apart picks within one opening. If a second pick takes number 2 while number 1 is
  // loading, the first finds 1 != 2 after its wait and discards its list.
  const int request = ++_levelRequest;
  ++_loading;
  try {
    _level.interactable = false;
    _level.caption = "Loading Levels...";
    _series.interactable = false;
    // The old levels belong to the previous series. With the list empty, ChosenLevelIndex gives -1
    // until the new one is in place.
    ReleaseLevels();
    const auto at = static_cast<std::size_t>(_series.index);
    if (at >= _seriesList.size()) throw std::runtime_error("no race series is listed");
    const int seriesIndex = _seriesList[at].first;
    // This raw pointer is valid while _seriesList holds the series. It is used only to start the
    // loads, so a release during the wait does no harm.
    core::level::RaceSeriesData* series = _seriesList[at].second.Result();
    const auto start = Clock::now();
    auto load = LoadListed<core::level::LevelData>(series->levels, alive);
    auto listed = co_await load;
    if (!listed) co_return;
    auto loaded = std::move(*listed);
    if (opening != _opening || request != _levelRequest) {
      // A newer pick or a close took over: this list goes back unseen.
      for (auto& [i, response] : loaded) Release(response);
      --_loading;
      co_return;
    }
    _levelList = std::move(loaded);
    engine::Debug::Log(kTag, fmt::format("All levels loaded in {0} seconds", SecondsSince(start)));
    std::vector<std::string> names;
    for (const auto& [i, response] : _levelList) names.push_back(response.Result()->GetDisplayName());
    int position = 0;
    const auto& saved = Storage::GetData<core::records::LevelLocalData>();
    // A saved level position means something only within its own series. With series 2, level 4
    // saved, listing series 0 starts at the first level and keeps the flag unset, so listing
    // series 2 later still selects level 4.
    if (!_savedPositionApplied && seriesIndex == saved.currentSeriesIndex) {
      position = PositionOf(_levelList, saved.currentLevelIndex);
      _savedPositionApplied = true;
    }
    _level.SetOptions(std::move(names), position);
    _level.caption.clear();
    _level.interactable = true;
    _series.interactable = true;
    SetButtons(true);
    --_loading;
  } catch (const std::exception& e) {
    if (!alive.expired()) {
      // The count was raised just before the try block, so a failure anywhere inside it must lower
      // it here.
      --_loading;
      engine::Debug::LogError(kTag, std::string("Loading the levels failed: ") + e.what());
    }
  }
}

void LevelDebugScreen::OnControllerChanged(int index) {
  if (index < 0 || index >= static_cast<int>(_controllerTypes.size())) return;
  auto& record = Storage::GetData<core::records::VehicleControlData>();
  record.currentController = _controllerTypes[static_cast<std::size_t>(index)].second;
  record.SaveData(true);
  // The choice is already saved at this point, so without a provider in the loaded scenes the pick
  // is still kept.
  if (auto* provider = GetPrototypeInputProvider()) provider->ApplyControllerType();
}

void LevelDebugScreen::OnAssistChanged(int index) { SteeringStabilizerActive = index == 0; }

engine::Task<> LevelDebugScreen::StartLevel() {
  std::weak_ptr<int> alive = _life;
  // Both positions are taken before the wait, so a pick or release made meanwhile changes neither
  // the level created nor the one named in the error log.
  const int seriesIndex = ChosenSeriesIndex();
  const int levelIndex = ChosenLevelIndex();
  try {
    if (seriesIndex < 0 || levelIndex < 0) throw std::runtime_error("no level is chosen");
    auto& user = Storage::GetData<core::records::UserData>();
    // The vehicle last hovered replaces the selected one for the debug start; with none recorded
    // the current selection stays.
    if (!user.lastHoveredVehicleForDebug.empty()) user.SelectVehicle(user.lastHoveredVehicleForDebug);
    std::shared_ptr<core::level::LevelCreationService> creation;
    if (!ServiceLocator::TryResolve(creation)) throw std::runtime_error("the level creation service is missing");
    std::shared_ptr<core::level::ILevelFlow> flow;
    if (!ServiceLocator::TryResolve(flow)) throw std::runtime_error("the game's level flow is missing");
    // The services are resolved before this wait, so a missing one fails before a level is
    // created. An exception leaves the screen open for another try.
    auto context = co_await creation->CreateDebugLevel(seriesIndex, levelIndex);
    if (alive.expired()) co_return;
    flow->LoadLevel(std::move(context), core::level::LevelStartType::Debug).Forget();
    // The race this screen paused is being replaced: it is not resumed.
    _pausedRace = false;
    Close();
  } catch (const std::exception& e) {
    if (!alive.expired())
      engine::Debug::LogError(
          kTag, fmt::format("Starting series {0} level {1} failed: {2}", seriesIndex, levelIndex, e.what()));
  }
}

engine::Task<> LevelDebugScreen::CleanMemory() {
  std::weak_ptr<int> alive = _life;
  // The screen's own uses must go first, or its listed series and levels would still count as held
  // and survive the calls below.
  ReleaseSeries();
  co_await foundation::loader::AddressableLoader::ReleaseUnheldManagedByLabel("Vehicle");
  co_await foundation::loader::AddressableLoader::ReleaseUnheldManagedByLabel("RaceSeries");
  co_await foundation::loader::AddressableLoader::ReleaseUnheldManagedByLabel("LevelData");
  co_await engine::WaitForEndOfFrame();
  if (alive.expired()) co_return;
  engine::Debug::Log(kTag, "memory cleaned");
}

namespace {

// A picker as a combo box; the caption stands in for the choice while its list loads.
void DrawSelector(const char* label, Selector& selector) {
  ImGui::BeginDisabled(!selector.interactable);
  const bool has = selector.index >= 0 && selector.index < static_cast<int>(selector.options.size());
  // A caption wins over the chosen option; the dash appears when there is neither a caption nor a
  // valid choice.
  const char* shown = !selector.caption.empty() ? selector.caption.c_str()
                      : has                     ? selector.options[static_cast<std::size_t>(selector.index)].c_str()
                                                : "-";
  if (ImGui::BeginCombo(label, shown)) {
    for (std::size_t i = 0; i < selector.options.size(); ++i) {
      if (ImGui::Selectable(selector.options[i].c_str(), static_cast<int>(i) == selector.index))
        selector.Choose(static_cast<int>(i));
    }
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
}

}  // namespace

void LevelDebugScreen::Draw() {
  const float w = static_cast<float>(std::max(engine::Screen::Width(), 1));
  const float h = static_cast<float>(std::max(engine::Screen::Height(), 1));
  const float width = std::min(w - 16, 420.0f);
  // Centred across, and placed 110 units above the middle but at least 8 from the top. A 1280 by
  // 720 screen gives width 420, x 430 and y 250; at height 200 the y of -10 becomes 8.
  ImGui::SetNextWindowPos(ImVec2((w - width) * 0.5f, std::max(8.0f, h * 0.5f - 110)), ImGuiCond_Always);
  // A height of 0 leaves it to ImGui to fit the window to its contents.
  ImGui::SetNextWindowSize(ImVec2(width, 0), ImGuiCond_Always);
  ImGui::Begin(kTitle, nullptr,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                   ImGuiWindowFlags_AlwaysAutoResize);
  ImGui::PushItemWidth(width * 0.6f);
  DrawSelector("Race Series", _series);
  DrawSelector("Level", _level);
  DrawSelector("Controller", _control);
  DrawSelector("Steering", _assist);
  ImGui::PopItemWidth();
  ImGui::Spacing();
  ImGui::BeginDisabled(!_startInteractable);
  if (ImGui::Button("Start Level")) StartLevel().Forget();
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::BeginDisabled(!_closeInteractable);
  // The press is only noted here and acted on after End, so the window is completely built before
  // closing changes the state it was drawn from.
  const bool close = ImGui::Button("Close");
  ImGui::EndDisabled();
  ImGui::SameLine();
  const bool testSuite = ImGui::Button("Test Suite");
  ImGui::End();
  if (close) Close();
  if (testSuite) OpenTestSuite();
}

void LevelDebugScreen::OpenTestSuite() {
  // The scene replaces the race; the race this screen paused is not resumed.
  _pausedRace = false;
  // Closing before the scene load starts gives back the listed series and levels and makes pending
  // list loads stale.
  Close();
  testsuite::LoadTestSuiteScene().Forget();
}

}  // namespace devtools::leveldebug
