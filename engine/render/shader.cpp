#include "engine/render/shader.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::render {
namespace {

// Class-wide ids are often made from static initialisers, so the table guards itself.
struct PropertyIds {
  std::mutex lock;
  std::unordered_map<std::string, int> byName;
  std::vector<std::string> names{""};  // index = id; id 0 is never handed out
};

PropertyIds& Ids() {
  static PropertyIds ids;
  return ids;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
  auto& ids = Ids();
  std::lock_guard guard(ids.lock);
  std::string key(name);
  if (auto it = ids.byName.find(key); it != ids.byName.end()) return it->second;
  const int id = static_cast<int>(ids.names.size());
  ids.names.push_back(key);
  ids.byName.emplace(std::move(key), id);
  return id;
}

std::string Shader::PropertyName(int id) {
  auto& ids = Ids();
  std::lock_guard guard(ids.lock);
  if (id <= 0 || static_cast<std::size_t>(id) >= ids.names.size()) return {};
  return ids.names[static_cast<std::size_t>(id)];
}

}  // namespace engine::render
