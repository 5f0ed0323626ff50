#pragma once
#include <cstdint>

namespace foundation::pooling {

// Whether a pool calls its items' IPoolCallbacks.
enum class PoolOptions : std::int32_t { None = 0, TriggerPoolCallbacks = 1 };

// Implemented by components of pooled items that reset themselves between uses.
class IPoolCallbacks {
 public:
  virtual ~IPoolCallbacks() = default;
  // The item was taken from its pool (still inactive; it is activated right after).
  virtual void OnGetFromPool() = 0;
  // The item is going back to its pool (it is deactivated right after).
  virtual void OnReturnToPool() = 0;
};

// Settings of a pool registered at run time; the defaults are those of a registration without any.
struct PoolObjectProperties {
  std::int32_t initialSize = 1;
  std::int32_t poolIncreaseSize = 1;
  std::int32_t maxPoolSize = 50;
  PoolOptions poolOptions = PoolOptions::TriggerPoolCallbacks;

  template <class V>
  void VisitFields(V& v) {
    v("initialSize", initialSize);
    v("poolIncreaseSize", poolIncreaseSize);
    v("maxPoolSize", maxPoolSize);
    v("poolOptions", poolOptions);
  }
};

}  // namespace foundation::pooling
