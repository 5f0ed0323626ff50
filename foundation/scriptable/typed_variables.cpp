/*
 * Holds the out-of-line destructors of the concrete variable classes, so a program using one of
 * them has to link this code.
 */
#include "foundation/scriptable/typed_variables.h"

namespace foundation::scriptable {
FloatVariable::~FloatVariable() = default;
IntVariable::~IntVariable() = default;
BoolVariable::~BoolVariable() = default;
Vector2Variable::~Vector2Variable() = default;
Vector3Variable::~Vector3Variable() = default;
ColorVariable::~ColorVariable() = default;
StringVariable::~StringVariable() = default;
}  // namespace foundation::scriptable
