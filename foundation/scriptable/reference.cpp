#include "foundation/scriptable/reference.h"

#include "engine/assets/resources.h"
#include "engine/core/world.h"

namespace foundation::scriptable {
namespace {

VariableAssetLookup& Lookup() {
  static VariableAssetLookup lookup;
  return lookup;
}

}  // namespace

void SetVariableAssetLookup(VariableAssetLookup lookup) { Lookup() = std::move(lookup); }

engine::assets::DataAsset* LookUpVariableAsset(std::string_view key) {
  if (Lookup()) return Lookup()(key);
  if (!engine::World::HasCurrent()) return nullptr;
  return engine::assets::Resources::TryLoad(key);
}

namespace detail {

void ThrowNoVariable(std::string_view valueType) {
  // The original reads through the missing variable (a null dereference); here the reader is
  // told which kind of field had nothing to read.
  throw engine::NullReferenceError("Reference<" + std::string(valueType) +
                                   "> has no variable to read: it is in variable mode and its variable is not set "
                                   "or was destroyed (assign a variable or use a constant)");
}

void LogReferenceNotSet() { engine::Debug::LogError("Variable reference not set to an instance"); }

}  // namespace detail
}  // namespace foundation::scriptable
