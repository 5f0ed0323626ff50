/*
 * Collects one unload function for each data asset class that registers, and runs them all in a
 * single sweep on the main thread.
 */
#include "foundation/utilities/singleton_data_asset.h"

#include <algorithm>
#include <vector>

#include "engine/tasks/awaiters.h"

namespace foundation::utilities {
namespace {

std::vector<void (*)()>& Unloads() {
  static std::vector<void (*)()> list;
  return list;
}

}  // namespace

void SingletonDataAssetBase::RegisterUnload(UnloadFunction unload) {
  auto& list = Unloads();
  // The function's address identifies the class, so repeated registration after every reload adds
  // no second entry.
  if (std::find(list.begin(), list.end(), unload) == list.end()) list.push_back(unload);
}

std::size_t SingletonDataAssetBase::RegisteredClassCount() { return Unloads().size(); }

engine::Task<> SingletonDataAssetBase::UnloadAllWithReflection() {
  co_await engine::SwitchToMainThread();
  const std::vector<void (*)()> unloads = Unloads();  // an unload may list a class
  for (auto unload : unloads) {
    // Each call has its own try block, so one failure leaves the remaining classes to be unloaded.
    try {
      unload();
    } catch (const std::exception& e) {
      engine::Debug::LogError(e.what());
    } catch (...) {
      engine::Debug::LogError("unknown failure while unloading a single-instance data asset");
    }
  }
}

}  // namespace foundation::utilities
