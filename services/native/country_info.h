#pragma once
#include <string>

namespace services::native {

// The device's country code, for the feature-flag attributes.
class CountryInfo {
 public:
  CountryInfo() = delete;
  // Android: the Java side; the development editor: "EditorCountry"; a desktop: the setting
  // GAME_COUNTRY, else the territory of the locale (LC_ALL, then LANG: "de_DE.UTF-8" gives "DE"),
  // else empty.
  [[nodiscard]] static std::string GetCountry();
  // Throws AndroidJavaException when the Java side fails.
  [[nodiscard]] static std::string GetCountryCodeAndroid();
  [[nodiscard]] static std::string GetCountryInEditor() { return "EditorCountry"; }
  [[nodiscard]] static std::string GetCountryOnDesktop();
  // The territory part of a locale name ("pt_BR.UTF-8@x" gives "BR"); empty when there is none.
  [[nodiscard]] static std::string TerritoryOf(const std::string& locale);
};

// The engine's Java player class and its field holding the current activity.
inline constexpr const char* kJavaPlayerClass = "com.unity3d.player.UnityPlayer";
inline constexpr const char* kCurrentActivityField = "currentActivity";

}  // namespace services::native
