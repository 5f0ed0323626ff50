#include "foundation/presets/persistable_preset.h"

namespace foundation::presets {

using engine::serialization::HashKind;
using engine::serialization::ObjectSerializer;
using engine::serialization::PropertyInfo;

PersistablePreset PersistablePreset::CreatePreset(const engine::Object& source, MemberVisibility visibility) {
  PersistablePreset preset;
  preset.m_Data = ObjectSerializer::Serialize(source, visibility);
  return preset;
}

void PersistablePreset::Initialize(engine::Object& target, MemberVisibility visibility) {
  ObjectSerializer::HashIndex index;
  if (m_Data) {
    if (!m_Data->hashes64.empty()) {
      for (std::size_t i = 0; i < m_Data->hashes64.size(); ++i) index[m_Data->hashes64[i]] = i;
    } else if (m_Data->hashes32) {
      for (std::size_t i = 0; i < m_Data->hashes32->size(); ++i)
        index[static_cast<std::int64_t>((*m_Data->hashes32)[i])] = i;
    }
  }
  const auto properties = ObjectSerializer::SerializedProperties(target, visibility);
  const HashKind kind = ObjectSerializer::HashKindOf(m_Data ? m_Data->version : ObjectSerializer::CurrentVersion);
  Delegates delegates;
  delegates.reserve(index.size());
  for (const PropertyInfo* property : properties) {
    if (!index.contains(ObjectSerializer::PropertyKey(*property, kind))) continue;
    auto d = std::make_unique<GenericDelegate>();
    d->Initialize(target, *property, index, *m_Data, visibility);
    delegates.push_back(std::move(d));
  }
  _delegates = std::move(delegates);
  // _isDirty stays as it is: a persistable preset is re-initialised before each use.
}

}  // namespace foundation::presets
