#include "foundation/scriptable/typed_variables.h"

#include "engine/serialization/type_registry.h"

namespace foundation::scriptable {
FloatVariable::~FloatVariable() = default;
IntVariable::~IntVariable() = default;
BoolVariable::~BoolVariable() = default;
Vector2Variable::~Vector2Variable() = default;
Vector3Variable::~Vector3Variable() = default;
ColorVariable::~ColorVariable() = default;
StringVariable::~StringVariable() = default;
}  // namespace foundation::scriptable

using namespace foundation::scriptable;

ENGINE_REGISTER_TYPE(FloatVariable);
ENGINE_REGISTER_TYPE(IntVariable);
ENGINE_REGISTER_TYPE(BoolVariable);
ENGINE_REGISTER_TYPE(Vector2Variable);
ENGINE_REGISTER_TYPE(Vector3Variable);
ENGINE_REGISTER_TYPE(ColorVariable);
ENGINE_REGISTER_TYPE(StringVariable);
