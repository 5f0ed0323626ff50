/*
 * Finds response headers without regard to letter case and turns transport errors into fixed
 * names.
 */
#include "engine/net/http.h"

#include <algorithm>
#include <cctype>

namespace engine::net {
namespace {
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // The size check comes first because std::equal would otherwise read past the end of a shorter
  // b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::optional<std::string_view> HttpResponse::Header(std::string_view name) const {
  // The returned view points into headers, so it must not outlive this response or a change to
  // that list.
  for (const auto& [n, v] : headers)
    if (SameNameIgnoringCase(n, name)) return std::string_view(v);
  return std::nullopt;
}

std::string_view ToString(HttpError error) {
  switch (error) {
    case HttpError::None: return "None";
    case HttpError::Timeout: return "Timeout";
    case HttpError::CouldNotResolve: return "CouldNotResolve";
    case HttpError::CouldNotConnect: return "CouldNotConnect";
    case HttpError::Tls: return "Tls";
    case HttpError::Other: return "Other";
  }
  // Reached only by a value outside the enumerators.
  return "Other";
}

}  // namespace engine::net
