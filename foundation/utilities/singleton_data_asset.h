#pragma once
#include <exception>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"

namespace foundation::utilities {

// Base of the single-instance data assets. Every class that has been asked for its instance
// is listed here, so one sweep can unload them all.
class SingletonDataAssetBase : public engine::assets::DataAsset {
 public:
  // Calls Unload of every single-instance data asset class on the main thread; a failing one is
  // logged and the sweep goes on. Classes never asked for hold nothing to unload.
  static engine::Task<> UnloadAllWithReflection();
  // How many classes the sweep would visit.
  [[nodiscard]] static std::size_t RegisteredClassCount();

 protected:
  using UnloadFunction = void (*)();
  // Lists a class's Unload once; later calls for the same class change nothing.
  static void RegisterUnload(UnloadFunction unload);
};

// A configuration data asset with one instance, loaded on first use from the built-in resource
// named as the class (T's short type name) and held until Unload. T declares ENGINE_TYPE_NAME
// and its library registers it (Register<Name>Types) so the resource can name it.
template <class T>
class SingletonDataAsset : public SingletonDataAssetBase {
 public:
  // The instance, loaded when none is held; null (without a log line) when the resource is
  // missing, tried again on the next call.
  [[nodiscard]] static T* Instance();
  [[nodiscard]] static bool Exists() { return static_cast<bool>(_instance); }
  // Forgets the instance and unloads it; the next Instance() loads it again.
  static void Unload();

 private:
  static inline engine::Ref<T> _instance;
};

template <class T>
T* SingletonDataAsset<T>::Instance() {
  if (T* held = _instance.Get()) return held;
  RegisterUnload(&SingletonDataAsset<T>::Unload);
  engine::assets::DataAsset* loaded = engine::assets::Resources::TryLoad(engine::ShortTypeName<T>());
  if (!loaded) return nullptr;
  T* typed = dynamic_cast<T*>(loaded);
  if (!typed) {
    engine::Debug::LogError(engine::LogTag{"SingletonDataAsset"},
                            "the resource '" + std::string(engine::ShortTypeName<T>()) + "' is not a " +
                                std::string(engine::FullTypeName<T>()));
    return nullptr;
  }
  _instance = typed;
  return typed;
}

template <class T>
void SingletonDataAsset<T>::Unload() {
  T* held = _instance.Get();
  if (!held) return;
  _instance.Reset();
  try {
    engine::assets::Resources::Unload(held->SourceKey());
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
}

}  // namespace foundation::utilities
