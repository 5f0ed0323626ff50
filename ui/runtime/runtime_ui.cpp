/*
 * Builds the overlay canvas with its cover, blocker and pools, and carries out the calls that show
 * and hide them. Init has to run first: it makes the canvas, then the holders for pooled objects
 * and templates, then the parts that live under them. A show call checks that the application is
 * playing and not quitting, gets its object from the state or a pool, lets it show itself and then
 * rearranges the canvas children. All of this state belongs to the current world, not to static
 * variables.
 */
#include "ui/runtime/runtime_ui.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "foundation/pooling/independent_pool_manager.h"
#include "foundation/utilities/enhanced_enum.h"
#include "ui/common/resource_prefab.h"
#include "ui/runtime/runtime_ui_settings.h"

namespace ui::runtime {
namespace {

using foundation::pooling::IndependentPoolManager;

// Starts empty, which is what keeps calls before Init without effect: the references resolve to
// nothing and both pool flags are false.
struct RuntimeUIState {
  bool inited = false;
  bool quitting = false;
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::Transform> pool;
  engine::Ref<engine::GameObject> templates;
  engine::Ref<BlockScreenBehaviour> blockScreen;
  engine::Ref<FullScreenLoadingBehaviour> loading;
  bool toastsRegistered = false;
  bool popupsRegistered = false;
  // Kept in the state so that the scoped subscription lasts as long as the state does.
  engine::Subscription quittingSubscription;
};

// Looked up on each call, so another world has its own state and needs its own Init.
RuntimeUIState& State() { return engine::World::Current().GetExtension<RuntimeUIState>(); }

void StretchToParent(engine::Transform& t) {
  t.SetLocalScale(engine::Vector3(1.0f));
  if (auto* rect = t.GetGameObject()->GetComponent<engine::ui::RectTransform>()) {
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
  }
}

// A copy of a template under the canvas with a component of T; none (logged) otherwise.
template <class T>
T* MakeUnderCanvas(const std::string& name, engine::Transform* canvas) {
  if (name.empty()) {
    engine::Debug::LogError(engine::LogTag{"RuntimeUI"},
                            "no template is set for " + std::string(engine::ShortTypeName<T>()));
    return nullptr;
  }
  engine::GameObject* go = common::ResourcePrefabs::Instantiate(name, canvas);
  if (!go) return nullptr;
  T* behaviour = go->GetComponent<T>();
  if (!behaviour) {
    engine::Debug::LogError(engine::LogTag{"RuntimeUI"},
                            "the template " + name + " has no " + std::string(engine::ShortTypeName<T>()));
    // The copy is already under the canvas, so it is destroyed rather than left there as a stray
    // child.
    engine::Object::Destroy(go);
    return nullptr;
  }
  StretchToParent(*go->GetTransform());
  return behaviour;
}

// Registers a pool of a template that has a component of T; false (logged) when it cannot.
template <class T>
bool RegisterPool(const std::string& templateName, const char* poolName, std::int32_t id,
                  foundation::pooling::PoolObjectProperties properties, RuntimeUIState& state) {
  // Needs state.templates and state.pool, so Init sets both before the first call.
  if (templateName.empty()) {
    engine::Debug::LogError(engine::LogTag{"RuntimeUI"}, "no template is set for the pool " + std::string(poolName));
    return false;
  }
  // Templates wait, asleep, under an inactive holder; the pools copy them.
  engine::GameObject* go = common::ResourcePrefabs::Instantiate(templateName, state.templates->GetTransform());
  if (!go) return false;
  // Checked before registering, because objects are later fetched from the pool by this component.
  if (!go->GetComponent<T>()) {
    engine::Debug::LogError(engine::LogTag{"RuntimeUI"},
                            "the template " + templateName + " has no " + std::string(engine::ShortTypeName<T>()));
    engine::Object::Destroy(go);
    return false;
  }
  // The instance stays alive under the templates holder as the source of the pool's copies.
  IndependentPoolManager::RegisterObjectPool(poolName, id, go, properties, state.pool.Get());
  return true;
}

}  // namespace

std::int32_t RuntimeUI::ToastsPoolId() {
  // Derived from the pool name and computed once; registering, fetching and returning must all use
  // this same id.
  static const std::int32_t id = foundation::utilities::HashText(ToastsPoolName);
  return id;
}

std::int32_t RuntimeUI::PopupsPoolId() {
  static const std::int32_t id = foundation::utilities::HashText(PopupsPoolName);
  return id;
}

bool RuntimeUI::Inited() { return State().inited; }
bool RuntimeUI::Quitting() { return State().quitting; }
void RuntimeUI::SetQuitting(bool quitting) { State().quitting = quitting; }
engine::ui::Canvas* RuntimeUI::Canvas() { return State().canvas.Get(); }
engine::Transform* RuntimeUI::PoolParent() { return State().pool.Get(); }
BlockScreenBehaviour* RuntimeUI::CurrentBlockScreenBehaviour() { return State().blockScreen.Get(); }
FullScreenLoadingBehaviour* RuntimeUI::CurrentFullScreenLoadingBehaviour() { return State().loading.Get(); }

// Does not look at inited; before Init the callers are stopped by empty references and unset pool
// flags instead.
bool RuntimeUI::CanCallRuntimeMethod() { return engine::Application::IsPlaying() && !State().quitting; }

void RuntimeUI::Init() {
  // Outside play mode or while quitting this returns without a log.
  if (!CanCallRuntimeMethod()) return;
  RuntimeUIState& state = State();
  if (state.inited) {
    engine::Debug::LogError("Already inited");
    return;
  }
  RuntimeUISettings* settings = RuntimeUISettings::Instance();
  if (!settings) {
    engine::Debug::LogError("RuntimeUISettings not found in project");
    return;
  }

  // Every early return from here on happens before the state is touched, so inited stays false and
  // Init can be called again.
  engine::GameObject* root = common::ResourcePrefabs::Instantiate(CanvasResource);
  if (!root) {
    engine::Debug::LogError(std::string("[RuntimeUI] the canvas ") + CanvasResource +
                            " cannot be made; the runtime UI stays off");
    return;
  }
  engine::ui::Canvas* canvas = root->GetComponent<engine::ui::Canvas>();
  if (!canvas) {
    engine::Debug::LogError(engine::LogTag{"RuntimeUI"},
                            std::string() + CanvasResource + " has no canvas; the runtime UI stays off");
    // A canvas resource without a canvas component is removed again, so a further attempt does not
    // leave two roots.
    engine::Object::Destroy(root);
    return;
  }
  engine::Transform* pool = root->GetTransform()->Find("_Pool");
  if (!pool) {
    engine::Debug::LogWarning(engine::LogTag{"RuntimeUI"}, "the canvas has no _Pool child; one is made");
    pool = engine::GameObject::Create("_Pool", root->GetTransform())->GetTransform();
  }
  // Applied to the root, so everything below it, pools and templates included, survives a scene
  // change.
  engine::World::Current().Scenes().DontDestroyOnLoad(root);
  canvas->SetSortingOrder(settings->CanvasSortOrder());
  if (auto* scaler = root->GetComponent<engine::ui::CanvasScaler>()) {
    const engine::Vector2 resolution = settings->CanvasReferenceResolution();
    // Both sides must be above zero: 1920 by 0 is refused, and the scaler keeps the value it came
    // with.
    if (resolution.x > 0 && resolution.y > 0) scaler->SetReferenceResolution(resolution);
    else
      engine::Debug::LogError(engine::LogTag{"RuntimeUI"},
                              "the reference resolution is not positive; the canvas keeps its own");
  }
  state.canvas = canvas;
  state.pool = pool;
  engine::GameObject* templates = engine::GameObject::Create("_Templates", root->GetTransform());
  // Must be inactive before RegisterPool puts templates under it; otherwise they would come up as
  // live toasts and popups.
  templates->SetActive(false);
  state.templates = templates;

  // If this yields nothing the reference stays empty, ShowLoading returns early, and the remaining
  // parts are still built.
  state.loading = MakeUnderCanvas<FullScreenLoadingBehaviour>(settings->FullScreenLoadingBehaviourReference(),
                                                              root->GetTransform());
  state.blockScreen = MakeUnderCanvas<BlockScreenBehaviour>(BlockScreenResource, root->GetTransform());

  foundation::pooling::PoolObjectProperties toasts;
  toasts.initialSize = settings->NumberOfToastsToSpawnAtStart();
  toasts.poolIncreaseSize = 1;
  toasts.maxPoolSize = settings->MaxConcurrentToasts();
  // Needed for ToastBehaviour::OnGetFromPool, which moves a toast from the pool's parent to the
  // canvas.
  toasts.poolOptions = foundation::pooling::PoolOptions::TriggerPoolCallbacks;
  state.toastsRegistered =
      RegisterPool<ToastBehaviour>(settings->ToastBehaviourReference(), ToastsPoolName, ToastsPoolId(), toasts, state);

  foundation::pooling::PoolObjectProperties popups;
  popups.initialSize = settings->NumberOfPopupsToSpawnAtStart();
  popups.poolIncreaseSize = 1;
  // A fixed limit, unlike the toasts, whose maximum comes from the settings.
  popups.maxPoolSize = 5;
  popups.poolOptions = foundation::pooling::PoolOptions::TriggerPoolCallbacks;
  state.popupsRegistered = RegisterPool<DynamicPopupBehaviour>(settings->DynamicPopupBehaviourReference(),
                                                               PopupsPoolName, PopupsPoolId(), popups, state);

  // Quitting may be announced when there is no current world, and State() needs one. The state is
  // looked up at that moment instead of being captured.
  state.quittingSubscription = engine::Application::OnQuitting().SubscribeScoped([] {
    if (engine::World::HasCurrent()) State().quitting = true;
  });
  // Set last, so a true value means Init ran to its end; a pool may still be missing, which its
  // own flag tells.
  state.inited = true;
}

void RuntimeUI::BlockScreen() {
  if (!CanCallRuntimeMethod()) return;
  BlockScreenBehaviour* block = CurrentBlockScreenBehaviour();
  if (!block) return;
  block->Show();
  // Sets the order for this moment only; a cover or toast shown later is moved above the blocker.
  block->GetTransform()->SetAsLastSibling();
}

void RuntimeUI::UnblockScreen() {
  if (!CanCallRuntimeMethod()) return;
  // Blocks are not counted: after two BlockScreen calls, one UnblockScreen hides the blocker. The
  // check also proves that the pointer used here is not null.
  if (IsBlockScreenActive()) CurrentBlockScreenBehaviour()->Hide();
}

bool RuntimeUI::IsBlockScreenActive() {
  BlockScreenBehaviour* block = CurrentBlockScreenBehaviour();
  // Reads the content's own active flag, as the behaviour may exist while its content is hidden.
  return block && block->content && block->content->GetGameObject()->ActiveSelf();
}

void RuntimeUI::ShowLoading(const std::string& loadingText) {
  if (!CanCallRuntimeMethod()) return;
  FullScreenLoadingBehaviour* loading = CurrentFullScreenLoadingBehaviour();
  if (!loading) return;
  // A second call while the cover is up replaces its text and starts the dots again.
  loading->Show(loadingText);
  loading->GetTransform()->SetAsLastSibling();
}

// The text is ignored, so any caller hides the cover, whichever text it was shown with.
void RuntimeUI::HideLoading(const std::string& loadingText) {
  (void)loadingText;
  if (!CanCallRuntimeMethod()) return;
  if (IsLoadingActive()) CurrentFullScreenLoadingBehaviour()->Hide();
}

bool RuntimeUI::IsLoadingActive() {
  FullScreenLoadingBehaviour* loading = CurrentFullScreenLoadingBehaviour();
  return loading && loading->content && loading->content->GetGameObject()->ActiveSelf();
}

void RuntimeUI::ShowToast(const std::string& message) { ShowToast(message, std::nullopt, std::nullopt); }

void RuntimeUI::ShowToast(const std::string& message, std::optional<engine::Color> backgroundColor,
                          std::optional<engine::Color> textColor) {
  // Told before any check, so it also hears empty messages and toasts asked for before Init.
  if (onToast) onToast(message);
  if (!CanCallRuntimeMethod() || !State().toastsRegistered) return;
  ToastBehaviour* toast = IndependentPoolManager::GetByComponent<ToastBehaviour>(ToastsPoolId());
  // When the pool gives nothing the message is dropped, not queued.
  if (!toast) return;
  toast->Show(message, backgroundColor, textColor);
  if (FullScreenLoadingBehaviour* loading = CurrentFullScreenLoadingBehaviour())
    loading->GetTransform()->SetAsLastSibling();
  // The toast is raised after the cover and so ends up above it. An empty message has already sent
  // the toast back to the pool, and a returned object must not be reordered.
  if (toast->IsActive()) toast->GetTransform()->SetAsLastSibling();
}

void RuntimeUI::ForceHideAllToasts() {
  if (!CanCallRuntimeMethod()) return;
  ToastBehaviour::HideAllToasts();
}

DynamicPopupBehaviour* RuntimeUI::ShowPopup(const PopupBuilder& builder) {
  // A null result covers a missing pool, a pool that gives nothing, and calls outside play mode,
  // so callers have to check it.
  if (!CanCallRuntimeMethod() || !State().popupsRegistered) return nullptr;
  DynamicPopupBehaviour* popup = IndependentPoolManager::GetByComponent<DynamicPopupBehaviour>(PopupsPoolId());
  if (!popup) return nullptr;
  // The popup is pooled: once it closes, the same object may be used for another popup, so the
  // returned pointer should not be kept beyond that.
  popup->Show(builder);
  // With toasts A and B showing, the last children of the canvas become the cover, A, B.
  if (FullScreenLoadingBehaviour* loading = CurrentFullScreenLoadingBehaviour())
    loading->GetTransform()->SetAsLastSibling();
  // The cover stays above popups, and showing toasts stay above both, in the order they came.
  for (ToastBehaviour* toast : ToastBehaviour::ActiveBehaviours())
    if (toast) toast->GetTransform()->SetAsLastSibling();
  return popup;
}

// Has no play or quitting check, so it still answers while the application quits.
bool RuntimeUI::IsThereAnyPopupActive() { return DynamicPopupBehaviour::IsThereAnyPopupActive(); }

void RuntimeUI::ForceCloseAllPopups() {
  // Once quitting has begun, open popups are left as they are and this call runs none of their
  // callbacks.
  if (!CanCallRuntimeMethod()) return;
  DynamicPopupBehaviour::CloseAllPopups();
}

}  // namespace ui::runtime
