#include "services/contracts/quality_level.h"

namespace services::contracts {

std::string_view ToString(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low: return "Low";
    case QualityLevel::Medium: return "Medium";
    case QualityLevel::High: return "High";
    case QualityLevel::Ultra: return "Ultra";
  }
  return "Unknown";
}

std::optional<QualityLevel> ParseQualityLevel(std::string_view name) {
  for (auto level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High, QualityLevel::Ultra})
    if (ToString(level) == name) return level;
  return std::nullopt;
}

}  // namespace services::contracts
