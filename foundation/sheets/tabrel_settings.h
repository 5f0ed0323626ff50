#pragma once
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/core/type_name.h"

namespace foundation::sheets {

// Settings of the sheet exchange, shipped as the built-in resource "TabrelSettings".
class TabrelSettings : public engine::assets::DataAsset {
 public:
  TabrelSettings() = default;

  // The loaded settings, loaded on first use; null when the resource is missing (tried again
  // on the next call). Main thread only.
  static TabrelSettings* Instance();

  [[nodiscard]] const std::string& ProjectName() const { return _projectName; }

  template <class V>
  void VisitFields(V& v) {
    v("_projectName", _projectName);
  }

 private:
  std::string _projectName = "TestGame";
};

}  // namespace foundation::sheets

ENGINE_TYPE_NAME(foundation::sheets::TabrelSettings, "Foundation.Sheets.TabrelSettings");
