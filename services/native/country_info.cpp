/*
 * Finds a country code from one of three sources picked by platform, with a fallback chain on
 * desktop that accepts only two-letter codes and yields an empty string when nothing fits.
 */
#include "services/native/country_info.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/application.h"
#include "engine/sdk/native/java_bridge.h"

namespace services::native {

namespace bridge = engine::sdk::native;

std::string CountryInfo::GetCountry() {
  if (engine::Application::Platform() == engine::RuntimePlatform::Android) return GetCountryCodeAndroid();
  if (engine::Application::IsEditor()) return GetCountryInEditor();
  return GetCountryOnDesktop();
}

std::string CountryInfo::GetCountryCodeAndroid() {
  bridge::AndroidJavaClass player(kJavaPlayerClass);
  const bridge::JavaObjectRef activity = player.GetStatic<bridge::JavaObjectRef>(kCurrentActivityField);
  player.Dispose();
  bridge::AndroidJavaClass countryInfo("com.tovanigames.countryinfo.CountryInfo");
  std::string code = countryInfo.CallStatic<std::string>("getCountryCode", activity);
  countryInfo.Dispose();
  return code;
}

// Takes the letters after the first underscore, in upper case, and keeps them only if there are
// exactly two: "es_419" has none there and "zh_Hant_TW" stops at "HANT", so both give an empty
// string.
std::string CountryInfo::TerritoryOf(const std::string& locale) {
  const auto underscore = locale.find('_');
  if (underscore == std::string::npos) return {};
  std::string territory;
  // The casts matter because isalpha and toupper are undefined for a negative char.
  for (std::size_t i = underscore + 1; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i) {
    territory += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
  }
  return territory.size() == 2 ? territory : std::string();
}

std::string CountryInfo::GetCountryOnDesktop() {
  if (const char* setting = std::getenv("GAME_COUNTRY"); setting && *setting) {
    std::string code;
    for (const char* p = setting; *p; ++p) code += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    // Any other setting, such as "DEU", is ignored and the locale decides.
    if (code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
        std::isalpha(static_cast<unsigned char>(code[1]))) {
      return code;
    }
  }
  // An LC_ALL of "C" names no territory, so LANG is still tried.
  for (const char* variable : {"LC_ALL", "LANG"}) {
    if (const char* locale = std::getenv(variable); locale && *locale) {
      const std::string territory = TerritoryOf(locale);
      if (!territory.empty()) return territory;
    }
  }
  return {};
}

}  // namespace services::native
