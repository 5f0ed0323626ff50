/*
 * Gives Variable<T> a concrete class for each value type that assets may hold, and ties each class
 * to the name used for it in JSON. Values, change rules and events come from the base template.
 */
#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "foundation/scriptable/variable.h"

namespace foundation::scriptable {

// The variable assets content can name; each adds nothing to Variable<T>. Their destructors
// live in the .cpp file beside the type registrations, so any use links the registrations.
class FloatVariable final : public Variable<float> {
 public:
  ~FloatVariable() override;
};
class IntVariable final : public Variable<int> {
 public:
  ~IntVariable() override;
};
class BoolVariable final : public Variable<bool> {
 public:
  ~BoolVariable() override;
};
class Vector2Variable final : public Variable<engine::Vector2> {
 public:
  ~Vector2Variable() override;
};
class Vector3Variable final : public Variable<engine::Vector3> {
 public:
  ~Vector3Variable() override;
};
// Until content sets a default, this holds the all-zero colour, because ZeroValue treats Color as
// a special case.
class ColorVariable final : public Variable<engine::Color> {
 public:
  ~ColorVariable() override;
};
class StringVariable final : public Variable<std::string> {
 public:
  ~StringVariable() override;
};

}  // namespace foundation::scriptable

// Assets store these strings in their "$type" field, so renaming one would stop existing content
// from loading. A new class needs an entry here and in RegisterScriptableTypes.
ENGINE_TYPE_NAME(foundation::scriptable::FloatVariable, "Foundation.Scriptable.FloatVariable");
ENGINE_TYPE_NAME(foundation::scriptable::IntVariable, "Foundation.Scriptable.IntVariable");
ENGINE_TYPE_NAME(foundation::scriptable::BoolVariable, "Foundation.Scriptable.BoolVariable");
ENGINE_TYPE_NAME(foundation::scriptable::Vector2Variable, "Foundation.Scriptable.Vector2Variable");
ENGINE_TYPE_NAME(foundation::scriptable::Vector3Variable, "Foundation.Scriptable.Vector3Variable");
ENGINE_TYPE_NAME(foundation::scriptable::ColorVariable, "Foundation.Scriptable.ColorVariable");
ENGINE_TYPE_NAME(foundation::scriptable::StringVariable, "Foundation.Scriptable.StringVariable");
