#include "foundation/fsm/base_fsm_internal.h"

#include "foundation/utilities/other_extensions.h"

namespace foundation::fsm::detail {

std::string ClassNameOf(const std::type_info& type) {
  std::string full = utilities::DescribeType(type);
  // The last "::" outside template arguments starts the class's own name.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace foundation::fsm::detail
