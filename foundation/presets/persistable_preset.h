#pragma once
#include <optional>

#include "engine/serialization/object_serializer.h"
#include "foundation/presets/preset.h"

namespace foundation::presets {

// A preset whose values were stored with the content: each property finds its value again by
// the hash of its type and name, and is written into whichever object of a matching class it
// is initialised on. It never reports itself initialised, so users initialise it against the
// object at hand before every application.
class PersistablePreset : public Preset {
 public:
  // A preset holding a record of the object's current values.
  [[nodiscard]] static PersistablePreset CreatePreset(const engine::Object& source,
                                                      MemberVisibility visibility = MemberVisibility::None);

  using Preset::Initialize;
  // Builds one delegate per property of the target's class that the record holds, each
  // reading its stored value. Properties the record does not hold get none.
  void Initialize(engine::Object& target, MemberVisibility visibility) override;

  // A record with an object type name is present.
  [[nodiscard]] bool HasSerializedData() const { return m_Data && !m_Data->typeName.empty(); }
  [[nodiscard]] const std::optional<engine::serialization::ObjectRecord>& Data() const { return m_Data; }
  void SetData(std::optional<engine::serialization::ObjectRecord> data) { m_Data = std::move(data); }

  template <class V>
  void VisitFields(V& v) {
    v("m_Data", m_Data);
  }

 private:
  std::optional<engine::serialization::ObjectRecord> m_Data;
};

}  // namespace foundation::presets
