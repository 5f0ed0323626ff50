/*
 * Parses whole numbers and logs failures; a returned 0 can mean either "0" or unreadable text.
 */
#include "foundation/utilities/primitive_type_extensions.h"

namespace foundation::utilities {

int ToInt(std::string_view text) {
  int value = 0;
  if (engine::text::TryParseInt(text, value)) return value;
  engine::Debug::LogError(std::string("Can't parsing int: ") + std::string(text));
  return 0;
}

}  // namespace foundation::utilities
