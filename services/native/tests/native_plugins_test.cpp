/*
 * Runs the native plugins against a fake Java bridge in which the fixture defines the player,
 * country and manager classes. The fake methods record what they receive (client ids, sign-in
 * count, whether the activity matched), and the tests play the Java side's answers through
 * SendMessage or by calling the handlers directly. Platform, config asset and environment
 * variables are set inside the tests to pick the branch they check.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/tasks/tasks.h"
#include "engine/testing/world_fixture.h"
#include "services/native/country_info.h"
#include "services/native/google_play_games_manager.h"
#include "services/native/google_play_games_manager_bridge.h"
#include "services/native/native_callbacks.h"
#include "services/native/native_plugins.h"
#include "services/native/types.h"

namespace services::native {
namespace {

namespace bridge = engine::sdk::native;

// A stand-in Android: the player class with its activity, the country class and the manager.
class NativePluginsTest : public engine::testing::WorldFixture {
 protected:
  NativePluginsTest() {
    RegisterNativeTypes();
    auto& java = bridge::JavaBridge::Current();
    // The getter makes a new activity on each read and keeps it in the fixture, so the country
    // method can compare the handle it is given with the last one handed out.
    java.DefineClass(kJavaPlayerClass, {.staticFields = {{kCurrentActivityField, [this]() -> bridge::JavaValue {
                                                            auto a = std::make_shared<bridge::JavaInstance>();
                                                            a->className = "android.app.Activity";
                                                            activity = a;
                                                            return a;
                                                          }}}});
    java.DefineClass("com.tovanigames.countryinfo.CountryInfo",
                     {.staticMethods = {{"getCountryCode", [this](const bridge::JavaArgs& args) -> bridge::JavaValue {
                                           // The text "throw" is a switch for the test: it makes
                                           // the fake raise a Java exception instead of answering.
                                           if (country == "throw")
                                             throw bridge::AndroidJavaException("java.lang.SecurityException");
                                           gotActivity = std::get<bridge::JavaObjectRef>(args.at(0)) == activity;
                                           return country;
                                         }}}});
    java.DefineClass(
        GooglePlayGamesManager::kJavaClass,
        {.constructor = [](bridge::JavaInstance&, const bridge::JavaArgs&) {},
         .methods = {{"setClientId",
                      [this](bridge::JavaInstance&, const bridge::JavaArgs& a) -> bridge::JavaValue {
                        clientIds.push_back(std::get<std::string>(a.at(0)));
                        return {};
                      }},
                     {"signIn",
                      [this](bridge::JavaInstance&, const bridge::JavaArgs&) -> bridge::JavaValue {
                        // Just counts; no answer is sent, so the request stays pending until the
                        // test replies.
                        ++signIns;
                        return {};
                      }},
                     {"getAvatarUrl",
                      [](bridge::JavaInstance&, const bridge::JavaArgs&) -> bridge::JavaValue { return {}; }}}});
  }
  // Puts back the platform read before the test, since Android() changes it through a static call.
  ~NativePluginsTest() override { engine::Application::SetPlatform(previous); }

  void Android() { engine::Application::SetPlatform(engine::RuntimePlatform::Android); }
  // Writes the config as a JSON asset and points Resources at its folder. It must run before the
  // first request, since the manager reads the config once per world.
  void Config(const std::string& clientId) {
    std::filesystem::create_directories(dataDir.Path() / "res");
    engine::testing::WriteFile(
        dataDir.Path() / "res" / "GooglePlayGamesConfig.json",
        R"({"$type": "Services.Native.GooglePlayGamesConfig", "appId": "1", "clientId": ")" + clientId + "\"}");
    engine::assets::Resources::SetRoot((dataDir.Path() / "res").string());
  }
  engine::GameObject* Receiver() {
    engine::GameObject* go = engine::GameObject::Create("GooglePlayGamesBridge");
    go->AddComponent<GooglePlayGamesManagerBridge>();
    return go;
  }
  // Gives the text of the exception that Result() throws, or a fixed text when the task succeeded,
  // so a missing failure shows up as a plain mismatch.
  static std::string Message(engine::Task<std::string>& task) {
    try {
      (void)task.Result();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no failure)";
  }

  // Member initialisers run before the constructor body, so this holds the platform as the test
  // found it.
  engine::RuntimePlatform previous = engine::Application::Platform();
  bridge::JavaObjectRef activity;
  bool gotActivity = false;
  std::string country = "TR";
  std::vector<std::string> clientIds;
  int signIns = 0;
};

TEST_F(NativePluginsTest, ShortcutsNeedInitialisationAndTheJavaSideReachesNativeCallbacks) {
  // Asked before Initialize: an error is logged, and no object exists yet to take the message
  // below.
  NativePlugins::SetAppShortcuts({{"race", "Race", "Quick race"}});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "NativePlugins not yet initialized"));
  EXPECT_FALSE(bridge::JavaBridge::SendMessage("NativeCallbacks", "OnQuickActionMessage", "race"));

  NativePlugins::Initialize();
  EXPECT_TRUE(NativePlugins::IsInitialized());
  std::vector<std::string> clicked;
  // Scoped, because the event outlives the test while the captured vector does not.
  auto sub = NativeCallbacks::OnShortcutClicked().SubscribeScoped([&](std::string type) { clicked.push_back(type); });
  EXPECT_TRUE(bridge::JavaBridge::SendMessage("NativeCallbacks", "OnQuickActionMessage", "garage"));
  EXPECT_EQ(clicked, std::vector<std::string>{"garage"});
  // Cleared so the count below sees errors of the second call alone.
  log.Clear();
  NativePlugins::SetAppShortcuts({{"race", "Race", "Quick race"}});
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(NativePluginsTest, OnADesktopTheGameServiceIsRefused) {
  auto signIn = GooglePlayGamesManager::AuthenticateUser();
  auto avatar = GooglePlayGamesManager::GetUserAvatarUrlAsync();
  EXPECT_EQ(Message(signIn), "Google Play Games can only be authenticated on Android devices.");
  EXPECT_EQ(Message(avatar), "Google Play Games can only be used on Android devices.");
  EXPECT_EQ(signIns, 0);
}

TEST_F(NativePluginsTest, SignInAndAvatarAnswersCompleteOnlyTheLatestRequest) {
  Android();
  Config("client-123");
  Receiver();
  Frames(1);
  auto first = GooglePlayGamesManager::AuthenticateUser();
  // The first request is still unanswered here, so this one fails it; both reach Java, hence two
  // sign-ins but one client id.
  auto second = GooglePlayGamesManager::AuthenticateUser();
  EXPECT_EQ(clientIds, std::vector<std::string>{"client-123"}) << "set up once";
  EXPECT_EQ(signIns, 2);
  ASSERT_TRUE(first.IsCompleted()) << "a replaced request does not wait forever";
  EXPECT_NE(Message(first).find("replaced"), std::string::npos);

  EXPECT_TRUE(bridge::JavaBridge::SendMessage("GooglePlayGamesBridge", "OnAuthenticationSuccess", "token-1"));
  EXPECT_EQ(second.Result(), "token-1");

  // The sign-in slot holds a completed source at this point; it is replaced without an error.
  auto failing = GooglePlayGamesManager::AuthenticateUser();
  GooglePlayGamesManager::HandleAuthenticationFailed("NETWORK_ERROR");
  EXPECT_EQ(Message(failing), "Google Play Games Manager encountered an error: NETWORK_ERROR");

  auto empty = GooglePlayGamesManager::GetUserAvatarUrlAsync();
  bridge::JavaBridge::SendMessage("GooglePlayGamesBridge", "OnAvatarUrlRetrieved", "");
  EXPECT_EQ(Message(empty), "Failed to retrieve avatar URL or URL is null.");
  auto url = GooglePlayGamesManager::GetUserAvatarUrlAsync();
  GooglePlayGamesManager::HandleAvatarUrlRetrieved("https://example.com/a.png");
  EXPECT_EQ(url.Result(), "https://example.com/a.png");
  GooglePlayGamesManager::HandleAvatarUrlRetrieved("late");  // nothing pending: ignored
}

TEST_F(NativePluginsTest, AnEmptyClientIdIsNeverHandedToTheJavaSide) {
  Android();
  Config("");
  // Set-up runs inside this call; it logs the error and returns before setClientId.
  auto signIn = GooglePlayGamesManager::AuthenticateUser();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Google Play Games Manager requires a clientId."));
  EXPECT_TRUE(clientIds.empty());
}

TEST_F(NativePluginsTest, ASecondBridgeDestroysItselfAndTheFirstStaysTheReceiver) {
  engine::GameObject* first = Receiver();
  Frames(1);
  engine::GameObject* second = Receiver();
  Frames(1);
  // The second bridge asks for its own destruction on creation, so a lookup by name finds the
  // first alone.
  EXPECT_EQ(GooglePlayGamesManagerBridge::Instance()->GetGameObject(), first);
  EXPECT_EQ(engine::GameObject::Find("GooglePlayGamesBridge"), first);
  (void)second;
}

TEST_F(NativePluginsTest, CountryComesFromJavaOnAndroidAndFromSettingOrLocaleOnADesktop) {
  Android();
  EXPECT_EQ(CountryInfo::GetCountry(), "TR");
  EXPECT_TRUE(gotActivity);
  EXPECT_EQ(bridge::JavaBridge::Current().OpenHandles(), 0) << "every handle is released";
  country = "throw";
  EXPECT_THROW((void)CountryInfo::GetCountry(), bridge::AndroidJavaException);
  // The failing path must give its handles back too.
  EXPECT_EQ(bridge::JavaBridge::Current().OpenHandles(), 0);

  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  const char* savedAll = std::getenv("LC_ALL");
  // Copied at once: the pointer from getenv may no longer be valid after setenv or unsetenv.
  const std::string keepAll = savedAll ? savedAll : "";
  const char* savedLang = std::getenv("LANG");
  const std::string keepLang = savedLang ? savedLang : "";
  ::unsetenv("LC_ALL");
  ::unsetenv("GAME_COUNTRY");
  ::setenv("LANG", "de_DE.UTF-8", 1);
  // With the other two variables cleared, LANG decides: de_DE.UTF-8 gives the part between the
  // underscore and the dot.
  EXPECT_EQ(CountryInfo::GetCountry(), "DE");
  ::setenv("GAME_COUNTRY", "fr", 1);
  // GAME_COUNTRY wins over LANG and is upper-cased: fr becomes FR.
  EXPECT_EQ(CountryInfo::GetCountry(), "FR");
  ::unsetenv("GAME_COUNTRY");
  ::setenv("LANG", "C.UTF-8", 1);
  // C.UTF-8 has no territory, so the answer is empty.
  EXPECT_EQ(CountryInfo::GetCountry(), "");
  EXPECT_EQ(CountryInfo::TerritoryOf("pt_BR.UTF-8@euro"), "BR");
  // A variable that was unset must not come back as an empty one, hence the tests on the saved
  // pointers.
  if (savedAll) ::setenv("LC_ALL", keepAll.c_str(), 1);
  if (savedLang) ::setenv("LANG", keepLang.c_str(), 1);
  else ::unsetenv("LANG");
}

}  // namespace
}  // namespace services::native
