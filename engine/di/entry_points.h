#pragma once

namespace engine::di {

// A service the scope ticks once per frame (entry points only).
class ITickable {
 public:
  virtual ~ITickable() = default;
  virtual void Tick() = 0;
};

// A service with work to end when its scope ends; the container calls Dispose on what it
// built, newest first, whoever else still holds the object.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace engine::di
